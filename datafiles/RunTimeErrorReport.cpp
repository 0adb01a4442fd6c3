/*
 * Keeps a single process-wide handler in a function-local static and sends each report to it; with
 * none set, the message goes to standard error with the application's name, and the program exits
 * with a failure status.
 */
#include "RunTimeErrorReport.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
RunTimeErrorReport::Handler& currentHandler()
{
    static RunTimeErrorReport::Handler handler;
    return handler;
}
} // namespace

RunTimeErrorReport::Handler RunTimeErrorReport::setHandler(Handler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

void RunTimeErrorReport::report(const QString& message)
{
    if (currentHandler())
        currentHandler()(message);
    else
        printAndExit(message);
}

void RunTimeErrorReport::printAndExit(const QString& message)
{
    const QString line = QStringLiteral("%1: Błąd wykonania: %2\n")
                             .arg(QCoreApplication::applicationName(), message);
    // The line goes out in the local 8-bit encoding before exit ends the process.
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::exit(EXIT_FAILURE);
}
