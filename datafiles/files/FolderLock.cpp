// SPDX-License-Identifier: MIT
#include "FolderLock.h"

#include "DataMessages.h"
#include "RuntimeError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

RuntimeError busy(const FolderPath& folder, std::chrono::milliseconds wait)
{
    return RuntimeError(
        RuntimeError::Kind::DeviceError,
        DataMessages::folderBusy(folder.displayName(),
                                 std::chrono::ceil<std::chrono::seconds>(wait).count()));
}

} // namespace

FolderLock::FolderLock(const FolderPath& folder, std::chrono::milliseconds wait)
{
    // Where the folder cannot be opened, m_descriptor stays -1, and the destructor has nothing to
    // close.
    const int descriptor = ::open(folder.bytes().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB keeps the call from blocking, so the wait is measured against the deadline. Each
        // FolderLock opens its own descriptor, so a second lock in the same process conflicts with
        // the first.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_descriptor = descriptor;
            return;
        }
        if (errno == EINTR)
            continue;
        // Any other refusal: this file system has no locks to give.
        const bool heldByAnother = errno == EWOULDBLOCK;
        if (!heldByAnother || std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            if (!heldByAnother)
                return;
            // busy() rounds the wait up to whole seconds: 5000 ms shows as 5, and 1500 ms as 2.
            throw busy(folder, wait);
        }
        // At a 10 ms step, the default 5000 ms wait allows about 500 tries.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_descriptor(other.m_descriptor)
{
    // The moved-from lock gives up the descriptor, so only one destructor closes it.
    other.m_descriptor = -1;
}

FolderLock::~FolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}
