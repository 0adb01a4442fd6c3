// SPDX-License-Identifier: MIT
#include "ProgramFolder.h"

#include "DataFileNames.h"
#include "DataMessages.h"
#include "FileErrorCause.h"
#include "FileFingerprint.h"
#include "RecoveryFolder.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The running program's file as the kernel names it. Qt's own answer is text, and a
// name that is not valid UTF-8 does not survive the trip back to bytes.
QByteArray programFile()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer))
        return QFile::encodeName(QCoreApplication::applicationFilePath());
    return QByteArray(buffer, length);
}

} // namespace

FolderPath ProgramFolder::running()
{
    QByteArray file = programFile();
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return FolderPath();
    file.truncate(slash > 0 ? slash : 1);
    return FolderPath(file);
}

ProgramFolder::ProgramFolder(FolderPath folder)
    : m_folder(std::move(folder))
{}

void ProgramFolder::makeCurrent() const
{
    if (m_folder.isEmpty())
        throw RuntimeError::pathNotFound(m_folder.displayName(), FileErrorCause::of(ENOENT));
    if (::chdir(m_folder.bytes().constData()) != 0)
        throw RuntimeError::pathNotFound(m_folder.displayName(), FileErrorCause::of(errno));
}

RecordReader ProgramFolder::reader(const QString& fileName) const
{
    makeCurrent();
    return RecordReader(fileName);
}

RecordWriter ProgramFolder::writer(const QString& fileName, FileSave::Creation creation) const
{
    makeCurrent();
    return RecordWriter(fileName, creation, &RecoveryFolder::oldBytesKeeper());
}

RegularFile ProgramFolder::file(const QString& fileName) const
{
    makeCurrent();
    return RegularFile(fileName);
}

bool ProgramFolder::has(const QString& fileName) const
{
    makeCurrent();
    struct stat status {};
    return ::stat(RegularFile::systemName(fileName).constData(), &status) == 0 || errno != ENOENT;
}

FolderLock ProgramFolder::lock() const
{
    return FolderLock(m_folder);
}

bool ProgramFolder::stillHolds(const QString& fileName, const FileFingerprint& known) const
{
    makeCurrent();
    return known.describes(fileName);
}

RegularFile::WriteGuard ProgramFolder::writeGuard(const QString& fileName) const
{
    makeCurrent();
    return RegularFile::writeGuard(fileName);
}

std::optional<QString> ProgramFolder::dataFileAt(const QString& path) const
{
    for (const QString& dataFile : {DataFileNames::tips, DataFileNames::settings}) {
        if (isFolderFile(path, RegularFile::systemName(dataFile)))
            return dataFile;
    }
    return std::nullopt;
}

std::optional<QString> ProgramFolder::refusesExportTo(const QString& path) const
{
    // The viewer would read one tip a line as other tips, split at each comma.
    if (const std::optional<QString> dataFile = dataFileAt(path))
        return DataMessages::exportRefusesDataFile(*dataFile);
    const QString name = QFileInfo(path).fileName();
    for (const QByteArray& installed : installedFiles()) {
        if (isFolderFile(path, installed))
            return DataMessages::exportRefusesInstalledFile(name);
    }
    // A replacement takes the old file's mode: a program would run the tips as commands.
    struct stat status {};
    if (::stat(RegularFile::systemName(path).constData(), &status) == 0 &&
        S_ISREG(status.st_mode) && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
        return DataMessages::exportRefusesProgram(name);
    const RegularFile::WriteGuard guard = RegularFile::writeGuard(path);
    if (guard != RegularFile::WriteGuard::None)
        return DataMessages::exportRefusesGuardedFile(name, RegularFile::guardCause(guard));
    return std::nullopt;
}

QList<QByteArray> ProgramFolder::installedFiles() const
{
    const QByteArray manifest = "share/zevodu/manifest";
    // Those the install always writes, should its manifest be gone or edited.
    QList<QByteArray> files = {"zevodu",
                               "zavuvar",
                               "zevodu-at-login",
                               "install.sh",
                               manifest,
                               "share/zevodu/files",
                               "share/zevodu/at-login.sh"};
    try {
        // A manifest is a few kilobytes; a user's edit of it only adds refusals.
        RegularFile listing(QFile::decodeName(m_folder.bytes() + '/' + manifest));
        for (const QByteArray& line : listing.readAtMost(1024 * 1024).split('\n')) {
            if (line.startsWith("file "))
                files << line.mid(5);
        }
    } catch (const RuntimeError&) {
        // No install here: a folder of a build, or of the user's own making.
    }
    return files;
}

bool ProgramFolder::isFolderFile(const QString& path, const QByteArray& relativeName) const
{
    const QByteArray chosen = RegularFile::systemName(path);
    const QByteArray own = m_folder.bytes() + '/' + relativeName;
    struct stat chosenStatus {};
    struct stat ownStatus {};
    // Where both are there, a link or a second name of the file is the file.
    if (::stat(chosen.constData(), &chosenStatus) == 0 && ::stat(own.constData(), &ownStatus) == 0)
        return chosenStatus.st_dev == ownStatus.st_dev && chosenStatus.st_ino == ownStatus.st_ino;
    const auto split = [](const QByteArray& file) {
        const qsizetype slash = file.lastIndexOf('/');
        return std::pair<QByteArray, QByteArray>(slash < 0 ? QByteArray(".") : file.left(slash),
                                                 file.mid(slash + 1));
    };
    const auto [chosenFolder, chosenName] = split(chosen);
    const auto [ownFolder, ownName] = split(own);
    if (chosenName != ownName)
        return false;
    const std::optional<QByteArray> ownReal = FolderPath::resolved(ownFolder);
    return ownReal && ownReal == FolderPath::resolved(chosenFolder.isEmpty() ? "/" : chosenFolder);
}
