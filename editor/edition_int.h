// Editor internals shared by its modules: value limits and read-out formats.
#pragma once

#include <string>

#include "core/document.h"
#include "shell/panels.h"

constexpr double VAL_MAX = 8191.0;
constexpr double VAL_MIN = -8192.0;

// "<prefix>%f[p0]": rounded, no decimals, never "-0".
std::string TexteArrondi(const char* prefix, double value);
// "<prefix>%i"
std::string TexteEntier(const char* prefix, int value);

// The document's signals to the Undo and Redo items and the title; to the selection band, the
// measuring markers and the bottom strip.
void ConnecteHistorique(core::WaveformDocument& doc);
void ConnecteSelection(core::WaveformDocument& doc);

// Drawing-mode entry for the Edit items barre::ITEM_DESSIN (curve) and barre::ITEM_SEGMENT.
void EntreeDessin(int item);
// Opens the models panel (barre::ITEM_MATH).
void OuvreMath();
// Opens the formula editor (barre::ITEM_FORMULE) and the spectrum window (barre::ITEM_SPECTRE).
void OuvreFormule();
void OuvreSpectre();
// Places a panel beside the main window when the screen has room, else under its graph.
void PlaceACote(int panel);
// Opens the point table (barre::ITEM_TABLEAU).
void OuvreTableau();
