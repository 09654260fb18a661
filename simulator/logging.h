// Logging category of the simulated generator (zempra.sim); silent unless QT_LOGGING_RULES enables it.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSim)
