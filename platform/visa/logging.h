// Logging categories of the VISA layer; debug and info are off unless QT_LOGGING_RULES enables them.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVisa)   // zempra.visa: backends, sessions, I/O errors
Q_DECLARE_LOGGING_CATEGORY(lcUsb)    // zempra.usb: libusb and USBTMC
