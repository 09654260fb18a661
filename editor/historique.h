// The window's side of the document's undo history (core/document.h): every change of trace() is one
// step holding the changed range's values before and after, so that 100 steps of the whole buffer stay
// a few megabytes; the Undo and Redo items and the title follow the document's signals.
#pragma once

#include <cstddef>
#include <string>

#include "editor/edition.h"

// Name of a step: a catalogue entry, five texts.
using NomEtape = const char* const*;

constexpr int HISTORIQUE_MAX = 100;   // steps kept (the document's); the oldest go first

// These act on the workspace's current document (Document()), for the layers without a presenter.

// Around an edit of `buffer` (trace(), or a draft of kPoints values): remembers it, then records the
// changed range as one step. Nothing is recorded when nothing changed.
void DebutModif(NomEtape nom, double* buffer = nullptr);
void FinModif();

// One step undone or redone, the views repainted at once.
void Annuler(core::WaveformDocument& d = Document());
void Retablir(core::WaveformDocument& d = Document());
int NbEtapes();   // steps that can be undone
int NbEtapesRetablir();
size_t MemoireHistorique();   // bytes of values held by the steps

// The buffer now matches its file or the store read.
void MarqueEnregistre();
bool ModifsNonEnregistrees();
// Where the document comes from: a file (its path, and the name the title shows), or a store read
// back (no path); the title follows.
void NommeDocument(const std::string& chemin, const std::string& titre);
std::string TitreDocument();   // "" for a new document
// Main window title: "ZEMPRA version 2.0", " - " and the document's title when it has one, " *" while
// there are unsaved changes.
void MajTitre();
// Undo and Redo items: text naming the step in the current language, dimmed when nothing to do.
void MajMenuHistorique();
// Forgets every step; the buffer counts as saved.
void ViderHistorique();
