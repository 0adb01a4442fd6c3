// SPDX-License-Identifier: MIT
#include "InodeFlags.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

bool InodeFlags::immutableOrAppendOnly(int descriptor)
{
    int flags = 0;
    // A failing ioctl, as on a file system without these flags, counts as neither flag being set.
    return ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}
