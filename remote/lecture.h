// Generator menu, settings items: panels filled from the generator.
#pragma once

#include "shell/panels.h"

void GestionRemote(int menuBar, int item, void* callbackData, int panel);

// Row 13.. cells of the ARB table: a store in use is selectable and shows its name.
void EtatCelluleARB(int panel, int colonne, int ligne, bool occupee);
