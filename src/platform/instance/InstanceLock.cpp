#include "platform/instance/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform::instance {

InstanceLock::InstanceLock(const QString& name)
    : m_path(runtimeFolder() + QLatin1Char('/') + name)
{
    QDir().mkpath(runtimeFolder());
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age: only a lock whose process no longer runs is taken over.
    m_lock->setStaleLockTime(0);
    m_locked = m_lock->tryLock(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::isLocked() const
{
    return m_locked;
}

QString InstanceLock::filePath() const
{
    return m_path;
}

QString InstanceLock::runtimeFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace platform::instance
