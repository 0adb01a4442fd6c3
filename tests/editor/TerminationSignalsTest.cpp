// SPDX-License-Identifier: MIT
#include "TerminationSignals.h"
#include "AddressSpaceLimit.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

class TerminationSignalsTest : public ::testing::Test {
protected:
    // Each test starts from the signals' default actions, whatever the suite was started
    // with (nohup ignores SIGHUP), and puts back what it found.
    void SetUp() override
    {
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        for (std::size_t i = 0; i < TerminationSignals::handled.size(); ++i)
            ASSERT_EQ(sigaction(TerminationSignals::handled[i], &defaultAction, &m_found[i]), 0);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < TerminationSignals::handled.size(); ++i)
            sigaction(TerminationSignals::handled[i], &m_found[i], nullptr);
    }

    // One saved action per entry of TerminationSignals::handled, indexed in step with it, so
    // handled may hold no more than three signals.
    std::array<struct sigaction, 3> m_found{};
    int m_argc = 1;
    char m_name[16] = "session_test";
    char* m_argv[2] = {m_name, nullptr};
    // Members initialise in declaration order, so m_argc and m_argv are ready before the
    // application is built from them, and they live as long as it does.
    QCoreApplication m_app{m_argc, m_argv};
};

void (*currentHandler(int signalNumber))(int)
{
    struct sigaction action {};
    // A null new action makes sigaction only report the current one, so reading the handler leaves
    // it unchanged.
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

TEST_F(TerminationSignalsTest, EachSignalArrivesInTheEventLoopInOrder)
{
    for (int signalNumber : TerminationSignals::handled) {
        TerminationSignals caught;
        QSignalSpy spy(&caught, &TerminationSignals::received);
        ASSERT_TRUE(spy.isValid());
        // The second raise makes two signals pending at once. When the signal under test is
        // SIGTERM itself, both entries in the spy are SIGTERM.
        std::raise(signalNumber);
        std::raise(SIGTERM);
        // Nothing happens inside the handler: the signal waits for the event loop.
        EXPECT_EQ(spy.count(), 0) << signalNumber;
        // The two emissions are expected to arrive together, so the count is already 2 when the
        // wait returns.
        EXPECT_TRUE(spy.wait(2000)) << signalNumber;
        ASSERT_EQ(spy.count(), 2) << signalNumber;
        EXPECT_EQ(spy[0][0].toInt(), signalNumber);
        EXPECT_EQ(spy[1][0].toInt(), SIGTERM);
    }
    // Each object was destroyed at the end of its iteration, and that must restore every default
    // action.
    for (int signalNumber : TerminationSignals::handled)
        EXPECT_EQ(currentHandler(signalNumber), SIG_DFL) << signalNumber;
}

TEST_F(TerminationSignalsTest, ASignalIgnoredAtStartStaysIgnored)
{
    // SIGHUP is ignored before construction, as under nohup, so the constructor must leave it
    // ignored while still catching SIGTERM.
    std::signal(SIGHUP, SIG_IGN);
    {
        TerminationSignals caught;
        QSignalSpy spy(&caught, &TerminationSignals::received);
        EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
        EXPECT_NE(currentHandler(SIGTERM), SIG_DFL);
        // An ignored signal is discarded, so only SIGINT reaches the spy.
        std::raise(SIGHUP);
        std::raise(SIGINT);
        EXPECT_TRUE(spy.wait(2000));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][0].toInt(), SIGINT);
    }
    EXPECT_EQ(currentHandler(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, SIG_DFL);
}

TEST_F(TerminationSignalsTest, WithoutAPipeTheSignalsKeepTheirDefaultAction)
{
#ifdef ZEVODU_SANITIZED
    // With no file descriptor left, the sanitizers' own checks fail and report.
    GTEST_SKIP() << "the sanitizers need file descriptors of their own";
#endif
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    // A soft limit of 0 makes every new descriptor fail, so no pipe can be opened.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    {
        TerminationSignals caught;
        // The limit is restored at once so that the checks and the destructor have descriptors
        // again.
        setrlimit(RLIMIT_NOFILE, &saved);
        for (int signalNumber : TerminationSignals::handled)
            EXPECT_EQ(currentHandler(signalNumber), SIG_DFL) << signalNumber;
    }
    for (int signalNumber : TerminationSignals::handled)
        EXPECT_EQ(currentHandler(signalNumber), SIG_DFL) << signalNumber;
}

} // namespace
