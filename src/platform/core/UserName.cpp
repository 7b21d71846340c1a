/*
 * Looks up the effective user's password entry and returns its login name.
 */
#include "platform/core/UserName.h"

#include <pwd.h>
#include <unistd.h>

namespace platform::core {

QString CurrentUserName()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

} // namespace platform::core
