#pragma once

#include "RuntimeError.h"

#include <QString>
#include <exception>
#include <functional>
#include <new>

// The one place an error that nothing handled goes to. The programs install a handler
// that shows it in a message box before the program ends; tests install one that
// records it. Without a handler the report goes to standard error and the program ends.
class RunTimeErrorReport {
public:
    using Handler = std::function<void(const QString& message)>;

    // Returns the handler it replaces.
    static Handler setHandler(Handler handler);
    static void report(const QString& message);
    // Writes the report to standard error and ends the program with status 1.
    [[noreturn]] static void printAndExit(const QString& message);

    // Runs one event procedure; an error escaping it is reported. False if one did.
    template <class Procedure> static bool guard(Procedure&& procedure)
    {
        try {
            procedure();
            return true;
        } catch (const RuntimeError& error) {
            report(error.message());
        } catch (const std::bad_alloc&) {
            report(QStringLiteral("Brak pamięci."));
        } catch (const std::exception& error) {
            report(QString::fromLocal8Bit(error.what()));
        }
        return false;
    }
};
