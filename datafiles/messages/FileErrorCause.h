// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The cause of a failed file operation in Polish words, from the system's error number,
// to end a message with. Never English and never an unknown error: a number the
// table does not know is named by its number.
class FileErrorCause {
public:
    static QString of(int error);
    // The cause for a name that is not a regular file (a folder, a pipe, a device).
    static QString notRegularFile();
    // The causes for a file guarded against writing: by the user's own word, or by a
    // symbolic link another user made.
    static QString protectedFile();
    static QString foreignLink();
};
