/*
 * Sets web engine switches in the environment: the sandbox is turned off when running as root, and
 * --disable-gpu is added when no readable and writable render node exists. A switch is added only
 * when the environment does not already hold it. The added ones are logged and returned.
 */
#include "WebEngineSwitches.h"

#include "FrameworkLog.h"

#include <QDir>

#include <unistd.h>

namespace platform::framework {

namespace {

bool HasGpuRenderNode()
{
    const QDir dri(QStringLiteral("/dev/dri"));
    // QDir::System is needed because render nodes are device files, which the listing would
    // otherwise leave out.
    for (const QString& node : dri.entryList({QStringLiteral("renderD*")}, QDir::System)) {
        if (::access(dri.filePath(node).toLocal8Bit().constData(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList PrepareWebEngineSwitches()
{
    QStringList added;
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        added << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1");
    }
    QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    const QString disableGpu = QStringLiteral("--disable-gpu");
    if (!HasGpuRenderNode() && !flags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(disableGpu)) {
        flags = flags.isEmpty() ? disableGpu : flags + QLatin1Char(' ') + disableGpu;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toLocal8Bit());
        added << disableGpu;
    }
    if (!added.isEmpty())
        qCInfo(lcFramework) << "web engine switches:" << added;
    return added;
}

} // namespace platform::framework
