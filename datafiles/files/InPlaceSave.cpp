// SPDX-License-Identifier: MIT
#include "InPlaceSave.h"

#include "DataMessages.h"
#include "FileErrorCause.h"
#include "FolderPath.h"
#include "OldBytesKeeper.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "SaveCalls.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

std::unique_ptr<InPlaceSave> InPlaceSave::open(const QString& fileName, const QByteArray& target,
                                               const QByteArray& folder,
                                               const OldBytesKeeper& keeper)
{
    // O_NONBLOCK keeps the open from waiting if something other than a regular file has the name;
    // the check below rejects it then.
    const int descriptor =
        SaveCalls::inUse.open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
    // Nothing here lets FileSave fall back to refusing the save, with errno from the failed open.
    if (descriptor < 0)
        return nullptr;
    if (!RegularFile::isRegular(descriptor)) {
        ::close(descriptor);
        throw RuntimeError::notRegularFile(fileName, RegularFile::folderOf(fileName));
    }
    // The constructor is private, so the object is made with new rather than make_unique.
    return std::unique_ptr<InPlaceSave>(new InPlaceSave(fileName, descriptor, folder, keeper));
}

InPlaceSave::InPlaceSave(const QString& fileName, int descriptor, const QByteArray& folder,
                         const OldBytesKeeper& keeper)
    : SaveStrategy(fileName)
    , m_descriptor(descriptor)
    , m_folder(folder)
    , m_keeper(keeper)
{}

InPlaceSave::~InPlaceSave()
{
    ::close(m_descriptor);
}

void InPlaceSave::write(const char* data, qsizetype size)
{
    throwIfFailed();
    // The file is not touched before commit. Every byte is held in memory until then.
    m_newBytes.append(data, size);
}

void InPlaceSave::commit()
{
    throwIfFailed();
    const QByteArray old = readOldBytes();
    // Room is checked only for growth. For example, old 100 bytes and new 4196 need 4096 free
    // bytes, counted as f_bavail times f_frsize. A failed fstatvfs skips the check.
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
        copy = m_keeper.keep(FolderPath(m_folder), name, old);
    } catch (const RuntimeError& error) {
        // The failure is recorded before the throw, and nothing is written to the file.
        m_error = EIO;
        throw RuntimeError(RuntimeError::Kind::DeviceError,
                           DataMessages::oldBytesNotKept(name, error.message()));
    }
    // The new content is written only once the old bytes are kept.
    const int error = replaceContent(m_newBytes);
    if (error == 0) {
        m_keeper.release(copy);
        return;
    }
    m_error = error;
    RuntimeError failure = RuntimeError::deviceError(m_fileName, FileErrorCause::of(error));
    // After a failed write the old bytes are written back. If that works, the copy goes and the
    // first error is thrown; if not, the copy stays and its path goes into the message.
    if (replaceContent(old) == 0) {
        m_keeper.release(copy);
        throw failure;
    }
    throw RuntimeError(RuntimeError::Kind::DeviceError,
                       DataMessages::oldBytesNotRestored(failure.message(), copy));
}

QByteArray InPlaceSave::readOldBytes()
{
    QByteArray bytes;
    char chunk[64 * 1024];
    for (off_t offset = 0;;) {
        // pread reads from offset 0 whatever the descriptor's position. On EINTR the same offset
        // is read again.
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

int InPlaceSave::replaceContent(const QByteArray& bytes)
{
    if (const int error = writeAll(m_descriptor, bytes.constData(), bytes.size(), 0))
        return error;
    // ftruncate removes the old tail when the new bytes are shorter: old 10 bytes and new 4 would
    // otherwise leave 6 old ones. fsync puts the content on disk before the copy is released.
    if (SaveCalls::inUse.ftruncate(m_descriptor, bytes.size()) != 0 ||
        SaveCalls::inUse.fsync(m_descriptor) != 0)
        return errno;
    return 0;
}
