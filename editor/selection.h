// Selection of points on the main graph, the edits on it, the clipboard and the measuring cursors A and B.
#pragma once

#include "editor/edition.h"

class Editeur;

// Selection and markers of the workspace's current document (Document()).
// The selected range, both ends included. Without a selection: false, and the whole buffer.
bool PorteeSelection(int* first, int* last);
void Selectionne(int first, int last);   // ordered and kept within the buffer
void EffaceSelection();

// Edit items: cut, copy, paste, delete, select all / none, the transforms, the measuring cursors.
void GestionSelection(Editeur& e, int item);

// Mouse on the main graph outside the drawing modes: Shift+drag selects, a click without Shift clears
// the selection; with the measuring cursors on, a click places A and Ctrl+click places B (dragging moves them).
void SourisSelection(Editeur& e, int panel, int control, int event);

// Measuring cursors: shown or not (Edit item), placed on a point (which 0: A, 1: B; point -1 removes it).
void ActiveMesure(bool on);
bool MesureActive();
void PlaceCurseurMesure(int which, int point);
int CurseurMesure(int which);   // its point, or -1

// Volts at the output for a buffer value played at `amplitude` (Vpp) and `offset` (V): the 14-bit code the
// store transfer sends for it (truncated toward zero), full scale 8191 being +amplitude/2.
double TensionDe(double valeur, double amplitude, double offset);

// Bottom strip: the selection's range and the measures, from the document's points and its playback
// settings (frequency, amplitude and offset).
void MajBandeauSelection(core::WaveformDocument& d = Document());
