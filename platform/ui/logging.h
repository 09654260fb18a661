// Logging category of the run-time engine (zempra.ui); debug and info are off unless QT_LOGGING_RULES enables them.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
