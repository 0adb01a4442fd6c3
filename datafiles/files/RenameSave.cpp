// SPDX-License-Identifier: MIT
#include "RenameSave.h"

#include "ExtendedAttributes.h"
#include "FileErrorCause.h"
#include "FolderPath.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "SaveCalls.h"
#include "WritingProcess.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// The names of our temporary files: the target's name, ".tmp", the saving process and
// a number. Nothing else in a program folder is named so, so that a temporary file a
// killed save left behind can be told from any file of the user's.
QByteArray temporaryName(const QByteArray& target, int attempt)
{
    return target + ".tmp" + WritingProcess::ownNumber() + "-" + QByteArray::number(attempt);
}

// The process whose save gave a name in the target's folder to a temporary file; 0
// when our saves never give that name.
pid_t temporaryOwner(const QByteArray& name, const QByteArray& targetName)
{
    const QByteArray prefix = targetName + ".tmp";
    if (!name.startsWith(prefix))
        return 0;
    const QList<QByteArray> parts = name.mid(prefix.size()).split('-');
    if (parts.size() != 2 || WritingProcess::number(parts[1]) < 0)
        return 0;
    return std::max(WritingProcess::number(parts[0]), pid_t(0));
}

} // namespace

RenameSave::RenameSave(const QString& fileName, const QByteArray& target,
                       FileSave::Creation creation)
    : SaveStrategy(fileName)
    , m_creation(creation)
    , m_target(target)
    , m_folder(FolderPath::partOf(target))
    , m_removalsRefused(FolderPath::refusesRemovals(m_folder))
{}

RenameSave::~RenameSave()
{
    closeAndRemoveTemporary();
}

void RenameSave::closeAndRemoveTemporary()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporary.isEmpty())
        SaveCalls::inUse.unlink(m_temporary.constData());
    m_temporary.clear();
}

bool RenameSave::openTemporary(bool fileExists)
{
    // Where nothing can be removed, a replacement could not take the file's name, and
    // would stay beside it.
    if (fileExists && m_removalsRefused) {
        errno = EPERM;
        return false;
    }
    // A file without a name until the save is complete: a save killed half way then
    // leaves nothing behind. Not every file system has them; a file under one of our
    // temporary names serves there. The replacement of a file is its owner's alone
    // until it takes the file's mode, and so is a file only ever made, which holds a
    // copy of the user's tips; another new file gets the mode the system gives it.
    const mode_t mode = fileExists || m_creation == FileSave::Creation::NewOnly ? 0600 : 0666;
    m_descriptor =
        SaveCalls::inUse.open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_descriptor >= 0)
        return true;
    const bool noUnnamedFiles = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    if (noUnnamedFiles && m_removalsRefused)
        throw RuntimeError::accessDenied(m_fileName, RegularFile::folderOf(m_fileName),
                                         FileErrorCause::removalsRefused());
    if (noUnnamedFiles) {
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

bool RenameSave::keepOwnerAndGroup(uid_t owner, gid_t group)
{
    if (::fchown(m_descriptor, owner, group) == 0)
        return true;
    // Only the superuser gives a file away; a member of the group may still keep it.
    return ::fchown(m_descriptor, uid_t(-1), group) == 0;
}

bool RenameSave::keepAttributes(const QByteArray& file)
{
    return ExtendedAttributes::ofName(file).applyTo(m_descriptor);
}

void RenameSave::keepMode(mode_t mode)
{
    if (::fchmod(m_descriptor, mode & 07777) != 0)
        fail(errno);
}

void RenameSave::write(const char* data, qsizetype size)
{
    throwIfFailed();
    if (const int error = writeAll(m_descriptor, data, size))
        fail(error);
}

void RenameSave::commit()
{
    throwIfFailed();
    // Where nothing can be removed, the file without a name takes its name at once.
    if (m_creation == FileSave::Creation::NewOnly || m_removalsRefused)
        commitNew();
    else
        commitReplacement();
}

bool RenameSave::nameTemporary()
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

int RenameSave::linkFinished(const QByteArray& path)
{
    const bool named = !m_temporary.isEmpty();
    const QByteArray from =
        named ? m_temporary : "/proc/self/fd/" + QByteArray::number(m_descriptor);
    if (SaveCalls::inUse.linkat(AT_FDCWD, from.constData(), AT_FDCWD, path.constData(),
                                named ? 0 : AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

void RenameSave::commitReplacement()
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
    if (!mayBeReplaced(m_target, m_creation == FileSave::Creation::ReplaceName)) {
        m_error = ENOENT;
        throw RuntimeError::notRegularFile(m_fileName, RegularFile::folderOf(m_fileName));
    }
    if (SaveCalls::inUse.rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    m_temporary.clear();
    FileSave::syncFolder(m_folder);
    removeLeftovers();
}

void RenameSave::commitNew()
{
    if (SaveCalls::inUse.fsync(m_descriptor) != 0)
        fail(errno);
    if (const int error = linkFinished(m_target))
        fail(error);
    // The file has its name: the temporary one, where there is one, goes.
    closeAndRemoveTemporary();
    FileSave::syncFolder(m_folder);
}

void RenameSave::removeLeftovers()
{
    // A save killed between naming its temporary file and the rename leaves the file
    // behind, as one does where the file system has no unnamed files. Only our names,
    // only regular files of this user, and never those of a save still running.
    const QByteArray targetName = m_target.mid(m_target.lastIndexOf('/') + 1);
    DIR* listing = ::opendir(m_folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = temporaryOwner(entry->d_name, targetName);
        if (owner <= 0 || WritingProcess::isThis(owner) || !WritingProcess::hasEnded(owner))
            continue;
        const QByteArray path = m_folder + '/' + entry->d_name;
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            SaveCalls::inUse.unlink(path.constData());
    }
    ::closedir(listing);
}
