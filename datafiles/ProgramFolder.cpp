// SPDX-License-Identifier: MIT
#include "ProgramFolder.h"

#include "DataFileNames.h"
#include "FileErrorCause.h"
#include "FileFingerprint.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

RecordWriter ProgramFolder::writer(const QString& fileName) const
{
    makeCurrent();
    return RecordWriter(fileName);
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

std::optional<QString> ProgramFolder::dataFileAt(const QString& path) const
{
    const QFileInfo chosen(path);
    struct stat target {};
    const bool targetThere = ::stat(RegularFile::systemName(path).constData(), &target) == 0;
    for (const QString& dataFile : {DataFileNames::tips, DataFileNames::settings}) {
        struct stat own {};
        const QByteArray ownName = m_folder.bytes() + '/' + RegularFile::systemName(dataFile);
        // Where both are there, a link or a second name of the file is the file.
        if (targetThere && ::stat(ownName.constData(), &own) == 0) {
            if (target.st_dev == own.st_dev && target.st_ino == own.st_ino)
                return dataFile;
        } else if (chosen.fileName() == dataFile && isThisFolder(chosen.path())) {
            return dataFile;
        }
    }
    return std::nullopt;
}

bool ProgramFolder::isThisFolder(const QString& path) const
{
    char folder[PATH_MAX];
    char other[PATH_MAX];
    return ::realpath(m_folder.bytes().constData(), folder) &&
           ::realpath(RegularFile::systemName(path).constData(), other) &&
           QByteArray(folder) == QByteArray(other);
}
