// Generator > Copy channel setup to...: one channel's whole setup (basic wave, modulation, sweep, burst)
// copied to the other channel or to a channel of another open generator, the target read back.
#pragma once

class Generateur;
class QDialog;

// Reads `canalDe` of `de` back, sends it to `canalVers` of `vers`, reads the target back and says on the
// status line what was copied and whether it matched. False when something failed or differs.
bool CopieCanal(Generateur& de, int canalDe, Generateur& vers, int canalVers);
// The dialog: from and to, each an open generator's channel (the current generator's CH1 to its CH2 at
// first); Copy copies, the dialog closing when it was done.
void OuvreCopieCanal();
// The dialog while it is open (nullptr otherwise).
QDialog* DialogueCopie();
