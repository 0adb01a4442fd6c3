// SPDX-License-Identifier: MIT
#include "FileSave.h"

#include "FileErrorCause.h"
#include "FolderPath.h"
#include "InPlaceSave.h"
#include "RegularFile.h"
#include "RenameSave.h"
#include "RuntimeError.h"
#include "SaveCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a link names is the one replaced; the link stays. A new file is named by its
// folder's real path, so that the save lands where it was opened, whatever directory
// is current when it is committed.
QByteArray absoluteTarget(const QByteArray& name, bool exists)
{
    if (exists)
        return FolderPath::real(name);
    const std::optional<QByteArray> folder = FolderPath::resolved(FolderPath::partOf(name));
    if (!folder)
        return name;
    const QByteArray base = name.mid(name.lastIndexOf('/') + 1);
    return *folder + (*folder == "/" ? "" : "/") + base;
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
    m_folder = FolderPath::real(FolderPath::partOf(name));
    open(exists, status);
}

FileSave::~FileSave() = default;

void FileSave::open(bool exists, const struct stat& status)
{
    auto rename = std::make_unique<RenameSave>(m_fileName, m_target, m_creation);
    if (!rename->openTemporary(exists)) {
        const QString cause = rename->removalsRefused() ? FileErrorCause::removalsRefused()
                                                        : FileErrorCause::of(errno);
        if (m_creation == Creation::NewOnly || !openInPlace())
            throw RuntimeError::accessDenied(m_fileName, RegularFile::folderOf(m_fileName), cause);
        return;
    }
    // A new file has the mode the system gives new files of this process. A replacement
    // that cannot take the file's group would lock its group out, and one that cannot
    // take its access control list would open it to whom the list shuts out: write in
    // place then, where that is allowed. The mode comes last, as setting the list sets
    // the mode's permission bits from it.
    if (exists) {
        if (!rename->keepOwnerAndGroup(status.st_uid, status.st_gid) && openInPlace())
            return;
        if (!rename->keepAttributes(m_target)) {
            if (openInPlace())
                return;
            throw RuntimeError::accessDenied(m_fileName, RegularFile::folderOf(m_fileName),
                                             FileErrorCause::attributesNotKept());
        }
        rename->keepMode(status.st_mode);
    }
    m_strategy = std::move(rename);
}

bool FileSave::openInPlace()
{
    // Nowhere to keep the old bytes: a write cut short would lose them.
    if (!m_keeper)
        return false;
    m_strategy = InPlaceSave::open(m_fileName, m_target, m_folder, *m_keeper);
    return m_strategy != nullptr;
}

void FileSave::write(const char* data, qsizetype size)
{
    m_strategy->write(data, size);
}

void FileSave::commit()
{
    m_strategy->commit();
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
