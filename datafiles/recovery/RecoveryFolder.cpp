// SPDX-License-Identifier: MIT
#include "RecoveryFolder.h"

#include "DataFileNames.h"
#include "DataMessages.h"
#include "FileErrorCause.h"
#include "FileSave.h"
#include "OldBytesKeeper.h"
#include "RecordWriter.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "SaveCalls.h"
#include "WritingProcess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const char folderNameFile[] = "folder-programu.txt";
// The recovery files some start has told of, one name a line.
const char toldFile[] = ".powiadomiono";

QByteArray withoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? QByteArray(user->pw_dir) : QByteArray();
}

// The date and time in the name sort as text; a second file in the same second gets
// a number after them.
QString recoveryName(const QString& dataFileName, const QDateTime& at, int attempt)
{
    const QFileInfo data(dataFileName);
    QString name =
        data.completeBaseName() + u'-' + at.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (attempt > 1)
        name += u'-' + QString::number(attempt);
    if (!data.suffix().isEmpty())
        name += u'.' + data.suffix();
    return name;
}

// What orders recovery files by the time they were written: the name up to its time,
// and the number a second file of the same second got.
std::pair<QString, int> writtenAt(const QString& name)
{
    const QString base = QFileInfo(name).completeBaseName();
    const qsizetype dash = base.lastIndexOf(u'-');
    // The time ends in six digits, and an attempt's number is shorter.
    bool isNumber = false;
    const int attempt = base.mid(dash + 1).toInt(&isNumber);
    if (dash < 0 || !isNumber || base.size() - dash - 1 >= 6)
        return {base, 1};
    return {base.left(dash), attempt};
}

// A recovery file's name: the data file's base name, the time, a number where a file
// had the name already, and the data file's suffix.
const QString recoveryPattern = QStringLiteral(R"((.+)-\d{4}-\d\d-\d\d-\d{6}(?:-\d+)?(\.[^.]+)?)");

QRegularExpressionMatch matchRecoveryName(const QString& name)
{
    static const QRegularExpression pattern(u'^' + recoveryPattern + u'$');
    return pattern.match(name);
}

bool isRecoveryName(const QString& name)
{
    return matchRecoveryName(name).hasMatch();
}

// Outside the subfolder only the lists of tips are told of: other files named so may be
// anyone's.
bool isListOfTipsName(const QString& name)
{
    const QRegularExpressionMatch match = matchRecoveryName(name);
    return match.hasMatch() && match.captured(1) + match.captured(2) == DataFileNames::tips;
}

// What the name of every list of tips begins with.
QByteArray listOfTipsPrefix()
{
    return QFile::encodeName(QFileInfo(DataFileNames::tips).completeBaseName()) + '-';
}

// The folder the last place for a list is made in: $TMPDIR where it is an absolute
// path, /tmp otherwise.
QByteArray temporaryFolder()
{
    const QByteArray folder = qgetenv("TMPDIR");
    return folder.startsWith('/') ? withoutTrailingSlashes(folder) : QByteArray("/tmp");
}

const char temporaryPrefix[] = "zevodu-";
// The characters mkdtemp puts after the prefix.
constexpr int temporaryRandomPart = 6;

// In folders others may write, only what is the user's own is taken for the user's: a
// file or folder itself, not a link, and a folder shut to everyone else.
bool isUsersOwn(const QByteArray& path, bool folder)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || status.st_uid != ::geteuid())
        return false;
    return folder ? S_ISDIR(status.st_mode) && (status.st_mode & 077) == 0
                  : S_ISREG(status.st_mode);
}

// A copy of a data file being written in place carries the writing process's number.
QString inPlaceSuffix()
{
    return QStringLiteral(".zapis-") + QString::fromLatin1(WritingProcess::ownNumber());
}

struct InPlaceCopy {
    QString dataFileName;
    pid_t writer = 0;
};

std::optional<InPlaceCopy> inPlaceCopy(const QString& name)
{
    static const QRegularExpression pattern(u'^' + recoveryPattern + R"(\.zapis-(\d{1,9})$)");
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return InPlaceCopy{match.captured(1) + match.captured(2),
                       WritingProcess::number(match.captured(3).toLatin1())};
}

