/*
 * Defines the logging category that the framework's qCWarning calls write to.
 */
#include "FrameworkLog.h"

Q_LOGGING_CATEGORY(lcFramework, "quorvanel.framework")
