// The thread of a connection: a call that outlives its limit never holds its owner, and nothing the owner
// holds is touched after the owner has given up.
#include "platform/db/ConnectionThread.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::db::CallLimit;
using platform::db::ConnectionThread;
using namespace std::chrono_literals;

namespace {

// A driver call that returns when told to, or on its own after a while.
struct Gate
{
    std::atomic<bool> open{false};
    void wait(std::chrono::milliseconds most = 10s) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!open && timer.elapsed() < most.count())
            std::this_thread::sleep_for(5ms);
    }
};

TEST(ConnectionThread, ACallPastItsLimitIsCancelledAndLeftToItsThreadWhichClosesAfterIt)
{
    const struct
    {
        const char* name;
        bool cancelEndsTheCall;
    } cases[] = {{"the cancel ends the call", true}, {"the call ignores the cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto thread = std::make_shared<ConnectionThread>();
        auto gate = std::make_shared<Gate>();
        auto limit = std::make_shared<CallLimit>(300ms, CallLimit::Moving);
        std::atomic<int> cancels{0};
        limit->setCancel([&cancels, gate, ends = c.cancelEndsTheCall] {
            ++cancels;
            if (ends)
                gate->open = true;
        });
        QElapsedTimer timer;
        timer.start();
        const bool returned = thread->run([gate] { gate->wait(); }, limit);
        EXPECT_EQ(returned, c.cancelEndsTheCall);
        EXPECT_GE(timer.elapsed(), 280);
        EXPECT_LT(timer.elapsed(), 3000); // the limit and the grace after the cancel
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(limit->expired());
        EXPECT_EQ(thread->isStuck(), !c.cancelEndsTheCall);

        auto closed = std::make_shared<std::atomic<bool>>(false);
        thread->retire([closed] { *closed = true; });
        // The close waits for the call; nothing more is run after it.
        EXPECT_FALSE(thread->run([] {}, std::make_shared<CallLimit>(100ms, CallLimit::Moving)));
        if (!c.cancelEndsTheCall) {
            EXPECT_FALSE(thread->waitEnded(QDeadlineTimer(200)));
            EXPECT_FALSE(*closed);
            EXPECT_FALSE(ConnectionThread::WaitAllEnded(0ms));
            gate->open = true;
        }
        EXPECT_TRUE(thread->waitEnded(QDeadlineTimer(5000)));
        EXPECT_TRUE(*closed);
        // Neither the thread nor the cancel sent from it is left running.
        thread.reset();
        EXPECT_TRUE(ConnectionThread::WaitAllEnded(5s));
    }
}

TEST(ConnectionThread, AMovingLimitWaitsForACallWhoseDataKeepsComing)
{
    ConnectionThread thread;
    auto limit = std::make_shared<CallLimit>(200ms, CallLimit::Moving);
    int pieces = 0;
    QElapsedTimer timer;
    timer.start();
    // Ten pieces 100 ms apart: a second in all, five times the limit.
    EXPECT_TRUE(thread.run(
        [limit, &pieces] {
            for (int i = 0; i < 10; ++i) {
                std::this_thread::sleep_for(100ms);
                limit->progress();
                limit->withOwner([&pieces] { ++pieces; });
            }
        },
        limit));
    EXPECT_EQ(pieces, 10);
    EXPECT_GE(timer.elapsed(), 1000);

    // A fixed limit ends at its deadline whatever comes.
    auto fixed = std::make_shared<CallLimit>(200ms, CallLimit::Fixed);
    auto gate = std::make_shared<Gate>();
    timer.restart();
    EXPECT_FALSE(thread.run(
        [fixed, gate] {
            for (int i = 0; i < 250 && !gate->open; ++i) {
                std::this_thread::sleep_for(20ms);
                fixed->progress();
            }
        },
        fixed));
    EXPECT_LT(timer.elapsed(), 2500);
    gate->open = true;
}

TEST(ConnectionThread, AShortenedLimitEndsTheRestOfTheCallSoonerAndACallWithoutCancelHasNoGrace)
{
    ConnectionThread thread;
    auto limit = std::make_shared<CallLimit>(30s, CallLimit::Moving);
    auto gate = std::make_shared<Gate>();
    QElapsedTimer timer;
    timer.start();
    // A question after a failure gets a limit of its own, shorter than the command's.
    EXPECT_FALSE(thread.run(
        [limit, gate] {
            limit->shorten(300ms);
            gate->wait();
        },
        limit));
    EXPECT_GE(timer.elapsed(), 280);
    EXPECT_LT(timer.elapsed(), 900);
    gate->open = true;
}

TEST(ConnectionThread, TheOwnersObjectsAreNotTouchedOnceItHasGivenUp)
{
    auto thread = std::make_shared<ConnectionThread>();
    auto limit = std::make_shared<CallLimit>(100ms, CallLimit::Moving);
    auto gate = std::make_shared<Gate>();
    auto touchedAfter = std::make_shared<std::atomic<bool>>(false);
    {
        int ownersRows = 0; // gone when this block ends
        EXPECT_FALSE(thread->run(
            [limit, gate, touchedAfter, &ownersRows] {
                gate->wait();
                // The owner has left: this must not run.
                if (limit->withOwner([&ownersRows] { ++ownersRows; }))
                    *touchedAfter = true;
            },
            limit));
        EXPECT_EQ(ownersRows, 0);
    }
    gate->open = true;
    thread->retire({});
    EXPECT_TRUE(thread->waitEnded(QDeadlineTimer(5000)));
    EXPECT_FALSE(*touchedAfter);
}

TEST(ConnectionThread, ACallDoesNotStartBeforeTheCancelOfTheOneBeforeHasReturned)
{
    ConnectionThread thread;
    auto gate = std::make_shared<Gate>();
    auto first = std::make_shared<CallLimit>(100ms, CallLimit::Moving);
    std::atomic<bool> cancelDone{false};
    // The call ends at the cancel's request, but the request itself takes 500 ms to return.
    first->setCancel([gate, &cancelDone] {
        gate->open = true;
        std::this_thread::sleep_for(500ms);
        cancelDone = true;
    });
    EXPECT_TRUE(thread.run([gate] { gate->wait(); }, first));
    bool sawCancelDone = false;
    EXPECT_TRUE(thread.run([&] { sawCancelDone = cancelDone; }, std::make_shared<CallLimit>(5s, CallLimit::Moving)));
    EXPECT_TRUE(sawCancelDone);
}

} // namespace
