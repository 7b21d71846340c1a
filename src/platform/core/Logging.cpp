/*
 * Defines the program's logging category under the name "quorvanel".
 */
#include "platform/core/Logging.h"

Q_LOGGING_CATEGORY(lcQuorvanel, "quorvanel")
