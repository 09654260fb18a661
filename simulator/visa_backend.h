// The simulated generator as a USB INSTR resource of the VISA layer (maker id 0xF4ED).
#pragma once

#include "platform/visa/backend.h"
#include "simulator/instrument.h"

#include <memory>
#include <string>

namespace sim {

// Name of the environment variable that selects the simulated model: "RQ7310" or "RQ7320".
constexpr const char* kVisaEnvironment = "ZEMPRA_VISA_SIM";
constexpr uint16_t kVisaMakerId = 0xF4ED;

// The resource name of the simulated model. viFindRsrc lists only the model the environment asks
// for; viOpen opens either model by this name.
std::string visaResourceName(Model model);
// The simulated instrument of a model; it lives, with its stores, as long as the process.
Instrument& simulatedInstrument(Model model);

std::shared_ptr<visa::Backend> makeVisaBackend();
// Adds the sim backend to the VISA layer's default list, ahead of real instruments.
// Called once at start-up (program, tests, benchmarks); calling it again changes nothing.
void registerVisaBackend();

}   // namespace sim