// Every name in a folder but those of hidden files, or only those that begin with the
// prefix; none where the folder cannot be read. Folders of others' files, a home or
// /tmp, are looked through at every start: names are told apart as bytes first.
QStringList namesIn(const QByteArray& folder, const QByteArray& prefix = QByteArray())
{
    QStringList names;
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.' &&
            std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

// Makes the folder and each missing one on the way, the user's alone, each on the disk
// before anything in it. Throws RuntimeError when it cannot.
void makeFolder(const QByteArray& folder)
{
    if (SaveCalls::inUse.mkdir(folder.constData(), 0700) == 0) {
        FileSave::syncFolder(folder.left(folder.lastIndexOf('/')));
        return;
    }
    if (errno == EEXIST)
        return;
    const qsizetype slash = folder.lastIndexOf('/');
    if (errno == ENOENT && slash > 0) {
        makeFolder(folder.left(slash));
        makeFolder(folder);
        return;
    }
    throw RuntimeError(
        RuntimeError::Kind::PathNotFound,
        DataMessages::folderNotMade(QFile::decodeName(folder), FileErrorCause::of(errno)));
}

// The notices as one text, a blank line between them; nothing when there are none.
std::optional<QString> asOneNotice(const QStringList& parts)
{
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("\n\n"));
}

class KeptInRecoveryFolder : public OldBytesKeeper {
public:
    QString keep(const FolderPath& folder, const QString& fileName,
                 const QByteArray& bytes) const override
    {
        return RecoveryFolder(folder).keepBeforeWritingInPlace(fileName, bytes);
    }
    void release(const QString& copyPath) const override
    {
        RecoveryFolder::writtenInPlace(copyPath);
    }
};

} // namespace

RecoveryFolder::RecoveryFolder(const FolderPath& programFolder)
    : m_programFolder(programFolder)
{
    const QByteArray state = stateFolder();
    if (state.isEmpty())
        return;
    // The same folder reached by another path keeps its files in the same place.
    const QByteArray folder = FolderPath::real(programFolder.bytes());
    m_path =
        state + '/' + QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
}

QByteArray RecoveryFolder::stateFolder()
{
    // A relative path is to be ignored, as the base directory rules have it.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (state.startsWith('/'))
        return withoutTrailingSlashes(state) + "/zevodu";
    const QByteArray home = homeFolder();
    if (home.isEmpty())
        return QByteArray();
    return withoutTrailingSlashes(home) + "/.local/state/zevodu";
}

void RecoveryFolder::make() const
{
    if (m_path.isEmpty())
        throw RuntimeError(RuntimeError::Kind::PathNotFound, DataMessages::noHomeFolder());
    makeFolder(m_path);
    nameProgramFolderIn(m_path);
}

void RecoveryFolder::nameProgramFolderIn(const QByteArray& folder) const
{
    const QByteArray naming = folder + '/' + folderNameFile;
    if (RegularFile::isRegular(naming))
        return;
    // For the user who looks in: which program folder these files belong to.
    try {
        FileSave save(QFile::decodeName(naming), FileSave::Creation::NewOnly);
        const QByteArray line = m_programFolder.bytes() + '\n';
        save.write(line.constData(), line.size());
        save.commit();
    } catch (const RuntimeError&) {
    }
}

QString RecoveryFolder::keep(const QString& dataFileName,
                             const std::function<void(RecordWriter&)>& writeRecords)
{
    const auto write = [&](const QString& path) {
        RecordWriter writer(path, FileSave::Creation::NewOnly);
        writeRecords(writer);
        writer.close();
    };
    std::optional<RuntimeError> failure;
    try {
        make();
        return newFile(m_path, dataFileName, QString(), write);
    } catch (const RuntimeError& error) {
        failure = error;
    }
    // A list is lost only where no place at all takes it.
    for (const QByteArray& folder : {m_programFolder.bytes(), homeFolder()}) {
        try {
            if (!folder.isEmpty())
                return newFile(folder, dataFileName, QString(), write);
        } catch (const RuntimeError&) {
        }
    }
    try {
        return newFileInTemporaryFolder(dataFileName, write);
    } catch (const RuntimeError&) {
    }
    throw RuntimeError(failure->kind(), DataMessages::keptNowhere(failure->message()));
}

