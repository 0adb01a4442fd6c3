// SPDX-License-Identifier: MIT
#include "RuntimeErrorReport.h"
#include "AddressSpaceLimit.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Reports in these tests go into m_messages instead of a box. The handler and the last words are
// set through static calls, so TearDown clears both before the next test runs.
class RuntimeErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RuntimeErrorReport::setHandler([this](const QString& message) { m_messages << message; });
    }
    void TearDown() override
    {
        RuntimeErrorReport::setHandler(nullptr);
        RuntimeErrorReport::setLastWords(nullptr);
    }

    QStringList m_messages;
};

// guard returns true when the callable ends normally and false for anything thrown. Each throw
// adds one message, in order: a RuntimeError gives its own text, bad_alloc gives Brak pamięci.,
// runtime_error gives its what(), and anything else gives a fixed text.
TEST_F(RuntimeErrorReportTest, GuardReportsWhateverEscapes)
{
    EXPECT_TRUE(RuntimeErrorReport::guard([] {}));
    EXPECT_FALSE(RuntimeErrorReport::guard([] {
        throw RuntimeError(RuntimeError::Kind::Overflow, QStringLiteral("Przepełnienie."));
    }));
    EXPECT_FALSE(RuntimeErrorReport::guard([] { throw std::bad_alloc(); }));
    EXPECT_FALSE(RuntimeErrorReport::guard([] { throw std::runtime_error("coś"); }));
    EXPECT_FALSE(RuntimeErrorReport::guard([] { throw 42; }));
    EXPECT_EQ(m_messages, QStringList({"Przepełnienie.", "Brak pamięci.", "coś",
                                       "Nieoczekiwany błąd programu."}));
}

// The last words of a program, said once for each report, follow its message.
TEST_F(RuntimeErrorReportTest, LastWordsFollowTheMessageOnALineOfTheirOwn)
{
    struct Row {
        const char* name;
        RuntimeErrorReport::LastWords lastWords;
        QString said;
    };
    // calls counts how often the last words run, to prove they run exactly once for each report
    // and never when none are set.
    int calls = 0;
    const Row rows[] = {
        {"words",
         [&calls] {
             ++calls;
             return QStringLiteral("Listę zachowano w pliku „x”.");
         },
         "Przepełnienie.\nListę zachowano w pliku „x”."},
        {"none to say",
         [&calls] {
             ++calls;
             return QString();
         },
         "Przepełnienie."},
        {"throwing",
         [&calls]() -> QString {
             ++calls;
             throw std::bad_alloc();
         },
         "Przepełnienie."},
        {"none set", nullptr, "Przepełnienie."},
    };
    for (const Row& row : rows) {
        m_messages.clear();
        calls = 0;
        RuntimeErrorReport::setLastWords(row.lastWords);
        RuntimeErrorReport::guard([] {
            throw RuntimeError(RuntimeError::Kind::Overflow, QStringLiteral("Przepełnienie."));
        });
        EXPECT_EQ(m_messages, QStringList{row.said}) << row.name;
        // row.lastWords converts to false only in the row with none set, where zero calls are
        // expected.
        EXPECT_EQ(calls, row.lastWords ? 1 : 0) << row.name;
    }
}

// The message box of the programs needs memory; when building it fails, the report
// still reaches standard error and the program ends with status 1.
TEST(RuntimeErrorReportDeathTest, HandlerThatRunsOutOfMemoryStillEndsWithTheReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both the guarded code and the handler throw bad_alloc. The _Exit(0) after the call is never
    // reached, so status 1 must come from the report itself. The dots are escaped because the
    // expectation is a regular expression.
    EXPECT_EXIT(
        {
            RuntimeErrorReport::setHandler([](const QString&) { throw std::bad_alloc(); });
            RuntimeErrorReport::guard([] { throw std::bad_alloc(); });
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "Błąd wykonania: Brak pamięci\\.");
    EXPECT_EXIT(
        {
            RuntimeErrorReport::setHandler([](const QString&) { throw std::bad_alloc(); });
            RuntimeErrorReport::report(QStringLiteral("Nie znaleziono pliku „zevodu.dat”."));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "Błąd wykonania: Nie znaleziono pliku „zevodu.dat”\\.");
}

// Where the box cannot be shown, standard error still carries the last words.
TEST(RuntimeErrorReportDeathTest, LastWordsReachStandardErrorWhenTheHandlerFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Even though the handler fails, the last words are written on their own line after the report
    // on standard error.
    EXPECT_EXIT(
        {
            RuntimeErrorReport::setHandler([](const QString&) { throw std::bad_alloc(); });
            RuntimeErrorReport::setLastWords(
                [] { return QStringLiteral("Listę zachowano w pliku „x”."); });
            RuntimeErrorReport::guard([] { throw std::bad_alloc(); });
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "Błąd wykonania: Brak pamięci\\.\nListę zachowano w pliku „x”\\.");
}

// With no memory left even for the line on standard error, a fixed line goes there.
TEST(RuntimeErrorReportDeathTest, WithoutMemoryAFixedLineIsWritten)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The 100 Mi-character message is built before the limit. After it, writing the message out
    // fails, so the pattern allows no x anywhere and only the fixed line ends the output.
    EXPECT_EXIT(
        {
            const QString huge(100 * 1024 * 1024, u'x');
            limitAddressSpaceToMore(50 * 1024 * 1024);
            RuntimeErrorReport::report(huge);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "^[^x]*: Błąd wykonania: Brak pamięci\\.\n$");
#endif
}

// The handler gets room the failed step could not have: what was kept back for it.
TEST(RuntimeErrorReportDeathTest, HandlerGetsMemoryKeptBackForIt)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler asks for 32 MiB while the limit grants only 8 MiB more, so it can succeed only
    // with room that guard kept back. Printing shown and exiting with 0 proves it ran; exit status
    // 3 would mean guard returned instead.
    EXPECT_EXIT(
        {
            RuntimeErrorReport::setHandler([](const QString&) {
                // Storing the block in a static volatile pointer and writing its first byte keeps
                // the allocation from being optimised away.
                static char* volatile box = nullptr;
                box = new char[32 * 1024 * 1024];
                box[0] = 1;
                std::fputs("shown\n", stderr);
                std::_Exit(0);
            });
            limitAddressSpaceToMore(8 * 1024 * 1024);
            RuntimeErrorReport::guard([] { throw std::bad_alloc(); });
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "shown");
#endif
}

} // namespace
