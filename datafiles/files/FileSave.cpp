// SPDX-License-Identifier: MIT
#include "FileSave.h"

#include "FileErrorCause.h"
#include "FolderPath.h"
#include "OldBytesKeeper.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "SaveCalls.h"
#include "WritingProcess.h"

#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

int writeAll(int descriptor, const char* data, qsizetype size, off_t offset = -1)
{
    while (size > 0) {
        const ssize_t written =
            offset < 0 ? SaveCalls::inUse.write(descriptor, data, size_t(size))
                       : SaveCalls::inUse.pwrite(descriptor, data, size_t(size), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written == 0 ? ENOSPC : errno;
        data += written;
        size -= written;
        if (offset >= 0)
            offset += written;
    }
    return 0;
}

// A pipe, device or link that took the name would be replaced by the rename; a folder
// is left to the rename, which refuses it. A link is replaced only where it is meant to be.
bool mayBeReplaced(const QByteArray& path, bool linkToo)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode) ||
           (linkToo && S_ISLNK(status.st_mode));
}

QByteArray folderPart(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : slash == 0 ? "/" : ".";
}

QByteArray realFolder(const QByteArray& folder)
{
    char real[PATH_MAX];
    return ::realpath(folder.constData(), real) ? QByteArray(real) : folder;
}

// The file a link names is the one replaced; the link stays. A new file is named by its
// folder's real path, so that the save lands where it was opened, whatever directory
// is current when it is committed.
QByteArray absoluteTarget(const QByteArray& name, bool exists)
{
    char real[PATH_MAX];
    if (exists)
        return ::realpath(name.constData(), real) ? QByteArray(real) : name;
    if (!::realpath(folderPart(name).constData(), real))
        return name;
    const QByteArray base = name.mid(name.lastIndexOf('/') + 1);
    return QByteArray(real) + (real[1] == 0 ? "" : "/") + base;
}

// The names of our temporary files: the target's name, ".tmp", the saving process and
// a number. Nothing else in a program folder is named so, so that a temporary file a
// killed save left behind can be told from any file of the user's.
QByteArray temporaryName(const QByteArray& target, int attempt)
{
    return target + ".tmp" + QByteArray::number(::getpid()) + "-" + QByteArray::number(attempt);
}

bool isNumber(const QByteArray& digits)
{
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9')
            return false;
    }
    return true;
}

// The process whose save gave a name in the target's folder to a temporary file; 0
// when our saves never give that name.
pid_t temporaryOwner(const QByteArray& name, const QByteArray& targetName)
{
    const QByteArray prefix = targetName + ".tmp";
    if (!name.startsWith(prefix))
        return 0;
    const QList<QByteArray> parts = name.mid(prefix.size()).split('-');
    if (parts.size() != 2 || !isNumber(parts[0]) || !isNumber(parts[1]))
        return 0;
    return static_cast<pid_t>(parts[0].toInt());
}

} // namespace

FileSave::FileSave(const QString& fileName, Creation creation, const OldBytesKeeper* keeper)
    : m_fileName(fileName)
    , m_creation(creation)
    , m_keeper(keeper)
{
    const QByteArray name = RegularFile::systemName(fileName);
    struct stat status {};
    // Replacing the name, the save is a new file's: nothing of what the name led to is
    // taken, nor written in place.
    bool exists = false;
    if (creation == Creation::ReplaceName) {
        if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
            !S_ISLNK(status.st_mode))
            throw RuntimeError::notRegularFile(fileName, RegularFile::folderOf(fileName));
    } else {
        if (creation == Creation::ReplaceOrCreate && RegularFile::leadsThroughForeignLink(name))
            throw RuntimeError::accessDenied(
                fileName, RegularFile::folderOf(fileName),
                RegularFile::guardCause(RegularFile::WriteGuard::ForeignLink));
        exists = ::stat(name.constData(), &status) == 0;
        if (!exists && errno != ENOENT)
            throw RegularFile::openError(fileName, errno);
        if (creation == Creation::NewOnly && (exists || ::lstat(name.constData(), &status) == 0))
            throw RuntimeError::deviceError(fileName, FileErrorCause::of(EEXIST));
        if (exists && !S_ISREG(status.st_mode))
            throw RuntimeError::notRegularFile(fileName, RegularFile::folderOf(fileName));
    }
    m_target = absoluteTarget(name, exists);
    m_folder = realFolder(folderPart(name));
    try {
        open(exists, status);
    } catch (...) {
        closeAndRemoveTemporary();
        throw;
    }
}

