// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <signal.h>
#include <sys/types.h>

// The process that a file of ours is named after while it writes it: once that process
// has ended, the file is left over.
class WritingProcess {
public:
    // True when no process of that number runs any more; one the user may not signal
    // still runs.
    static bool hasEnded(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }
};
