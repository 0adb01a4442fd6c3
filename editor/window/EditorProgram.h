// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"

// The editor as a program: its window, and every way out of it where nobody can be
// asked (the termination signals, the session's end, the display gone), put together
// and run until the program ends.
class EditorProgram {
public:
    // Runs the editor on the tip file of that program folder in the running
    // application's event loop; returns the program's exit status.
    static int run(const FolderPath& programFolder);
};
