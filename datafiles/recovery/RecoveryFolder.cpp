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
#include <tuple>
#include <unistd.h>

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
// a number after them. A tag names the program folder where others' files meet.
QString recoveryName(const QString& dataFileName, const QByteArray& tag, const QDateTime& at,
                     int attempt)
{
    const QFileInfo data(dataFileName);
    QString name = data.completeBaseName() + u'-';
    if (!tag.isEmpty())
        name += QString::fromLatin1(tag) + u'-';
    name += at.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (attempt > 1)
        name += u'-' + QString::number(attempt);
    if (!data.suffix().isEmpty())
        name += u'.' + data.suffix();
    return name;
}

constexpr int tagLength = 16;

// What a name of ours says: the data file it holds, the program folder's tag, the time
// and the number of a second file of that second; for the copy of a file written in
// place, the writing process's number after ".zapis-".
struct ParsedName {
    QString dataFileName;
    QString tag;
    QString time;
    int attempt = 1;
    std::optional<pid_t> writer;
};

std::optional<ParsedName> parseName(const QString& name)
{
    // The base is the shortest that leaves the rest a name of ours, so that a tag after
    // it is read as one.
    static const QString core =
        QStringLiteral(R"(^(?<base>.+?)(?:-(?<tag>[0-9a-f]{%1}))?-(?<time>\d{4}-\d\d-\d\d-\d{6}))"
                       R"((?:-(?<attempt>\d+))?(?<suffix>\.[^.]+)?)")
            .arg(tagLength);
    // A copy's suffix comes first: a data file without one would otherwise be read as a
    // list of one named ".zapis-…".
    static const QRegularExpression copy(core + QStringLiteral(R"(\.zapis-(?<writer>\d{1,9})$)"));
    static const QRegularExpression list(core + u'$');
    QRegularExpressionMatch match = copy.match(name);
    const bool isCopy = match.hasMatch();
    if (!isCopy)
        match = list.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    ParsedName parsed{match.captured(u"base") + match.captured(u"suffix"), match.captured(u"tag"),
                      match.captured(u"time"), 1, std::nullopt};
    if (match.hasCaptured(u"attempt"))
        parsed.attempt = match.captured(u"attempt").toInt();
    if (isCopy)
        parsed.writer = WritingProcess::number(match.captured(u"writer").toLatin1());
    return parsed;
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

// The places a file of a program folder's may be in.
enum class Place { Subfolder, ProgramFolder, Home, Temporary };

// Whether a file so named in that place is the program folder's whose tag is given.
// The subfolder holds nothing else. Elsewhere other files named so may be anyone's: in
// the home folder ours carry the tag, in the others none; a list there is a list of
// tips, and no copy of old bytes is ever made beside the data file.
bool belongsHere(const ParsedName& name, Place place, const QByteArray& tag)
{
    if (place == Place::Subfolder)
        return true;
    if (place == Place::Home ? name.tag != QLatin1String(tag) : !name.tag.isEmpty())
        return false;
    return name.writer ? place != Place::ProgramFolder : name.dataFileName == DataFileNames::tips;
}

// What names of the program folder's in that place hold, to pick them out as bytes.
QByteArray needleFor(Place place, const QByteArray& tag)
{
    switch (place) {
    case Place::Home:
        return tag;
    case Place::ProgramFolder:
        return QFile::encodeName(QFileInfo(DataFileNames::tips).completeBaseName()) + '-';
    case Place::Subfolder:
    case Place::Temporary:
        break;
    }
    return QByteArray();
}

// Every name in a folder but those of hidden files, or only those that hold the needle;
// none where the folder cannot be read. Folders of others' files, a home or /tmp, are
// looked through at every start: names are told apart as bytes first.
QStringList namesIn(const QByteArray& folder, const QByteArray& needle = QByteArray())
{
    QStringList names;
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.' && std::strstr(entry->d_name, needle.constData()))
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
    // The same folder reached by another path keeps its files in the same place.
    const QByteArray folder = FolderPath::real(programFolder.bytes());
    m_tag = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(tagLength);
    const QByteArray state = stateFolder();
    if (!state.isEmpty())
        m_path = state + '/' + m_tag;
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
        return newFile(m_path, dataFileName, QByteArray(), QString(), write);
    } catch (const RuntimeError& error) {
        failure = error;
    }
    // A list is lost only where no place at all takes it.
    try {
        return newFile(m_programFolder.bytes(), dataFileName, QByteArray(), QString(), write);
    } catch (const RuntimeError&) {
    }
    const QByteArray home = homeFolder();
    try {
        if (!home.isEmpty())
            return newFile(home, dataFileName, m_tag, QString(), write);
    } catch (const RuntimeError&) {
    }
    try {
        return inTemporaryFolder([&](const QByteArray& folder) {
            return newFile(folder, dataFileName, QByteArray(), QString(), write);
        });
    } catch (const RuntimeError&) {
    }
    throw RuntimeError(failure->kind(), DataMessages::keptNowhere(failure->message()));
}

