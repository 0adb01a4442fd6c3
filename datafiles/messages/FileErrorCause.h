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
    // The cause for a file whose replacement cannot take its extended attributes (its
    // access control list among them), nor can it be written in place.
    static QString attributesNotKept();
    // The cause for a file in a folder where nothing can be removed or replaced (an
    // append-only folder), which cannot be written in place either.
    static QString removalsRefused();
};
