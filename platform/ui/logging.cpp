/*
 * Defines the zempra.ui category, whose default threshold is warnings and above.
 */
#include "platform/ui/logging.h"

Q_LOGGING_CATEGORY(lcUi, "zempra.ui", QtWarningMsg)