void FileSave::open(bool exists, const struct stat& status)
{
    if (!openTemporary(exists)) {
        const int folderError = errno;
        if (m_creation == Creation::NewOnly || !openInPlace())
            throw RuntimeError::accessDenied(m_fileName, RegularFile::folderOf(m_fileName),
                                             FileErrorCause::of(folderError));
        return;
    }
    // A new file has the mode the system gives new files of this process.
    if (!exists)
        return;
    // A replacement that cannot take the file's group would lock its group out: write
    // in place then, where that is allowed.
    if (!keepOwnerAndGroup(status.st_uid, status.st_gid) && openInPlace())
        return;
    if (::fchmod(m_descriptor, status.st_mode & 07777) != 0)
        fail(errno);
}

void FileSave::closeAndRemoveTemporary()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporary.isEmpty())
        SaveCalls::inUse.unlink(m_temporary.constData());
    m_temporary.clear();
}

FileSave::~FileSave()
{
    closeAndRemoveTemporary();
}

bool FileSave::openTemporary(bool fileExists)
{
    // A file without a name until the save is complete: a save killed half way then
    // leaves nothing behind. Not every file system has them; a file under one of our
    // temporary names serves there. The replacement of a file is its owner's alone
    // until it takes the file's mode; a new file gets the mode the system gives it.
    const mode_t mode = fileExists ? 0600 : 0666;
    m_descriptor = SaveCalls::inUse.open(folderPart(m_target).constData(),
                                         O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_descriptor >= 0)
        return true;
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path = temporaryName(m_target, attempt);
            m_descriptor = SaveCalls::inUse.open(path.constData(),
                                                 O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            if (m_descriptor >= 0) {
                m_temporary = path;
                return true;
            }
            if (errno != EEXIST)
                break;
        }
    }
    const int error = errno;
    const QString folder = RegularFile::folderOf(m_fileName);
    if (error == ENOENT || error == ENOTDIR)
        throw RuntimeError::pathNotFound(folder, FileErrorCause::of(error));
    if ((error == EACCES || error == EPERM) && fileExists) {
        errno = error;
        return false;
    }
    throw RegularFile::openError(m_fileName, error);
}

bool FileSave::keepOwnerAndGroup(uid_t owner, gid_t group)
{
    if (::fchown(m_descriptor, owner, group) == 0)
        return true;
    // Only the superuser gives a file away; a member of the group may still keep it.
    return ::fchown(m_descriptor, uid_t(-1), group) == 0;
}

bool FileSave::openInPlace()
{
    // Nowhere to keep the old bytes: a write cut short would lose them.
    if (!m_keeper)
        return false;
    const int descriptor =
        SaveCalls::inUse.open(m_target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw RuntimeError::notRegularFile(m_fileName, RegularFile::folderOf(m_fileName));
    }
    closeAndRemoveTemporary();
    m_descriptor = descriptor;
    m_inPlace = true;
    return true;
}

void FileSave::write(const char* data, qsizetype size)
{
    if (m_error != 0)
        fail(m_error);
    if (m_inPlace) {
        m_newBytes.append(data, size);
        return;
    }
    if (const int error = writeAll(m_descriptor, data, size))
        fail(error);
}

void FileSave::commit()
{
    if (m_error != 0)
        fail(m_error);
    if (m_inPlace)
        commitInPlace();
    else if (m_creation == Creation::NewOnly)
        commitNew();
    else
        commitTemporary();
}

