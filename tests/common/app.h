// What the program registers at start-up, for the application's tests.
#pragma once

#include "shell/callbacks.h"
#include "simulator/visa_backend.h"

inline void RegisterApplication() {
    sim::registerVisaBackend();
    RegisterAppCallbacks();
}
