// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"

#include <chrono>

// An advisory lock on a folder, held while the object lives, so that two of our
// programs that take it around a check of a file in the folder and the file's
// replacement cannot interleave there. It locks the folder itself, which needs no new
// file where the folder refuses them. One process takes it once at a time: a second
// lock of the same folder waits for the first like another process's would. Where the
// folder cannot be opened or its file system has no locks, nothing is held and the
// work goes on without it.
class FolderLock {
public:
    // How long a lock that another process holds is waited for.
    static constexpr std::chrono::milliseconds longestWait{5000};

    // Throws RuntimeError (DeviceError) when the lock is still held by another after the
    // wait.
    explicit FolderLock(const FolderPath& folder, std::chrono::milliseconds wait = longestWait);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock& operator=(FolderLock&&) = delete;

private:
    int m_descriptor = -1;
};
