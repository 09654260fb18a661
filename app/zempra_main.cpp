// The program: registrations of each layer, then the application.
#include "app/callbacks.h"
#include "simulator/visa_backend.h"

int ZempraMain(int argc, char** argv);

int main(int argc, char** argv) {
    sim::registerVisaBackend();   // ZEMPRA_VISA_SIM selects a simulated generator
    RegisterAppCallbacks();
    return ZempraMain(argc, argv);
}
