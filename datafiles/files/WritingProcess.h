// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <cerrno>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

// The process that a file of ours is named after while it writes it: once that process
// has ended, the file is left over.
class WritingProcess {
public:
    // True when no process of that number runs any more; one the user may not signal
    // still runs.
    static bool hasEnded(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }
    // This process's number, as the names of the files it writes carry it.
    static QByteArray ownNumber() { return QByteArray::number(::getpid()); }
    // True for this very process.
    static bool isThis(pid_t process) { return process == ::getpid(); }
    // The number that 1 to 9 digits of a name give; -1 for anything else.
    static pid_t number(const QByteArray& digits)
    {
        if (digits.isEmpty() || digits.size() > 9)
            return -1;
        for (const char digit : digits) {
            if (digit < '0' || digit > '9')
                return -1;
        }
        return static_cast<pid_t>(digits.toInt());
    }
};
