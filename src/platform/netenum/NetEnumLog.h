// The logging category of the network enumeration and of the walks over it.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcNetEnum)
