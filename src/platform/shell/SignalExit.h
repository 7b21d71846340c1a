// Turns SIGTERM, SIGINT and SIGHUP into a request on the main thread (a self-pipe), with a watchdog
// that ends the process when that request is not carried out in time.
//
// Threads and what they own:
// - The main thread owns the object: it installs the handlers, reads the pipe, emits exitRequested
//   and, in the destructor, stops and joins the watchdog.
// - The signal handler runs on whichever thread the signal hits; it only writes the pipe, records the
//   first signal (an atomic) and posts the watchdog's semaphore.
// - The exit watchdog is a thread of its own, started by Install: it waits for the first signal, then
//   for the timeout or the destructor's stop (a condition variable), and on timeout runs the handler
//   and ends the process. The handler must not wait for the main thread.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QSocketNotifier;

namespace platform::shell {

class SignalExit final : public QObject
{
    Q_OBJECT
public:
    // Called on the watchdog thread with the first signal's number, while the main thread may be
    // blocked anywhere: it must not wait for the main thread.
    using TimeoutHandler = std::function<void(int signalNumber)>;

    explicit SignalExit(QObject* parent = nullptr);
    // Restores the default handlers and stops the watchdog: the exit has finished.
    ~SignalExit() override;

    // Installs the handlers; false when the pipe or a handler cannot be set up.
    bool Install();
    // Set before Install: once the first signal arrived and timeout has passed with this object still
    // standing, the handler runs on the watchdog thread and the process ends with 128 + the signal.
    void SetWatchdog(std::chrono::milliseconds timeout, TimeoutHandler onTimeout);

signals:
    // On the main thread, once per signal received.
    void exitRequested(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform::shell
