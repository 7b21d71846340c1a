// The lock that makes the program a single instance per user.
#pragma once

#include <QString>

namespace platform::instance {

class InstanceLock
{
public:
    enum class State {
        Locked,        // this process holds the lock
        HeldElsewhere, // another running instance holds it (ERROR_ALREADY_EXISTS)
        Failed,        // it could not be tried: errorString() tells why
    };

    // Tries once to take the lock named name in the per-user runtime folder. A lock left by a
    // process that no longer runs is taken over. The lock is held for the object's life.
    explicit InstanceLock(const QString& name = QStringLiteral("QuorvanelMutex"));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }
    bool isLocked() const { return m_state == State::Locked; }
    // Why the lock could not be tried; empty unless state() is Failed.
    QString errorString() const { return m_strError; }
    QString filePath() const;

    // XDG_RUNTIME_DIR, or Qt's runtime location.
    static QString runtimeFolder();

private:
    int m_fd = -1; // the locked file while held
    QString m_path;
    State m_state = State::Failed;
    QString m_strError;
};

} // namespace platform::instance
