// The main window as the editor's tests use it: `seam` in place of the system, the editor's panels loaded
// from zempra.uir, the menu bar, the current document's presenter attached, shown at 1280 x 800.
#pragma once

#include "editor/editeur.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/panels.h"

inline void OuvreFenetreEditeur(UiSeam* seam) {
    InitUserInterface(nullptr, nullptr);
    SetUiSeam(seam);
    for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW})
        if (Panel[n] <= 0) Panel[n] = LoadPanel(0, ZEMPRA_BIN_DIR "/zempra.uir", n);
    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    editeurCourant().Attache();
    SetPanelSize(Panel[panneau::PRINC], 800, 1280);
    DisplayPanel(Panel[panneau::PRINC]);
}
