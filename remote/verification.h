// Transfers to a store read back and compared with what was sent.
#pragma once

// How the store read back differs from the waveform sent.
struct EcartStock {
    int nombre = 0;           // points that differ
    int premier = -1;         // the first of them (0-based), -1 when none
    int envoye = 0, lu = 0;   // its value sent and read back
};

// Compares the NB_POINTS values read back with those sent, each sent value taken as the 14-bit
// code the transfer carries.
EcartStock CompareStock(const double* envoyes, const double* lus);

// The option (Options menu), on by default; remembered in the settings.
bool VerificationActive();
void ActiveVerification(bool active);

enum { VERIF_OK = 0, VERIF_ECART = 1 };
// Reads store `store` (1..10) back and compares it with tabTrace: VERIF_OK, VERIF_ECART with
// *ecart filled, or the driver's status (< 0) when the read-back failed.
int VerifieStock(int store, EcartStock* ecart);
