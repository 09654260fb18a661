// Language switching and panel labelling.
#pragma once

// The main window's part of a language change: Qt's own texts, menus, the toolbar (rebuilt, its last
// place left to the connection button, which the driver puts there on the same signal), the fixed texts,
// the status line emptied.
void ChangementLangue();
// ChangementLangue answers the workspace's languageChanged from now on (once, whatever the calls).
void ConnecteLangue();
void EtatItemIcone(int dim);

// Labelling of the popup panels, called just before each is shown.
void TradMath();         // panneau::MATH
void TradTrace();        // panneau::TRACE
void TradTableau();      // panneau::TABLEAU
void TradTabnew();       // panneau::TABNEW
void TradARB();          // panneau::ARB
void TradModulation();   // panneau::MOD
void TradBurst();        // panneau::BURST
void TradEnvArb();       // panneau::ENVARB
void TradLecArb();       // panneau::LECARB
void TradConnexion();    // panneau::CONNEXION
void TradFormule();      // panneau::FORMULE
void TradSpectre();      // panneau::SPECTRE
void TradImport();       // panneau::IMPORTE
void TradExport();       // panneau::EXPORTE
// Their frequency texts carry the ceiling (Hz) of the generator's model.
void TradParam(double freqMax);   // panneau::PARAM
void TradSweep(double freqMax);   // panneau::SWEEP
// Fixed texts of the main window, called on each language change.
void TradPrinc();   // panneau::PRINC
