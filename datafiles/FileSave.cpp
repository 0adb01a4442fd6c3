// SPDX-License-Identifier: MIT
#include "FileSave.h"

#include "FileErrorCause.h"
#include "RegularFile.h"
#include "RuntimeError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The permissions a new file gets.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int writeAll(int descriptor, const char* data, qsizetype size, off_t offset = -1)
{
    while (size > 0) {
        const ssize_t written = offset < 0 ? ::write(descriptor, data, size_t(size))
                                           : ::pwrite(descriptor, data, size_t(size), offset);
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
// is left to the rename, which refuses it.
bool mayBeReplaced(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT;
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// The file a link names is the one replaced; the link stays. A new file is named by its
// folder's real path, so that the save lands where it was opened, whatever directory
// is current when it is committed.
QByteArray absoluteTarget(const QByteArray& name, bool exists)
{
    char real[PATH_MAX];
    if (exists)
        return ::realpath(name.constData(), real) ? QByteArray(real) : name;
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? name.left(slash) : slash == 0 ? "/" : ".";
    if (!::realpath(folder.constData(), real))
        return name;
    const QByteArray base = name.mid(slash + 1);
    return QByteArray(real) + (real[1] == 0 ? "" : "/") + base;
}

} // namespace

FileSave::FileSave(const QString& fileName, Creation creation)
    : m_fileName(fileName)
    , m_creation(creation)
{
    const QByteArray name = RegularFile::systemName(fileName);
    struct stat status {};
    const bool exists = ::stat(name.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        throw RegularFile::openError(fileName, errno);
    if (creation == Creation::NewOnly && (exists || ::lstat(name.constData(), &status) == 0))
        throw RuntimeError::deviceError(fileName, FileErrorCause::of(EEXIST));
    if (exists && !S_ISREG(status.st_mode))
        throw RuntimeError::notRegularFile(fileName, RegularFile::folderOf(fileName));
    m_target = absoluteTarget(name, exists);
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
    // A replacement that cannot take the file's group would lock its group out: write
    // in place then, where that is allowed.
    if (exists && !keepOwnerAndGroup(status.st_uid, status.st_gid) && openInPlace())
        return;
    if (::fchmod(m_descriptor, exists ? status.st_mode & 07777 : newFileMode()) != 0)
        fail(errno);
}

void FileSave::closeAndRemoveTemporary()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

FileSave::~FileSave()
{
    closeAndRemoveTemporary();
}

bool FileSave::openTemporary(bool fileExists)
{
    // A file without a name until the save is complete: a save killed half way then
    // leaves nothing behind. Not every file system has them; a named file serves there.
    const qsizetype slash = m_target.lastIndexOf('/');
    const QByteArray directory = slash > 0 ? m_target.left(slash) : slash == 0 ? "/" : ".";
    m_descriptor = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_descriptor >= 0)
        return true;
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        QByteArray path = m_target + ".XXXXXX";
        m_descriptor = ::mkostemp(path.data(), O_CLOEXEC);
        if (m_descriptor >= 0) {
            m_temporary = path;
            return true;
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
    const int descriptor = ::open(m_target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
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
        const QByteArray path =
            m_target + ".tmp" + QByteArray::number(::getpid()) + "-" + QByteArray::number(attempt);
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
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, path.constData(),
                 named ? 0 : AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

void FileSave::commitTemporary()
{
    if (::fsync(m_descriptor) != 0)
        fail(errno);
    if (m_temporary.isEmpty() && !nameTemporary())
        fail(errno);
    const int closed = ::close(m_descriptor);
    m_descriptor = -1;
    if (closed != 0)
        fail(errno);
    // The name may have been taken by something else since the start.
    if (!mayBeReplaced(m_target)) {
        m_error = ENOENT;
        throw RuntimeError::notRegularFile(m_fileName, RegularFile::folderOf(m_fileName));
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    m_temporary.clear();
}

void FileSave::commitNew()
{
    if (::fsync(m_descriptor) != 0)
        fail(errno);
    if (const int error = linkFinished(m_target))
        fail(error);
    // The file has its name: the temporary one, where there is one, goes.
    closeAndRemoveTemporary();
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
    const int error = replaceContent(m_newBytes);
    if (error == 0)
        return;
    m_error = error;
    RuntimeError failure = RuntimeError::deviceError(m_fileName, FileErrorCause::of(error));
    if (replaceContent(old) == 0)
        throw failure;
    throw RuntimeError(RuntimeError::Kind::DeviceError,
                       failure.message() +
                           QStringLiteral(" Nie udało się przywrócić poprzedniej treści pliku."));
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
    if (::ftruncate(m_descriptor, bytes.size()) != 0 || ::fsync(m_descriptor) != 0)
        return errno;
    return 0;
}

void FileSave::fail(int error)
{
    m_error = error;
    throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(error));
}
