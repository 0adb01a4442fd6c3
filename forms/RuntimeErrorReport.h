// SPDX-License-Identifier: MIT
#pragma once

#include "RuntimeError.h"

#include <QString>
#include <functional>

// The one place an error that nothing handled goes to. The programs install a handler
// that shows it in a message box before the program ends; tests install one that
// records it. Without a handler the report goes to standard error and the program ends.
// A report never fails for want of memory: when the handler or the message cannot be
// built, a fixed line goes to standard error and the program ends with status 1.
class RuntimeErrorReport {
public:
    using Handler = std::function<void(const QString& message)>;
    // What the program does and says last: its text goes after the message, on a line
    // of its own, to the handler and to standard error; empty adds nothing.
    using LastWords = std::function<QString()>;

    // Returns the handler it replaces.
    static Handler setHandler(Handler handler);
    // Called once by each report, before the handler and with the room kept back for
    // it; last words that throw add nothing. Returns the ones they replace.
    static LastWords setLastWords(LastWords lastWords);
    static void report(const QString& message) noexcept;
    // Writes the report to standard error and ends the program with status 1.
    [[noreturn]] static void printAndExit(const QString& message) noexcept;
    // A line for the user on standard error, after the program's name, where there is
    // no window to show it in; false when even that could not be written.
    static bool print(const QString& text) noexcept;

    // The message that names the exception being handled; called only inside a catch
    // block. Throws std::bad_alloc when even that cannot be built.
    static QString currentExceptionMessage();

    // Runs one event procedure; any exception escaping it is reported. False if one did.
    template <class Procedure> static bool guard(Procedure&& procedure)
    {
        try {
            procedure();
            return true;
        } catch (...) {
            reportCurrentException();
        }
        return false;
    }

private:
    // Reports the exception being handled; called only inside a catch block.
    static void reportCurrentException() noexcept;
    // The last resort: a fixed line written without taking memory, then the end.
    [[noreturn]] static void printFixedLineAndExit() noexcept;
};
