// Logging category of the generator connection (zempra.driver); silent unless QT_LOGGING_RULES enables it.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDriver)
