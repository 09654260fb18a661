// What the editor's tests read back: points as a vector, bit-exact comparison, a main-window text, a
// menu item's name.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "editor/edition.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/panels.h"

inline std::vector<double> Vecteur(const double* b, int n = nbTab) { return std::vector<double>(b, b + n); }

inline bool MemesBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

inline std::string Texte(int control) {
    char t[1024] = "";
    GetCtrlVal(Panel[panneau::PRINC], control, t);
    return t;
}

inline std::string TexteItem(int item) {
    char t[1024] = "";
    GetMenuBarAttribute(menu, item, ATTR_ITEM_NAME, t);
    return t;
}
