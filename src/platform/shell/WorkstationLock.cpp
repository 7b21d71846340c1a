/*
 * Locks the session by starting an external command through a replaceable starter function. The
 * starter is held in a mutex-guarded global, so tests can swap it while other threads call
 * LockWorkStation.
 */
#include "platform/shell/WorkstationLock.h"

#include <QMutex>
#include <QProcess>

#include <utility>

namespace platform::shell {

namespace {

QMutex g_starterMutex;
DetachedStarter g_starter;

bool StartDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

DetachedStarter SetDetachedStarterForTesting(DetachedStarter starter)
{
    const QMutexLocker lock(&g_starterMutex);
    // Hands back the previous starter, so a test can restore it.
    return std::exchange(g_starter, std::move(starter));
}

bool LockWorkStation()
{
    DetachedStarter starter;
    {
        const QMutexLocker lock(&g_starterMutex);
        // The starter is copied under the lock and called after the lock is released, so a
        // replacement made during a start does not affect that start.
        starter = g_starter ? g_starter : DetachedStarter(&StartDetached);
    }
    // The || short-circuits, so xdg-screensaver is tried only when loginctl could not be started.
    // An exit status is not checked.
    return starter(QStringLiteral("loginctl"), {QStringLiteral("lock-session")})
           || starter(QStringLiteral("xdg-screensaver"), {QStringLiteral("lock")});
}

} // namespace platform::shell
