// Generator menu transfers: store send/read panels and configuration files.
#pragma once

#include <string>

// Names of the ten user stores while the read panel is open (nullptr: not reported);
// they point into the driver's texts.
extern char* NomARB[10];

void GestionTransfert(int menuBar, int menuItem, void* callbackData, int panel);
// Before the store-send dialog opens: the amplitude limit of the channel chosen, no progress shown.
void PrepareEnvarb(int panel);
int TraitEnvarb(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitLecarb(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void EnvoiConfig(const std::string& path);

// A store name the generator keeps whole: no comma (it ends the name) and no line end.
bool NomStockValide(const std::string& nom);
// A store the generator lists as empty (or does not list).
bool StockNomVide(const char* nom);

// ---- .cfg without the user interface
enum { CFG_OK = 0, CFG_ERR_OUVERTURE = -1, CFG_ERR_FORMAT = -2, CFG_ERR_GENERATEUR = -3 };
// Writes both channels' state as read from the generator, the arbitrary waveform each plays in a
// ninth line. Nothing is written when a read
// fails (CFG_ERR_GENERATEUR: the first failure ends the reading) or the file cannot be
// (CFG_ERR_OUVERTURE); an existing file is then left as it was.
int EcritConfig(const std::string& path);
// Sends every whole line of the file in order and stops at the first missing or malformed
// one; a ninth line selects the arbitrary waveform of each channel in ARB mode (none in older files). A number that is
// not finite or too large anywhere in the file sends nothing (CFG_ERR_FORMAT); a transfer that fails ends the sending
// (CFG_ERR_GENERATEUR).
int LitConfig(const std::string& path);
// The checks of LitConfig, nothing sent: CFG_OK when all eight lines would be sent.
int VerifieConfig(const std::string& path);
