/*
 * Tests the command-line parsing that turns switches into callbacks, the countdown that paces a
 * delayed start, and the relaunch helper. parse connects the two callbacks of a CCommandLineInfoQN
 * to vectors, so each test reads every call in order. The countdown is stepped by hand with no
 * real sleeping, and the relaunch test starts a shell script that writes its arguments to a file.
 */
#include "app/core/CCommandLineInfoQN.h"
#include "app/core/DelayCountdown.h"
#include "app/core/RestartDelayed.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Each callback call is recorded, so a test can see repeats as well as the absence of a call.
struct Effects
{
    std::vector<int> delays;
    std::vector<int> locks;
};

Effects parse(const QStringList& arguments)
{
    Effects effects;
    CCommandLineInfoQN info;
    // The lambdas capture effects by reference; this is valid because info is destroyed before
    // parse returns.
    info.onDelayedStart = [&](int seconds) { effects.delays.push_back(seconds); };
    info.onLockDelay = [&](int seconds) { effects.locks.push_back(seconds); };
    ParseCommandLine(info, arguments);
    return effects;
}

struct Case
{
    const char* argument;
    std::vector<int> delays;
    std::vector<int> locks;
};

TEST(CommandLineTest, SwitchTable)
{
    // The table pins the switch rules. A leading '-' or '/' is optional but "--" is refused. The
    // letter is case-sensitive. The number needs a digit and must be above zero. Blanks and '+'
    // before it are accepted, text after it is ignored, and a value past int range is clamped to
    // INT_MAX.
    const std::vector<Case> cases = {
        {"p05", {5}, {}},
        {"-p05", {5}, {}},
        {"/p05", {5}, {}},
        {"P05", {}, {}},
        {"p", {}, {}},
        {"p0", {}, {}},
        {"p-3", {}, {}},
        {"pabc", {}, {}},
        {"p3x", {3}, {}},
        {"p2.txt", {2}, {}},
        {"test.qnp", {}, {}},
        {"l10", {}, {10}},
        {"l0", {}, {}},
        {"L10", {}, {}},
        {"a5", {}, {}},
        {"t5", {}, {}},
        {"p99999999999", {INT_MAX}, {}},
        {"p 7", {7}, {}},
        {"p+4", {4}, {}},
        {"p\t 8", {8}, {}},
        {"--p5", {}, {}},
        {"", {}, {}},
        {"-", {}, {}},
    };
    for (const Case& c : cases) {
        const Effects effects = parse({QString::fromLatin1(c.argument)});
        EXPECT_EQ(effects.delays, c.delays) << c.argument;
        EXPECT_EQ(effects.locks, c.locks) << c.argument;
    }
}

TEST(CommandLineTest, SeveralParametersRunInOrderAndLaterLockReplaces)
{
    // Arguments are handled left to right, and a plain file name between them has no effect. Each
    // lock switch reports again, so a consumer that keeps the last value ends with 9.
    const Effects effects = parse({QStringLiteral("p2"), QStringLiteral("l3"), QStringLiteral("file.qnp"),
                                   QStringLiteral("/p1"), QStringLiteral("-l9")});
    EXPECT_EQ(effects.delays, (std::vector<int>{2, 1}));
    EXPECT_EQ(effects.locks, (std::vector<int>{3, 9}));
}

TEST(CommandLineTest, DriverPassesFlagAndLast)
{
    struct Recorder : CCommandLineInfoQN
    {
        QStringList seen;
        void ParseParam(const QString& param, bool bFlag, bool bLast) override
        {
            seen << QStringLiteral("%1|%2|%3").arg(param).arg(bFlag).arg(bLast);
        }
    } recorder;
    // The driver strips the leading '-' or '/', sets bFlag only for those, and sets bLast only on
    // the final argument; both are formatted as 1 or 0.
    ParseCommandLine(recorder, {QStringLiteral("-p5"), QStringLiteral("x"), QStringLiteral("/l2")});
    EXPECT_EQ(recorder.seen,
              (QStringList{QStringLiteral("p5|1|0"), QStringLiteral("x|0|0"), QStringLiteral("l2|1|1")}));
}

TEST(CommandLineTest, CountdownShowsEachSecondAndTakesTenSleepsPerSecond)
{
    DelayCountdown countdown(3);
    std::vector<int> shown;
    int sleeps = 0;
    // Each pass stands for one sleep, and the shown second changes every ten sleeps. Three seconds
    // therefore give 30 passes and the numbers 3, 2, 1, never 0.
    while (countdown.Running()) {
        if (shown.empty() || shown.back() != countdown.Remaining())
            shown.push_back(countdown.Remaining());
        ++sleeps;
        countdown.AfterSleep();
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(sleeps, 30);

    // Starting from INT_MAX must not overflow: 20 sleeps take exactly two seconds off it.
    DelayCountdown large(INT_MAX);
    for (int i = 0; i < 20; ++i)
        large.AfterSleep();
    EXPECT_EQ(large.Remaining(), INT_MAX - 2);
    EXPECT_FALSE(DelayCountdown(0).Running());
}

TEST(CommandLineTest, RestartDelayedStartsTheProgramWithP05)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("program.sh"));
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes to a temporary name and then renames it, so the polling loop below
        // never reads a half-written file.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(RestartDelayed(script));
    // RestartDelayed returns without waiting for the child, so the test polls for up to ten
    // seconds.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("-p05|"));

    // A program that does not exist makes RestartDelayed report failure.
    EXPECT_FALSE(RestartDelayed(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
