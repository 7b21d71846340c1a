/*
 * Routes SIGTERM, SIGINT and SIGHUP to the Qt main thread through a self-pipe: OnSignal writes the
 * signal number as one byte, a QSocketNotifier wakes OnReadable, and that emits exitRequested.
 * SetWatchdog must come before Install, which starts the watchdog thread; the handler's first
 * signal posts its semaphore, and if the destructor has not set bStop within the timeout the
 * process is ended. The pipe and the watchdog are process-wide globals that the handler reads.
 */
#include "platform/shell/SignalExit.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace platform::shell {

namespace {

// Created once by the first Install and kept for the process; later instances reuse it.
int g_pipe[2] = {-1, -1};

// The watchdog: a thread made at Install that waits for the first signal (posted from the handler,
// sem_post being async-signal-safe), then for the timeout or the end of the exit.
struct Watchdog
{
    std::chrono::milliseconds timeout{0};
    SignalExit::TimeoutHandler onTimeout;
    std::thread thread;
    sem_t signalled;
    std::atomic<int> firstSignal{0};
    std::mutex lock;
    std::condition_variable stopped;
    bool bStop = false; // guarded by lock

    void Run()
    {
        // sem_wait is retried when a signal interrupts it. The destructor also posts the
        // semaphore, so this returns either on the first signal or at shutdown.
        while (::sem_wait(&signalled) != 0 && errno == EINTR) {}
        std::unique_lock guard(lock);
        // When woken by the destructor, bStop is already true and the predicate returns at once,
        // so the timeout path is not taken.
        if (stopped.wait_for(guard, timeout, [this] { return bStop; }))
            return;
        guard.unlock();
        const int signalNumber = firstSignal.load();
        onTimeout(signalNumber);
        // Exit status follows the shell convention: SIGTERM (15) ends with 143. _Exit skips atexit
        // handlers and static destructors, which could wait on the stuck main thread.
        std::_Exit(128 + signalNumber);
    }
};

// Read by the signal handler: a lock-free atomic.
std::atomic<Watchdog*> g_watchdog{nullptr};

extern "C" void OnSignal(int signalNumber)
{
    // Only async-signal-safe calls here.
    const int savedErrno = errno;
    // Signal numbers fit in one byte, which keeps each pipe write a single atomic byte.
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    if (Watchdog* watchdog = g_watchdog.load()) {
        int none = 0;
        // Only the first signal is recorded and posted; later ones still reach the pipe but do not
        // restart the watchdog.
        if (watchdog->firstSignal.compare_exchange_strong(none, signalNumber))
            ::sem_post(&watchdog->signalled);
    }
    // The handler's write may change errno; restoring it keeps the interrupted code's errno
    // intact.
    errno = savedErrno;
}

} // namespace

SignalExit::SignalExit(QObject* parent) : QObject(parent)
{
}

SignalExit::~SignalExit()
{
    // Default handlers are restored only if this object installed them.
    if (m_notifier) {
        struct sigaction action
        {};
        action.sa_handler = SIG_DFL;
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(signalNumber, &action, nullptr);
    }
    // Taking the pointer out first means a signal arriving afterwards no longer reaches this
    // watchdog.
    if (Watchdog* watchdog = g_watchdog.exchange(nullptr)) {
        if (watchdog->thread.joinable()) {
            {
                std::lock_guard guard(watchdog->lock);
                watchdog->bStop = true;
            }
            watchdog->stopped.notify_all();
            ::sem_post(&watchdog->signalled);
            watchdog->thread.join();
        }
        ::sem_destroy(&watchdog->signalled);
        delete watchdog;
    }
}

void SignalExit::SetWatchdog(std::chrono::milliseconds timeout, TimeoutHandler onTimeout)
{
    // Only one watchdog is ever made, and an empty handler is ignored.
    if (g_watchdog || !onTimeout)
        return;
    auto* watchdog = new Watchdog;
    watchdog->timeout = timeout;
    watchdog->onTimeout = std::move(onTimeout);
    ::sem_init(&watchdog->signalled, 0, 0);
    g_watchdog = watchdog;
}

bool SignalExit::Install()
{
    if (m_notifier)
        return true;
    // Non-blocking so OnReadable can drain the pipe until read fails; close-on-exec keeps the ends
    // out of child processes.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalExit::OnReadable);
    // The thread starts only here and only once, even if Install runs again after SetWatchdog.
    if (Watchdog* watchdog = g_watchdog.load(); watchdog && !watchdog->thread.joinable())
        watchdog->thread = std::thread([watchdog] { watchdog->Run(); });

    struct sigaction action
    {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(signalNumber, &action, nullptr) == 0 && ok;
    return ok;
}

void SignalExit::OnReadable()
{
    unsigned char byte = 0;
    // Drains every pending byte, emitting once per signal, until the non-blocking read reports no
    // more data.
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit exitRequested(byte);
}

} // namespace platform::shell