QString RecoveryFolder::keepBeforeWritingInPlace(const QString& dataFileName,
                                                 const QByteArray& bytes)
{
    make();
    // The copy goes once the write is complete: where nothing can be removed, it would
    // stay, and tell every later start of a write cut short.
    if (FolderPath::refusesRemovals(m_path))
        throw RuntimeError(
            RuntimeError::Kind::AccessDenied,
            DataMessages::copyNotKept(displayPath(), FileErrorCause::removalsRefused()));
    return newFile(m_path, dataFileName, inPlaceSuffix(), [&](const QString& path) {
        FileSave save(path, FileSave::Creation::NewOnly);
        save.write(bytes.constData(), bytes.size());
        save.commit();
    });
}

void RecoveryFolder::writtenInPlace(const QString& copyPath)
{
    SaveCalls::inUse.unlink(QFile::encodeName(copyPath).constData());
}

QString RecoveryFolder::newFile(const QByteArray& folderPath, const QString& dataFileName,
                                const QString& suffix,
                                const std::function<void(const QString& path)>& write)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = QFile::decodeName(folderPath) + u'/';
    for (int attempt = 1;; ++attempt) {
        const QString path = folder + recoveryName(dataFileName, now, attempt) + suffix;
        try {
            write(path);
            return path;
        } catch (const RuntimeError&) {
            // Another file took the name: the next one.
            struct stat status {};
            if (attempt >= 100 || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
                throw;
        }
    }
}

QString
RecoveryFolder::newFileInTemporaryFolder(const QString& dataFileName,
                                         const std::function<void(const QString& path)>& write)
{
    // A folder of a random name, made the user's alone, as anyone may make names there.
    QByteArray folder =
        temporaryFolder() + '/' + temporaryPrefix + QByteArray(temporaryRandomPart, 'X');
    if (!::mkdtemp(folder.data()))
        throw RuntimeError(
            RuntimeError::Kind::PathNotFound,
            DataMessages::folderNotMade(QFile::decodeName(folder), FileErrorCause::of(errno)));
    nameProgramFolderIn(folder);
    try {
        return newFile(folder, dataFileName, QString(), write);
    } catch (const RuntimeError&) {
        // Nothing is left of a place that took no list.
        ::unlink((folder + '/' + folderNameFile).constData());
        ::rmdir(folder.constData());
        throw;
    }
}

QStringList RecoveryFolder::keptElsewhere() const
{
    QList<QByteArray> folders = {m_programFolder.bytes(), homeFolder()};
    const QByteArray temporary = temporaryFolder();
    const QByteArray ourFolder = FolderPath::real(m_programFolder.bytes());
    for (const QString& name : namesIn(temporary, temporaryPrefix)) {
        const QByteArray folder = temporary + '/' + QFile::encodeName(name);
        if (name.size() != qsizetype(sizeof temporaryPrefix - 1 + temporaryRandomPart) ||
            !isUsersOwn(folder, true))
            continue;
        QFile naming(QFile::decodeName(folder + '/' + folderNameFile));
        if (!naming.open(QIODevice::ReadOnly))
            continue;
        QByteArray named = naming.readAll();
        if (named.endsWith('\n'))
            named.chop(1);
        if (FolderPath::real(named) == ourFolder)
            folders << folder;
    }
    QStringList paths;
    for (const QByteArray& folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QString& name : namesIn(folder, listOfTipsPrefix())) {
            const QByteArray path = folder + '/' + QFile::encodeName(name);
            if (isListOfTipsName(name) && isUsersOwn(path, false))
                paths << QFile::decodeName(path);
        }
    }
    paths.removeDuplicates();
    return paths;
}

const OldBytesKeeper& RecoveryFolder::oldBytesKeeper()
{
    // Never destroyed: the save at the program's exit runs after static objects made
    // since its hook was set are gone, and may still write in place.
    static const auto* const keeper = new KeptInRecoveryFolder;
    return *keeper;
}

