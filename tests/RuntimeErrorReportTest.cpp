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

// Every report goes into m_messages in order, so a test can check the text that each failure
// produced.
class RuntimeErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures this, and TearDown sets it back to nullptr, so no later test is
        // left with a lambda that points into a destroyed fixture.
        RuntimeErrorReport::setHandler([this](const QString& message) { m_messages << message; });
    }
    void TearDown() override { RuntimeErrorReport::setHandler(nullptr); }

    QStringList m_messages;
};

// guard returns true when the callable finishes and false when anything escapes it. Each escape
// adds one message: a RuntimeError gives its own text and std::runtime_error gives what().
// std::bad_alloc gives a fixed text, and a throw of something that is not an exception, such as
// 42, gives a generic one.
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

// The message box of the programs needs memory; when building it fails, the report
// still reaches standard error and the program ends with status 1.
TEST(RuntimeErrorReportDeathTest, HandlerThatRunsOutOfMemoryStillEndsWithTheReport)
{
    // The threadsafe style re-runs the test binary for the death test instead of running the child
    // from a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler throwing bad_alloc must not escape the report. If the report returned,
    // std::_Exit(0) would end the child with status 0 and fail the expected status 1. The path
    // through guard and a direct call to report are checked separately.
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

// With no memory left even for the line on standard error, a fixed line goes there.
TEST(RuntimeErrorReportDeathTest, WithoutMemoryAFixedLineIsWritten)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The 100 Mi-character string is built before the address space is limited. Turning it into
    // the line for standard error then cannot get memory. The pattern allows one line and no 'x'
    // anywhere, so none of the message's own text may appear.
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
    // The handler allocates and touches 32 MiB after the limit is in place. Printing "shown" and
    // exiting with 0 proves it got memory kept back earlier. Exit status 3 would mean guard
    // returned without the handler ever ending the process.
    EXPECT_EXIT(
        {
            RuntimeErrorReport::setHandler([](const QString&) {
                // A static volatile pointer and the write to box[0] keep the allocation from being
                // optimised away, so the memory is really claimed.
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
