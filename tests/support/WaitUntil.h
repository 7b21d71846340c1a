// Waiting for what another thread, another process or the event loop decides.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace testsupport {

// Processes the calling thread's events until done() holds or timeoutMs have passed; whether done() held.
// done() is asked once more at the deadline, so a late wake-up still sees a state that has come.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2); // leaves the processor to the side being waited for
    }
}

} // namespace testsupport