std::optional<QString> RecoveryFolder::noticeAtStart(QStringList* keptFiles)
{
    const QStringList toldBefore = told();
    QStringList toldNow;
    QStringList parts;
    // Each untold file by its folder and name; a note of it by its name in the
    // subfolder, by its full path elsewhere.
    QList<QPair<QByteArray, QString>> untold;
    if (!m_path.isEmpty()) {
        const QStringList names = namesIn(m_path);
        parts = interruptedWrites(names, toldBefore, toldNow);
        for (const QString& name : names) {
            if (isRecoveryName(name) && !toldBefore.contains(name) &&
                RegularFile::isRegular(m_path + '/' + QFile::encodeName(name))) {
                untold.append({m_path, name});
                toldNow << name;
            }
        }
    }
    for (const QString& path : keptElsewhere()) {
        if (toldBefore.contains(path))
            continue;
        const QByteArray bytes = QFile::encodeName(path);
        const qsizetype slash = bytes.lastIndexOf('/');
        untold.append({bytes.left(slash), QFile::decodeName(bytes.mid(slash + 1))});
        toldNow << path;
    }
    addTold(toldNow);
    if (keptFiles) {
        QList<QPair<QByteArray, QString>> byTime = untold;
        std::stable_sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) {
            return writtenAt(a.second) < writtenAt(b.second);
        });
        for (const auto& [folder, name] : byTime)
            *keptFiles << QFile::decodeName(folder + '/' + QFile::encodeName(name));
    }
    // One sentence for each folder, in the order the files were found.
    QList<QByteArray> folders;
    for (const auto& file : untold) {
        if (!folders.contains(file.first))
            folders << file.first;
    }
    for (const QByteArray& folder : folders) {
        QStringList names;
        for (const auto& file : untold) {
            if (file.first == folder)
                names << file.second;
        }
        const QString shown = FolderPath(folder).displayName();
        parts << (names.size() == 1 ? DataMessages::recoveryFileLeft(shown, names.first(),
                                                                     m_programFolder.displayName())
                                    : DataMessages::recoveryFilesLeft(
                                          shown, names.size(), m_programFolder.displayName()));
    }
    return asOneNotice(parts);
}

std::optional<QString> RecoveryFolder::interruptedWritesNotice()
{
    if (m_path.isEmpty())
        return std::nullopt;
    QStringList toldNow;
    const QStringList parts = interruptedWrites(namesIn(m_path), told(), toldNow);
    addTold(toldNow);
    return asOneNotice(parts);
}

QStringList RecoveryFolder::interruptedWrites(const QStringList& names,
                                              const QStringList& toldBefore,
                                              QStringList& copies) const
{
    QStringList parts;
    for (const QString& name : names) {
        const std::optional<InPlaceCopy> copy = inPlaceCopy(name);
        // A copy whose writer still runs belongs to a write that has not ended yet.
        if (!copy || toldBefore.contains(name) || !WritingProcess::hasEnded(copy->writer))
            continue;
        const QByteArray path = m_path + '/' + QFile::encodeName(name);
        if (!RegularFile::isRegular(path))
            continue;
        copies << name;
        parts << DataMessages::writeInPlaceCut(copy->dataFileName, m_programFolder.displayName(),
                                               FolderPath(path).displayName());
    }
    return parts;
}

QStringList RecoveryFolder::told() const
{
    QFile file(QFile::decodeName(m_path + '/' + toldFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            names << QFile::decodeName(line);
    }
    return names;
}

void RecoveryFolder::addTold(const QStringList& names) const
{
    if (names.isEmpty())
        return;
    // Lists kept elsewhere, as the subfolder could not be made, are noted once it can.
    try {
        make();
    } catch (const RuntimeError&) {
        return;
    }
    // A line cut short by a crash only means that one file is told of again.
    QFile file(QFile::decodeName(m_path + '/' + toldFile));
    if (!file.open(QIODevice::Append))
        return;
    QByteArray lines;
    for (const QString& name : names)
        lines += QFile::encodeName(name) + '\n';
    file.write(lines);
}

QString RecoveryFolder::displayPath() const
{
    return FolderPath(m_path).displayName();
}
