// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

// The system calls through which saves change files, their attributes and folders, or
// wait for the disk. Saves make them through the table in use, which tests replace to
// see the calls in their order, to fail one, or to end the process at one.
struct SaveCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int descriptor, const void* data, size_t size);
    ssize_t (*pwrite)(int descriptor, const void* data, size_t size, off_t offset);
    int (*ftruncate)(int descriptor, off_t size);
    int (*fsync)(int descriptor);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);
    int (*fsetxattr)(int descriptor, const char* name, const void* value, size_t size, int flags);
    int (*fremovexattr)(int descriptor, const char* name);

    // The system's own calls.
    static const SaveCalls system;
    // The calls saves make: the system's, unless a test has put in its own.
    static SaveCalls inUse;
};
