/*
 * Checks that SIGTERM, SIGINT and SIGHUP raised in the process reach exitRequested on the main
 * thread in the order raised. It also checks that the watchdog ends a process stuck after a signal
 * with code 128 plus the first signal number. Once the SignalExit has been destroyed, the watchdog
 * must stay silent.
 */
#include "platform/shell/SignalExit.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using platform::shell::SignalExit;
using namespace std::chrono_literals;

namespace {

// The main thread stuck where no event is processed.
[[noreturn]] void BlockMainThread(int seconds, int exitCode)
{
    ::sleep(unsigned(seconds));
    // std::_Exit skips destructors and atexit handlers, so the child reports exactly exitCode
    // unless the watchdog ended it first.
    std::_Exit(exitCode);
}

TEST(SignalExit, EachSignalBecomesARequestOnTheMainThread)
{
    SignalExit signalExit;
    ASSERT_TRUE(signalExit.Install());
    QList<int> requests;
    // The slot only appends, and requests arrive through the event loop, so nothing is recorded
    // until processEvents runs below.
    QObject::connect(&signalExit, &SignalExit::exitRequested, [&](int signalNumber) { requests.append(signalNumber); });
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::raise(signalNumber);
    QElapsedTimer timer;
    timer.start();
    // Polls in 20 ms slices and stops as soon as all three requests arrived, or after 2 s.
    while (requests.size() < 3 && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(requests, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST(SignalExit, WatchdogEndsAProcessWhoseMainThreadIsBlocked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The watchdog fires after 300 ms for the first signal: exit code 128 + 1 = 129, and the
    // callback prints that number to stderr.
    EXPECT_EXIT(
        {
            SignalExit signalExit;
            signalExit.SetWatchdog(300ms,
                                   [](int signalNumber) { std::fprintf(stderr, "watchdog %d\n", signalNumber); });
            signalExit.Install();
            ::raise(SIGHUP);
            ::raise(SIGTERM); // only the first signal counts
            BlockMainThread(10, 0);
        },
        testing::ExitedWithCode(128 + SIGHUP), "watchdog 1\n");
}

TEST(SignalExit, WatchdogStandsDownOnceTheExitHasFinished)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner scope destroys the SignalExit after the raise, and the child then blocks 1 s,
    // longer than 300 ms. It must exit with 7 and an empty stderr.
    EXPECT_EXIT(
        {
            {
                SignalExit signalExit;
                signalExit.SetWatchdog(300ms, [](int) { std::fprintf(stderr, "watchdog\n"); });
                signalExit.Install();
                ::raise(SIGTERM);
            }
            BlockMainThread(1, 7);
        },
        testing::ExitedWithCode(7), "^$");
}

} // namespace
