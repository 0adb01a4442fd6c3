// SPDX-License-Identifier: MIT
#pragma once

// The attributes some file systems keep beside a file's mode (chattr): an immutable file
// or folder can be neither changed nor removed; an append-only file only grows, and
// nothing in an append-only folder can be removed or replaced.
class InodeFlags {
public:
    // Whether the open file or folder is immutable or append-only. Not every file system
    // keeps these attributes; where it does not, neither is set.
    static bool immutableOrAppendOnly(int descriptor);
};
