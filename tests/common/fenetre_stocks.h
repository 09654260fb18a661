// The windows the store tests use: the store-send and store-read panels and the main window with its menu
// bar, loaded from zempra.uir (the program's name given to the engine).
#pragma once

#include <string>

#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/panels.h"

inline void OuvreFenetresStocks() {
    static int argc = 1;
    static char a0[] = "test_remote";
    static char* argv[] = {a0, nullptr};
    InitUserInterface(&argc, argv);
    const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
    for (int p : {panneau::ENVARB, panneau::LECARB, panneau::PRINC})
        if (Panel[p] <= 0) Panel[p] = LoadPanel(0, uir.c_str(), p);
    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
}
