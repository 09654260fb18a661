// What the program registers at start-up, for the application's tests.
#pragma once

#include <QTemporaryDir>

#include "app/callbacks.h"
#include "app/main.h"
#include "shell/main.h"
#include "simulator/visa_backend.h"

inline void RegisterApplication() {
    sim::registerVisaBackend();
    RegisterAppCallbacks();
    // Settings files (window place, connection choice, formulas...) of this test process only: never
    // the working folder's, so no test sees what another one left behind.
    static QTemporaryDir reglages;
    dossierReglages = reglages.path().toStdString();
}
