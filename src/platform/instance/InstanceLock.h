// The lock that makes the program a single instance per user.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform::instance {

class InstanceLock
{
public:
    // Tries once to take the lock named name in the per-user runtime folder. A lock left by a
    // process that no longer runs is taken over. The lock is held for the object's life.
    explicit InstanceLock(const QString& name = QStringLiteral("QuorvanelMutex"));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running instance holds the lock (ERROR_ALREADY_EXISTS).
    bool isLocked() const;
    QString filePath() const;

    // XDG_RUNTIME_DIR, or Qt's runtime location.
    static QString runtimeFolder();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    bool m_locked = false;
};

} // namespace platform::instance
