// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

class ProgramFolder;

// The state of the show-at-start box kept in "zevodu.ini" in the program folder:
// 0 not ticked, 1 ticked, 2 greyed.
class ShowAtStartSetting {
public:
    struct Stored {
        int state;
        // The file holds exactly the record store(state) writes, so storing the
        // state again would change nothing.
        bool asStoreWritesIt;
    };

    // The stored state, or nothing when the file is missing, unreadable, empty or
    // holds anything but 0, 1 or 2: a bad setting must not stop the viewer. Reads
    // only the first few bytes of the file.
    // Throws RuntimeError: NotRegularFile, for the viewer to warn about (a pipe or a
    // device in its place is never read nor replaced).
    static std::optional<Stored> read(const ProgramFolder& folder);
    // Replaces the file with one integer record. Throws RuntimeError when it cannot,
    // NotRegularFile when the name is anything but a regular file, AccessDenied when
    // the file is write-protected or another user's link (RegularFile::WriteGuard).
    static void store(const ProgramFolder& folder, int state);
};
