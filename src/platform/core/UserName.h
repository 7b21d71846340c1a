// The name of the user the program runs as.
#pragma once

#include <QString>

namespace platform::core {

// The login name of the effective user; empty when the system has none for it.
QString CurrentUserName();

} // namespace platform::core
