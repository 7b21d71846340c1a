#include "platform/shell/WorkstationLock.h"

#include <QMutex>
#include <QProcess>

namespace platform::shell {

namespace {

QMutex g_starterMutex;
DetachedStarter g_starter;

bool startDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

void setDetachedStarterForTesting(DetachedStarter starter)
{
    const QMutexLocker lock(&g_starterMutex);
    g_starter = std::move(starter);
}

bool lockWorkstation()
{
    DetachedStarter starter;
    {
        const QMutexLocker lock(&g_starterMutex);
        starter = g_starter ? g_starter : DetachedStarter(&startDetached);
    }
    return starter(QStringLiteral("loginctl"), {QStringLiteral("lock-session")})
        || starter(QStringLiteral("xdg-screensaver"), {QStringLiteral("lock")});
}

} // namespace platform::shell
