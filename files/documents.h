// Several waveform documents: the tabs above the main graph, File > New, Close, Next and Previous
// document, the document a file or a store read back opens into, and the questions asked before a
// document's changes could be lost (closing it, quitting).
#pragma once

#include <string>

#include "core/document.h"

// Once the main window is loaded: the tabs follow the workspace's documents, their names, the current
// one and the language.
void ConnecteDocuments();
// What a tab calls a document: its title, or "Untitled n" (n given in the order documents are first
// named); without the unsaved mark.
std::string NomDocument(const core::WaveformDocument& d);
// Where a file or a store read back opens: the current document when it is untitled and unchanged,
// else a new one, made current, at the playback settings of the one that was (those an import in
// volts was scaled at).
core::WaveformDocument& DocumentPourOuvrir();
// File > Close of `d`: with unsaved changes, the question first (d made current); false when cancelled.
bool FermeDocument(core::WaveformDocument& d);
// Some document has unsaved changes.
bool DocumentsNonEnregistres();
// Before quitting: one question for each document with unsaved changes, in their order, each made
// current first so that the user sees what is asked about. False at the first Cancel (or a save not made).
bool ConfirmeTout();
// File > New, Close, Next and Previous document (barre::ITEM_NOUVEAU .. ITEM_DOC_PRECEDENT).
void GestionDocuments(int menuItem);
// The tab bar (princ::ONGLETS): the tab chosen makes its document current.
int TraitOnglets(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
