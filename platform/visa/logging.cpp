#include "platform/visa/logging.h"

Q_LOGGING_CATEGORY(lcVisa, "zempra.visa", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUsb, "zempra.usb", QtWarningMsg)