QString RecoveryFolder::keepBeforeWritingInPlace(const QString& dataFileName,
                                                 const QByteArray& bytes)
{
    const auto keepIn = [&](const QByteArray& folder, const QByteArray& tag) {
        // The copy goes once the write is complete: where nothing can be removed, it
        // would stay, and tell every later start of a write cut short.
        if (FolderPath::refusesRemovals(folder))
            throw RuntimeError(RuntimeError::Kind::AccessDenied,
                               DataMessages::copyNotKept(FolderPath(folder).displayName(),
                                                         FileErrorCause::removalsRefused()));
        return newFile(folder, dataFileName, tag, inPlaceSuffix(), [&](const QString& path) {
            FileSave save(path, FileSave::Creation::NewOnly);
            save.write(bytes.constData(), bytes.size());
            save.commit();
        });
    };
    std::optional<RuntimeError> failure;
    try {
        make();
        return keepIn(m_path, QByteArray());
    } catch (const RuntimeError& error) {
        failure = error;
    }
    const QByteArray home = homeFolder();
    try {
        if (!home.isEmpty())
            return keepIn(home, m_tag);
    } catch (const RuntimeError&) {
    }
    try {
        return inTemporaryFolder(
            [&](const QByteArray& folder) { return keepIn(folder, QByteArray()); });
    } catch (const RuntimeError&) {
    }
    throw RuntimeError(failure->kind(), DataMessages::copyKeptNowhere(failure->message()));
}

void RecoveryFolder::writtenInPlace(const QString& copyPath)
{
    SaveCalls::inUse.unlink(QFile::encodeName(copyPath).constData());
}

