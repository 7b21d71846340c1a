#include "ChildSignal.h"

#include <QProcess>

#include <signal.h>
#include <sys/types.h>

namespace testsupport {

bool SignalChild(QProcess& process, int signalNumber)
{
    // A start not yet confirmed (no event loop ran since) is confirmed first.
    if (process.state() == QProcess::Starting)
        process.waitForStarted(5000);
    const qint64 id = process.processId();
    if (process.state() != QProcess::Running || id <= 0)
        return false;
    return ::kill(static_cast<pid_t>(id), signalNumber) == 0;
}

} // namespace testsupport
