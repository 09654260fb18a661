// .cfg files: both channels' settings, four lines a channel (basic wave, modulation, sweep,
// burst), fields separated by ';', reals in their shortest exact form whatever the locale.
#pragma once

#include <string>

namespace instrument {

class Generator;

enum { CFG_OK = 0, CFG_ERR_OUVERTURE = -1, CFG_ERR_FORMAT = -2, CFG_ERR_GENERATEUR = -3 };

// Writes both channels' state as read from the generator. Nothing is written when a read fails
// (CFG_ERR_GENERATEUR: the first failure ends the reading) or the file cannot be
// (CFG_ERR_OUVERTURE); an existing file is then left as it was.
int saveConfiguration(Generator& g, const std::string& path);
// Sends every whole line of the file in order and stops at the first missing or malformed one. A
// number that is not finite or too large anywhere in the file sends nothing (CFG_ERR_FORMAT); a
// transfer that fails, or any refusal once the link is gone, ends the sending (CFG_ERR_GENERATEUR).
int sendConfiguration(Generator& g, const std::string& path);
// The checks of sendConfiguration, nothing sent: CFG_OK when all eight lines would be sent.
int checkConfiguration(const std::string& path);

}   // namespace instrument