QString RecoveryFolder::newFile(const QByteArray& folderPath, const QString& dataFileName,
                                const QByteArray& tag, const QString& suffix,
                                const std::function<void(const QString& path)>& write)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = QFile::decodeName(folderPath) + u'/';
    for (int attempt = 1;; ++attempt) {
        const QString path = folder + recoveryName(dataFileName, tag, now, attempt) + suffix;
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
RecoveryFolder::inTemporaryFolder(const std::function<QString(const QByteArray& folder)>& keepIn)
{
    for (const QByteArray& folder : ownTemporaryFolders()) {
        try {
            return keepIn(folder);
        } catch (const RuntimeError&) {
        }
    }
    // A folder of a random name, made the user's alone, as anyone may make names there.
    QByteArray folder =
        temporaryFolder() + '/' + temporaryPrefix + QByteArray(temporaryRandomPart, 'X');
    if (!::mkdtemp(folder.data()))
        throw RuntimeError(
            RuntimeError::Kind::PathNotFound,
            DataMessages::folderNotMade(QFile::decodeName(folder), FileErrorCause::of(errno)));
    nameProgramFolderIn(folder);
    try {
        return keepIn(folder);
    } catch (const RuntimeError&) {
        // Nothing is left of a place that took nothing.
        ::unlink((folder + '/' + folderNameFile).constData());
        ::rmdir(folder.constData());
        throw;
    }
}

QList<QByteArray> RecoveryFolder::ownTemporaryFolders() const
{
    QList<QByteArray> folders;
    const QByteArray temporary = temporaryFolder();
    const QByteArray ourFolder = FolderPath::real(m_programFolder.bytes());
    for (const QString& name : namesIn(temporary, temporaryPrefix)) {
        const QByteArray folder = temporary + '/' + QFile::encodeName(name);
        if (!name.startsWith(QLatin1String(temporaryPrefix)) ||
            name.size() != qsizetype(sizeof temporaryPrefix - 1 + temporaryRandomPart) ||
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
    return folders;
}

QList<RecoveryFolder::KeptFile> RecoveryFolder::lookThrough() const
{
    QList<KeptFile> files;
    const auto look = [&](const QByteArray& folder, Place place) {
        if (folder.isEmpty())
            return;
        for (const QString& name : namesIn(folder, needleFor(place, m_tag))) {
            const std::optional<ParsedName> parsed = parseName(name);
            if (!parsed || !belongsHere(*parsed, place, m_tag))
                continue;
            // Only what is the user's own outside the subfolder, none of it a link.
            const QByteArray path = folder + '/' + QFile::encodeName(name);
            if (!(place == Place::Subfolder ? RegularFile::isRegular(path)
                                            : isUsersOwn(path, false)))
                continue;
            files.append({folder, name, parsed->dataFileName, parsed->time, parsed->attempt,
                          parsed->writer,
                          place == Place::Subfolder ? name : QFile::decodeName(path)});
        }
    };
    look(m_path, Place::Subfolder);
    look(m_programFolder.bytes(), Place::ProgramFolder);
    look(homeFolder(), Place::Home);
    for (const QByteArray& folder : ownTemporaryFolders())
        look(folder, Place::Temporary);
    return files;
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
    const QList<KeptFile> found = lookThrough();
    QStringList parts = interruptedWrites(found, toldBefore, toldNow);
    QList<KeptFile> untold;
    for (const KeptFile& file : found) {
        if (!file.writer && !toldBefore.contains(file.note)) {
            untold << file;
            toldNow << file.note;
        }
    }
    addTold(toldNow);
    if (keptFiles) {
        QList<KeptFile> byTime = untold;
        std::stable_sort(byTime.begin(), byTime.end(), [](const KeptFile& a, const KeptFile& b) {
            return std::tie(a.time, a.attempt) < std::tie(b.time, b.attempt);
        });
        for (const KeptFile& file : byTime)
            *keptFiles << QFile::decodeName(file.folder + '/' + QFile::encodeName(file.name));
    }
    // One sentence for each folder, in the order the files were found.
    QList<QByteArray> folders;
    for (const KeptFile& file : untold) {
        if (!folders.contains(file.folder))
            folders << file.folder;
    }
    const QString programFolder = m_programFolder.displayName();
    for (const QByteArray& folder : folders) {
        QStringList names;
        for (const KeptFile& file : untold) {
            if (file.folder == folder)
                names << file.name;
        }
        // Beside the data file, the folder is the program folder itself: named once.
        if (folder == m_programFolder.bytes())
            parts << (names.size() == 1 ? DataMessages::recoveryFileBeside(
                                              programFolder, names.first(), DataFileNames::tips)
                                        : DataMessages::recoveryFilesBeside(
                                              programFolder, names.size(), DataFileNames::tips));
        else {
            const QString shown = FolderPath(folder).displayName();
            parts << (names.size() == 1
                          ? DataMessages::recoveryFileLeft(shown, names.first(), programFolder)
                          : DataMessages::recoveryFilesLeft(shown, names.size(), programFolder));
        }
    }
    return asOneNotice(parts);
}

std::optional<QString> RecoveryFolder::interruptedWritesNotice()
{
    QStringList toldNow;
    const QStringList parts = interruptedWrites(lookThrough(), told(), toldNow);
    addTold(toldNow);
    return asOneNotice(parts);
}

QStringList RecoveryFolder::interruptedWrites(const QList<KeptFile>& files,
                                              const QStringList& toldBefore,
                                              QStringList& toldNow) const
{
    QStringList parts;
    for (const KeptFile& file : files) {
        // A copy whose writer still runs belongs to a write that has not ended yet.
        if (!file.writer || toldBefore.contains(file.note) ||
            !WritingProcess::hasEnded(*file.writer))
            continue;
        toldNow << file.note;
        const QByteArray path = file.folder + '/' + QFile::encodeName(file.name);
        parts << DataMessages::writeInPlaceCut(file.dataFileName, m_programFolder.displayName(),
                                               FolderPath(path).displayName());
    }
    return parts;
}

QStringList RecoveryFolder::told() const
{
    QFile file(QFile::decodeName(m_path + '/' + toldFile));
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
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
    // Files kept elsewhere, as the subfolder could not be made, are noted once it can.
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
