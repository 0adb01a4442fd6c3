// SPDX-License-Identifier: MIT
#include "SaveStrategy.h"

#include "FileErrorCause.h"
#include "RuntimeError.h"
#include "SaveCalls.h"

#include <cerrno>

// Shares one failure state among save strategies: writeAll pushes bytes through the calls in use,
// fail records the error number and throws DeviceError, and throwIfFailed rethrows that same error
// on each later step.
SaveStrategy::SaveStrategy(const QString& fileName)
    : m_fileName(fileName)
{}

int SaveStrategy::writeAll(int descriptor, const char* data, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t written =
            offset < 0 ? SaveCalls::inUse.write(descriptor, data, size_t(size))
                       : SaveCalls::inUse.pwrite(descriptor, data, size_t(size), offset);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 makes no progress; it is reported as ENOSPC so the loop cannot
        // spin for ever.
        if (written <= 0)
            return written == 0 ? ENOSPC : errno;
        data += written;
        size -= written;
        if (offset >= 0)
            offset += written;
    }
    return 0;
}

void SaveStrategy::throwIfFailed()
{
    if (m_error != 0)
        fail(m_error);
}

void SaveStrategy::fail(int error)
{
    m_error = error;
    throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(error));
}
