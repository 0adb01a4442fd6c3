// SPDX-License-Identifier: MIT
#include "RuntimeErrorReport.h"

#include "DataMessages.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <unistd.h>
#include <utility>

namespace {

// Plain bytes: the last line out is written without allocating.
constexpr char errorLead[] = "Błąd wykonania: ";

// Made on first use, so a report made during another file's static set-up still finds an empty
// handler.
RuntimeErrorReport::Handler& currentHandler()
{
    static RuntimeErrorReport::Handler handler;
    return handler;
}

void writeAll(const char* text)
{
    // write may take fewer bytes than asked, so the rest is written again; an interrupted call is
    // retried, and any other failure gives up, since nothing is left to report it.
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0 && errno != EINTR)
            return;
        if (written > 0) {
            text += written;
            left -= static_cast<size_t>(written);
        }
    }
}

// Address space kept back for the handler: a message box loads fonts and more, in
// libraries that crash rather than fail when memory is out. Never touched, so it
// takes no memory, only room to map it.
constexpr std::size_t reserveSize = 64 * 1024 * 1024;

std::unique_ptr<char[]>& reserve()
{
    static std::unique_ptr<char[]> bytes;
    return bytes;
}

RuntimeErrorReport::LastWords& currentLastWords()
{
    static RuntimeErrorReport::LastWords lastWords;
    return lastWords;
}

// For message "x" and last words "y" the result is "x\ny"; words that are empty or throw leave the
// message as it was.
QString withLastWords(const QString& message)
{
    if (!currentLastWords())
        return message;
    QString words;
    try {
        words = currentLastWords()();
    } catch (...) {
        return message;
    }
    return words.isEmpty() ? message : message + u'\n' + words;
}

} // namespace

RuntimeErrorReport::Handler RuntimeErrorReport::setHandler(Handler handler)
{
    // The room is kept back only once a handler exists; without memory for it the pointer stays
    // empty and the report goes on without it.
    if (handler && !reserve())
        reserve().reset(new (std::nothrow) char[reserveSize]);
    return std::exchange(currentHandler(), std::move(handler));
}

RuntimeErrorReport::LastWords RuntimeErrorReport::setLastWords(LastWords lastWords)
{
    return std::exchange(currentLastWords(), std::move(lastWords));
}

void RuntimeErrorReport::report(const QString& message) noexcept
{
    // Set before anything that can throw, so the catch below still has the message to print.
    QString said = message;
    try {
        // Frees the room first, so that the last words and the handler can allocate in it.
        reserve().reset();
        said = withLastWords(message);
        if (!currentHandler())
            printAndExit(said);
        currentHandler()(said);
        // A handler that returns, as a test's does, leaves the program running; the room is kept
        // back for the next report.
        reserve().reset(new (std::nothrow) char[reserveSize]);
    } catch (...) {
        // The handler could not show it (a message box needs memory): say it plainly.
        printAndExit(said);
    }
}

bool RuntimeErrorReport::print(const QString& text) noexcept
{
    try {
        const QString line =
            QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), text);
        // toLocal8Bit and the formatting allocate; a throw from either gives false rather than
        // escaping.
        std::fputs(line.toLocal8Bit().constData(), stderr);
        return true;
    } catch (...) {
        return false;
    }
}

void RuntimeErrorReport::printAndExit(const QString& message) noexcept
{
    bool printed = false;
    try {
        // Joining the lead and the message allocates before print is reached, so it can throw
        // here.
        printed = print(QString::fromUtf8(errorLead) + message);
    } catch (...) {
    }
    if (!printed)
        printFixedLineAndExit();
    // std::exit flushes stderr, so the line written by fputs gets out.
    std::exit(EXIT_FAILURE);
}

QString RuntimeErrorReport::currentExceptionMessage()
{
    try {
        throw;
    } catch (const RuntimeError& error) {
        return error.message();
    } catch (const std::bad_alloc&) {
        return QString::fromUtf8(DataMessages::outOfMemory);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Nieoczekiwany błąd programu.");
    }
}

void RuntimeErrorReport::reportCurrentException() noexcept
{
    QString message;
    try {
        message = currentExceptionMessage();
    } catch (...) {
        // Without memory even for the message, only the line built from fixed bytes can go out.
        printFixedLineAndExit();
    }
    report(message);
}

void RuntimeErrorReport::printFixedLineAndExit() noexcept
{
    // Written without allocating: program_invocation_short_name is a string the C library already
    // holds.
    writeAll(program_invocation_short_name);
    writeAll(": ");
    writeAll(errorLead);
    writeAll(DataMessages::outOfMemory);
    writeAll("\n");
    std::_Exit(EXIT_FAILURE);
}
