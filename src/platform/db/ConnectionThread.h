// The thread on which one database connection lives. Every driver call of the connection runs there,
// handed over by its owner, who waits for it within a limit; a driver that waits for a server which no
// longer answers holds that thread, never the owner's. A connection whose call outlives the wait is set
// aside whole: its thread closes it once the call returns, or the process ends first.
#pragma once

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

namespace platform::db {

// The limit of one handed-over call, shared by the owner and the connection's thread. It bounds the
// wait for an answer: with a moving limit each piece of data that arrives starts the wait anew, so a
// transfer that keeps coming runs to its end; a fixed limit ends at its deadline whatever comes.
class CallLimit
{
public:
    enum Kind { Moving, Fixed };

    // A limit of 0 or less waits without one.
    CallLimit(std::chrono::milliseconds limit, Kind kind);

    // On the connection's thread: data came.
    void progress();
    // When the wait ends as things stand.
    QDeadlineTimer deadline() const;
    // On the connection's thread: the rest of the call ends within rest, whatever comes.
    void shorten(std::chrono::milliseconds rest);
    // True once the owner has given up on the call: what the call still does fails at once.
    bool expired() const;

    // On the connection's thread: how to ask the driver, from another thread, to end the call in progress;
    // the owner asks once the limit has passed. It must be safe to call after the call has ended.
    void setCancel(std::function<void()> cancel);

    // What the connection has received so far, read from any thread while a driver call runs: with a
    // moving limit, the owner looks at it now and then, and data that came moves the limit on.
    void setMeter(std::function<std::uint64_t()> meter);

    // On the connection's thread: runs f, which touches what the owner holds (a sink of rows), unless
    // the owner has given up; the owner does not give up while f runs.
    template<typename F> bool withOwner(F&& f)
    {
        const std::lock_guard guard(m_ownerLock);
        if (m_ownerGone)
            return false;
        f();
        return true;
    }

private:
    friend class ConnectionThread;
    void expire();
    void leaveOwner();
    std::function<void()> cancel() const;
    // Reads the meter; true when it has one.
    bool sample();

    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds m_limit;
    const Kind m_kind;
    static constexpr Clock::rep kNoCap = std::numeric_limits<Clock::rep>::max();
    std::atomic<Clock::rep> m_last;        // the start, or the last progress
    std::atomic<Clock::rep> m_cap{kNoCap}; // the end that shorten() set
    std::atomic<bool> m_expired{false};
    std::mutex m_ownerLock;
    bool m_ownerGone = false; // under m_ownerLock
    mutable std::mutex m_cancelLock;
    std::function<void()> m_cancel;         // under m_cancelLock
    std::function<std::uint64_t()> m_meter; // set before the call, read by the owner
    std::uint64_t m_metered = 0;
};

class ConnectionThread
{
public:
    ConnectionThread();
    // Retires the thread unless the owner did: it ends once its work is done.
    ~ConnectionThread();
    ConnectionThread(const ConnectionThread&) = delete;
    ConnectionThread& operator=(const ConnectionThread&) = delete;

    // Runs task there and waits until it returns or its limit passes. At the limit the limit's cancel is
    // called on a thread of its own and the wait goes on for a short grace (shorter without a cancel); a task still
    // running then is left to the thread, and the result is false: the connection is to be set aside (retire). A task
    // is not started before the cancel of the one before has returned (within the new limit).
    bool run(std::function<void()> task, const std::shared_ptr<CallLimit>& limit);
    // True while a task that the owner gave up on still runs.
    bool isStuck() const;
    // The thread's last task, run once the current one has returned; the thread ends after it. Nothing
    // more can be run.
    void retire(std::function<void()> last);
    // Waits until the retired thread has ended, at most until deadline; true when it has.
    bool waitEnded(QDeadlineTimer deadline) const;

    // Waits until every connection thread of the process, and every cancel sent from one, has ended, at
    // most for most; true when they have. What they did is then seen by the caller.
    static bool WaitAllEnded(std::chrono::milliseconds most);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform::db
