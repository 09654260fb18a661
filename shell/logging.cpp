#include "shell/logging.h"

Q_LOGGING_CATEGORY(lcDriver, "zempra.driver", QtWarningMsg)