bool FileSave::nameTemporary()
{
    // Linked under a name of its own first: a rename cannot take a file without one,
    // and linking cannot replace the old file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = temporaryName(m_target, attempt);
        const int error = linkFinished(path);
        if (error == 0) {
            m_temporary = path;
            return true;
        }
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

int FileSave::linkFinished(const QByteArray& path)
{
    const bool named = !m_temporary.isEmpty();
    const QByteArray from =
        named ? m_temporary : "/proc/self/fd/" + QByteArray::number(m_descriptor);
    if (SaveCalls::inUse.linkat(AT_FDCWD, from.constData(), AT_FDCWD, path.constData(),
                                named ? 0 : AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

void FileSave::commitTemporary()
{
    if (SaveCalls::inUse.fsync(m_descriptor) != 0)
        fail(errno);
    if (m_temporary.isEmpty() && !nameTemporary())
        fail(errno);
    const int closed = ::close(m_descriptor);
    m_descriptor = -1;
    if (closed != 0)
        fail(errno);
    // The name may have been taken by something else since the start.
    if (!mayBeReplaced(m_target, m_creation == Creation::ReplaceName)) {
        m_error = ENOENT;
        throw RuntimeError::notRegularFile(m_fileName, RegularFile::folderOf(m_fileName));
    }
    if (SaveCalls::inUse.rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    m_temporary.clear();
    syncFolder(folderPart(m_target));
    removeLeftovers();
}

void FileSave::commitNew()
{
    if (SaveCalls::inUse.fsync(m_descriptor) != 0)
        fail(errno);
    if (const int error = linkFinished(m_target))
        fail(error);
    // The file has its name: the temporary one, where there is one, goes.
    closeAndRemoveTemporary();
    syncFolder(folderPart(m_target));
}

void FileSave::syncFolder(const QByteArray& folder)
{
    // The file is on the disk by now and has its name: where the folder cannot be
    // synced, the name lasts as long as the system keeps it, and the save stands.
    const int descriptor =
        SaveCalls::inUse.open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (descriptor < 0)
        return;
    SaveCalls::inUse.fsync(descriptor);
    ::close(descriptor);
}

void FileSave::removeLeftovers()
{
    // A save killed between naming its temporary file and the rename leaves the file
    // behind, as one does where the file system has no unnamed files. Only our names,
    // only regular files of this user, and never those of a save still running.
    const QByteArray folder = folderPart(m_target);
    const QByteArray targetName = m_target.mid(m_target.lastIndexOf('/') + 1);
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = temporaryOwner(entry->d_name, targetName);
        if (owner <= 0 || owner == ::getpid() || !WritingProcess::hasEnded(owner))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            SaveCalls::inUse.unlink(path.constData());
    }
    ::closedir(listing);
}

void FileSave::commitInPlace()
{
    const QByteArray old = readOldBytes();
    if (m_newBytes.size() > old.size()) {
        struct statvfs disk {};
        if (::fstatvfs(m_descriptor, &disk) == 0 &&
            static_cast<unsigned long long>(m_newBytes.size() - old.size()) >
                static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize)
            fail(ENOSPC);
    }
    // Cut short, the write would leave the new bytes followed by the old tail. The old
    // bytes are kept first, in a copy whose name says that the write has begun, so that
    // the next start can say where they are.
    const QString name = QFileInfo(m_fileName).fileName();
    QString copy;
    try {
        copy = m_keeper->keep(FolderPath(m_folder), name, old);
    } catch (const RuntimeError& error) {
        m_error = EIO;
        throw RuntimeError(RuntimeError::Kind::DeviceError,
                           QStringLiteral("Nie zapisano pliku „%1”: nie udało się najpierw "
                                          "zachować jego poprzedniej treści. %2")
                               .arg(name, error.message()));
    }
    const int error = replaceContent(m_newBytes);
    if (error == 0) {
        m_keeper->release(copy);
        return;
    }
    m_error = error;
    RuntimeError failure = RuntimeError::deviceError(m_fileName, FileErrorCause::of(error));
    if (replaceContent(old) == 0) {
        m_keeper->release(copy);
        throw failure;
    }
    throw RuntimeError(RuntimeError::Kind::DeviceError,
                       failure.message() +
                           QStringLiteral(" Nie udało się przywrócić poprzedniej treści pliku; "
                                          "jest ona zachowana w pliku „%1”.")
                               .arg(copy));
}

QByteArray FileSave::readOldBytes()
{
    QByteArray bytes;
    char chunk[64 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(m_descriptor, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno);
        if (got == 0)
            return bytes;
        bytes.append(chunk, got);
        offset += got;
    }
}

int FileSave::replaceContent(const QByteArray& bytes)
{
    if (const int error = writeAll(m_descriptor, bytes.constData(), bytes.size(), 0))
        return error;
    if (SaveCalls::inUse.ftruncate(m_descriptor, bytes.size()) != 0 ||
        SaveCalls::inUse.fsync(m_descriptor) != 0)
        return errno;
    return 0;
}

void FileSave::fail(int error)
{
    m_error = error;
    throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(error));
}
