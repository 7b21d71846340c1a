#include "platform/instance/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace platform::instance {

InstanceLock::InstanceLock(const QString& name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        m_strError = QStringLiteral("no per-user runtime folder (XDG_RUNTIME_DIR is not set)");
        return;
    }
    m_path = folder + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    const QFileInfo info(folder);
    if (!info.exists()) {
        m_strError = QStringLiteral("the runtime folder %1 is missing and cannot be created").arg(folder);
        return;
    }
    if (!info.isDir()) {
        m_strError = QStringLiteral("the runtime folder %1 is not a folder").arg(folder);
        return;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never stale by age: only a lock whose process no longer runs is taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_state = State::Locked;
        return;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        // A folder in its place is no lock that any process could release.
        if (QFileInfo(m_path).isDir())
            m_strError = QStringLiteral("%1 is a folder, not a lock file").arg(m_path);
        else
            m_state = State::HeldElsewhere;
        break;
    case QLockFile::PermissionError:
        m_strError = QStringLiteral("the lock file %1 cannot be created: permission denied").arg(m_path);
        break;
    default:
        m_strError = QStringLiteral("the lock file %1 cannot be created or read").arg(m_path);
        break;
    }
}

InstanceLock::~InstanceLock() = default;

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
