// SPDX-License-Identifier: MIT
#include "SaveCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

int openFile(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

// Constant: both tables are filled before any code runs.
constexpr SaveCalls systemCalls{openFile, ::write,  ::pwrite, ::ftruncate, ::fsync,       ::linkat,
                                ::rename, ::unlink, ::mkdir,  ::fsetxattr, ::fremovexattr};

} // namespace

const SaveCalls SaveCalls::system = systemCalls;
SaveCalls SaveCalls::inUse = systemCalls;
