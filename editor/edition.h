// Waveform buffer, main graph, drawing, models, point table.
#pragma once

#include <string>

#include "core/document.h"
#include "core/waveform.h"
#include "shell/main.h"

constexpr int NB_POINTS = core::kPoints;
constexpr int nbTab = NB_POINTS;   // points in the buffer

// The workspace's current document, for the layers that edit it without a presenter (files, store
// read-back); the editor's handlers use the one of the presenter they are given.
core::WaveformDocument& Document();
// MinMax of the current document's presenter: redraws the graph and the read-outs from `buffer`, the
// document's points (at once, answering its pending change) or a draft.
void MinMax(const double* buffer);
// Before a file or a trace is loaded: the current document's points copied into its presenter's working
// copy (tabTemp), the curve before the load.
void CopieTravail();

// Handlers of the editor's controls and Edit items; their callback data is the presenter (Editeur,
// editor/editeur.h) given by Editeur::Attache. Without it they do nothing.
int TraitGraph(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The overview strip under the main graph (editor/apercu.h).
int TraitApercu(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void GestionEdit(int menuBar, int menuItem, void* callbackData, int panel);

// Drawing modes (main window buttons princ::OK and princ::QUITTER, timer princ::TIMER).
int TimerTrace(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitModifCourbe(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Mathematical models (panel panneau::MATH).
int TraitMath(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Formula editor (panel panneau::FORMULE): preview in the models panel's style, then one step.
int TraitFormule(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Spectrum and loop seam (panel panneau::SPECTRE), redrawn from whatever the main graph shows.
int TraitSpectre(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Point table (panels panneau::TABLEAU and panneau::TABNEW).
int TraitTableau(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitTabNew(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
std::string LigneTableau(int point, double value);   // "%d[w5] : %f[w5p0]"
std::string LigneTableau(int point, int value);      // "%d[w5] : %i[w5]"
// Value after " : " of a row; 0 when the text holds none.
int ValeurLigne(const std::string& row);
