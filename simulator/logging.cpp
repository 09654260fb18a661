/*
 * Defines the simulator's log category; messages below warning are off by default.
 */
#include "simulator/logging.h"

Q_LOGGING_CATEGORY(lcSim, "zempra.sim", QtWarningMsg)
