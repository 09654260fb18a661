// Language switching and panel labelling.
#pragma once

void ChangementLangue();
void EtatItemIcone(int dim);

// Labelling of the popup panels, called just before each is shown.
void TradMath();         // panneau::MATH
void TradTrace();        // panneau::TRACE
void TradTableau();      // panneau::TABLEAU
void TradTabnew();       // panneau::TABNEW
void TradParam();        // panneau::PARAM
void TradARB();          // panneau::ARB
void TradModulation();   // panneau::MOD
void TradSweep();        // panneau::SWEEP
void TradBurst();        // panneau::BURST
void TradEnvArb();       // panneau::ENVARB
void TradLecArb();       // panneau::LECARB
void TradConnexion();    // panneau::CONNEXION
void TradFormule();      // panneau::FORMULE
void TradSpectre();      // panneau::SPECTRE
void TradImport();       // panneau::IMPORTE
void TradExport();       // panneau::EXPORTE
// Fixed texts of the main window, called on each language change.
void TradPrinc();   // panneau::PRINC
