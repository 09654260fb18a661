// Comparing a waveform sent to a store with what the store gives back.
#pragma once

#include "editor/edition.h"

struct EcartStock {
    int nombre = 0;     // points that differ
    int premier = -1;   // first of them, -1 when none
    int envoye = 0;     // its code as sent
    int relu = 0;       // and as read back
};

// The code a point is stored as: truncated toward zero, its low 14 bits as a signed number.
int CodeStocke(double point);
// Compares what was sent (as stored) with what was read back, point by point.
EcartStock CompareStock(const double* envoye, const double* relu, int n = NB_POINTS);
// Reads store 1..10 back (tabTrace left as it was) and compares it with `envoye`. Returns the
// driver status of the read; *ecart is filled only when the read succeeded.
int VerifieStock(int store, const double* envoye, EcartStock* ecart);
