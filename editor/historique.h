// Undo history of the waveform buffer: every change of tabTrace is one step holding the changed
// range's values before and after, so that 100 steps of the whole buffer stay a few megabytes.
#pragma once

#include <cstddef>

// Name of a step: a catalogue entry, five texts.
using NomEtape = const char* const*;

constexpr int HISTORIQUE_MAX = 100;   // steps kept; the oldest go first

// Around an edit of `buffer` (tabTrace, or tabTemp while drawing): remembers it, then records the
// changed range as one step. Nothing is recorded when nothing changed. Edits of tabTemp wait as
// drawing steps until ValideDessin (each becomes a step of tabTrace; called before tabTemp is
// copied into tabTrace) or AbandonneDessin.
void DebutModif(NomEtape nom, double* buffer = nullptr);
void FinModif();
void ValideDessin();
void AbandonneDessin();

void Annuler();
void Retablir();
int NbEtapes();   // steps that can be undone
int NbEtapesRetablir();
size_t MemoireHistorique();   // bytes of values held by the steps

// The buffer now matches its file or the store read.
void MarqueEnregistre();
bool ModifsNonEnregistrees();
// Main window title: as last set, with " *" while there are unsaved changes.
void MajTitre();
// Undo and Redo items: text naming the step in the current language, dimmed when nothing to do.
void MajMenuHistorique();
// Forgets every step; the buffer counts as saved.
void ViderHistorique();
