// Waveform buffer, main graph, drawing, models, point table.
#pragma once

#include <string>

#include "core/waveform.h"
#include "shell/main.h"

namespace core {
class WaveformDocument;
}

constexpr int NB_POINTS = core::kPoints;
constexpr int nbTab = NB_POINTS;   // points in the buffer

extern double tabTemp[NB_POINTS];   // working copy
extern double fctMath[NB_POINTS];   // last computed model
extern int typeDessin;              // 0 curve, 1 segment, 2 none
extern int start;
extern int cursX, precX, precY;
extern int plotmath, segment;

// The current document, its views (graph, read-outs, selection band, markers, title, Undo and Redo
// items) connected on first use.
core::WaveformDocument& Document();
// Redraws the graph and the read-outs from `buffer`: the document's points (at once, answering its
// pending change) or a draft.
void MinMax(const double* buffer);
int TraitGraph(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void GestionEdit(int menuBar, int menuItem, void* callbackData, int panel);

// Drawing modes (main window buttons princ::OK and princ::QUITTER, timer princ::TIMER).
int TimerTrace(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitModifCourbe(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Straight run between two points of tabTemp, both ends included.
void TraceRun(int x0, int y0, int x1, int y1);

// Mathematical models (panel panneau::MATH).
int TraitMath(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Model into fctMath[0 .. last-first]; 0, or -1 (message shown) when last < first.
int FonctionMath(int forme, int first, int last, int amplitude, int offset, int periods);
// Builds the preview in tabTemp from fctMath: span, action (0 replace, 1 add, 2 subtract,
// 3 multiply), then limit (echelle 0) or rescale to 8191 (echelle 1). Returns how many points of the span
// the limit changed (beyond -8192..8191, or not a number).
int CombineModele(int action, int first, int last, int echelle);

// Formula editor (panel panneau::FORMULE): preview in the models panel's style, then one step.
int TraitFormule(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Spectrum and loop seam (panel panneau::SPECTRE), redrawn from whatever the main graph shows.
int TraitSpectre(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void MajSpectre(const double* buffer);

// Reverse: tabTrace = -tabTrace, limited to 8191, then redrawn.
void Inverse();

// Point table (panels panneau::TABLEAU and panneau::TABNEW).
int TraitTableau(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitTabNew(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
std::string LigneTableau(int point, double value);   // "%d[w5] : %f[w5p0]"
std::string LigneTableau(int point, int value);      // "%d[w5] : %i[w5]"
// Value after " : " of a row; 0 when the text holds none.
int ValeurLigne(const std::string& row);
