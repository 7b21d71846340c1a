// Locks the user's session.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::shell {

// Starts "loginctl lock-session", falling back to "xdg-screensaver lock", detached. Returns whether
// one of them started; callers need not examine it. Safe from any thread.
bool LockWorkStation();

// Test seam: replaces the detached start: called with program and arguments, returns whether it
// started. An empty function restores the real start; returns the one it replaces.
using DetachedStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
DetachedStarter SetDetachedStarterForTesting(DetachedStarter starter);

} // namespace platform::shell
