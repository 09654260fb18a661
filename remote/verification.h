// Transfers to a store read back and compared with what was sent.
#pragma once

#include "editor/edition.h"

class Generateur;

// How the store read back differs from the waveform sent.
struct EcartStock {
    int nombre = 0;     // points that differ
    int premier = -1;   // the first of them (0-based), -1 when none
    int envoye = 0;     // its code as sent
    int relu = 0;       // and as read back
};

// The code a point is stored as: truncated toward zero, its low 14 bits as a signed number
// (as rq7310_ArbStores codes it and rq7310_ArbRead decodes it).
int CodeStocke(double point);
// Compares the values read back with those sent, each sent value taken as the code it is stored as.
EcartStock CompareStock(const double* envoyes, const double* relus, int n = NB_POINTS);

// The option (Options menu), on by default; remembered in the settings.
bool VerificationActive();
void ActiveVerification(bool active);

enum { VERIF_OK = 0, VERIF_ECART = 1 };
// Reads store `store` (1..10) of `g` back into a buffer of its own (Trace() untouched) and compares
// it with `envoyes`: VERIF_OK, VERIF_ECART with *ecart filled, or the driver's status (< 0) when the
// read failed.
int VerifieStock(Generateur& g, int store, const double* envoyes, EcartStock* ecart);
