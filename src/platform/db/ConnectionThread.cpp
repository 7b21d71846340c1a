#include "platform/db/ConnectionThread.h"

#include "platform/core/DetachedThreads.h"

#include <condition_variable>
#include <thread>

namespace platform::db {

namespace {

// For the driver to return once a cancel has been asked for.
constexpr std::chrono::milliseconds kCancelGrace{1000};
// For a call that has no cancel to end at its limit on its own.
constexpr std::chrono::milliseconds kEndGrace{100};
// How often the owner looks at the limit (and the connection's meter) while a call runs.
constexpr std::chrono::milliseconds kLookInterval{200};

// Waits on wake until pred holds or deadline passes; true when pred holds.
template<typename Pred>
bool waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& guard, QDeadlineTimer deadline, Pred pred)
{
    if (deadline.isForever()) {
        wake.wait(guard, pred);
        return true;
    }
    return wake.wait_until(guard, deadline.deadline<std::chrono::steady_clock>(), pred);
}

// The threads of the process's connections and their cancels. Never freed: a thread left to end on its
// own may outlive the static objects.
core::DetachedThreads& ConnectionThreads()
{
    static auto* const threads = new core::DetachedThreads;
    return *threads;
}

} // namespace

CallLimit::CallLimit(std::chrono::milliseconds limit, Kind kind)
    : m_limit(limit)
    , m_kind(kind)
    , m_last(Clock::now().time_since_epoch().count())
{
}

void CallLimit::progress()
{
    if (m_kind == Moving)
        m_last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

QDeadlineTimer CallLimit::deadline() const
{
    if (m_expired)
        return QDeadlineTimer(0);
    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    if (m_limit.count() > 0) {
        const Clock::time_point last{Clock::duration(m_last.load(std::memory_order_relaxed))};
        deadline = QDeadlineTimer(last + m_limit);
    }
    if (const Clock::rep cap = m_cap.load(std::memory_order_relaxed); cap != kNoCap) {
        const QDeadlineTimer capped{Clock::time_point(Clock::duration(cap))};
        if (capped < deadline)
            deadline = capped;
    }
    return deadline;
}

void CallLimit::shorten(std::chrono::milliseconds rest)
{
    m_cap.store((Clock::now() + rest).time_since_epoch().count(), std::memory_order_relaxed);
}

bool CallLimit::expired() const
{
    return m_expired || deadline().hasExpired();
}

void CallLimit::expire()
{
    m_expired = true;
}

void CallLimit::setCancel(std::function<void()> cancel)
{
    const std::lock_guard guard(m_cancelLock);
    m_cancel = std::move(cancel);
}

std::function<void()> CallLimit::cancel() const
{
    const std::lock_guard guard(m_cancelLock);
    return m_cancel;
}

void CallLimit::setMeter(std::function<std::uint64_t()> meter)
{
    m_meter = std::move(meter);
    if (m_meter)
        m_metered = m_meter();
}

bool CallLimit::sample()
{
    if (!m_meter || m_kind != Moving)
        return false;
    const std::uint64_t now = m_meter();
    if (now != m_metered) {
        m_metered = now;
        progress();
    }
    return true;
}

void CallLimit::leaveOwner()
{
    const std::lock_guard guard(m_ownerLock);
    m_ownerGone = true;
}

struct ConnectionThread::State
{
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> task; // handed over, not yet taken
    bool running = false;       // a task runs
    bool abandoned = false;     // the owner gave up on the task that runs
    bool retired = false;
    bool ended = false;
    int cancels = 0; // cancels still on their way
    std::function<void()> last;

    void loop()
    {
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return task || retired; });
            if (!task)
                break;
            std::function<void()> step = std::move(task);
            task = nullptr;
            running = true;
            guard.unlock();
            step();
            step = nullptr; // what the task held is let go here, on this thread
            guard.lock();
            running = false;
            abandoned = false;
            wake.notify_all();
        }
        std::function<void()> closing = std::move(last);
        guard.unlock();
        if (closing)
            closing();
        closing = nullptr;
        guard.lock();
        ended = true;
        wake.notify_all();
    }
};

ConnectionThread::ConnectionThread() : m_state(std::make_shared<State>())
{
    std::thread([state = m_state, token = ConnectionThreads().token()]() mutable {
        state->loop();
        state.reset(); // what the thread holds goes before its token
    }).detach();
}

ConnectionThread::~ConnectionThread()
{
    const std::lock_guard guard(m_state->lock);
    if (!m_state->retired) {
        m_state->retired = true;
        m_state->wake.notify_all();
    }
}

bool ConnectionThread::run(std::function<void()> task, const std::shared_ptr<CallLimit>& limit)
{
    State& state = *m_state;
    std::unique_lock guard(state.lock);
    // A cancel sent for the call before must not reach this one.
    if (!waitUntil(state.wake, guard, limit->deadline(), [&state] { return state.cancels == 0; }))
        return false;
    if (state.retired || state.running || state.task)
        return false;
    state.task = std::move(task);
    state.running = true;
    state.wake.notify_all();
    const auto done = [&state] { return !state.running; };
    for (;;) {
        // The limit may move, or be shortened, while the wait lasts: it is looked at every little while,
        // with the data that came.
        limit->sample();
        QDeadlineTimer until = limit->deadline();
        if (const QDeadlineTimer look(kLookInterval); look < until)
            until = look;
        if (waitUntil(state.wake, guard, until, done))
            return true;
        limit->sample();
        if (limit->deadline().hasExpired())
            break;
    }
    // What the task still does fails at once; a driver call that waits is asked to stop.
    limit->expire();
    std::function<void()> cancel = limit->cancel();
    const std::chrono::milliseconds grace = cancel ? kCancelGrace : kEndGrace;
    if (cancel) {
        ++state.cancels;
        std::thread([state = m_state, cancel = std::move(cancel), token = ConnectionThreads().token()]() mutable {
            cancel();
            cancel = nullptr;
            {
                const std::lock_guard done(state->lock);
                --state->cancels;
                state->wake.notify_all();
            }
            state.reset(); // what the thread holds goes before its token
        }).detach();
    }
    if (state.wake.wait_for(guard, grace, done))
        return true;
    state.abandoned = true;
    guard.unlock();
    // Waits for a sink call in progress, if any; after it the task touches nothing of the caller's.
    limit->leaveOwner();
    guard.lock();
    return done();
}

bool ConnectionThread::isStuck() const
{
    const std::lock_guard guard(m_state->lock);
    return m_state->abandoned && m_state->running;
}

void ConnectionThread::retire(std::function<void()> last)
{
    const std::lock_guard guard(m_state->lock);
    if (m_state->retired)
        return;
    m_state->last = std::move(last);
    m_state->retired = true;
    m_state->wake.notify_all();
}

bool ConnectionThread::waitEnded(QDeadlineTimer deadline) const
{
    std::unique_lock guard(m_state->lock);
    return waitUntil(m_state->wake, guard, deadline, [this] { return m_state->ended; });
}

bool ConnectionThread::WaitAllEnded(std::chrono::milliseconds most)
{
    return ConnectionThreads().waitAllEnded(most);
}

} // namespace platform::db
