// File menu, recent files, printing and the waveform file formats (.arb, .trc).
#pragma once

#include <cstdint>
#include <string>

#include "core/arb_codec.h"
#include "core/reechantillonnage.h"
#include "core/trc_codec.h"
#include "editor/edition.h"

// Menus. Quit and the recent .cfg entries are the program's (app/), which passes the rest here.
void GestionFichier(int menuBar, int menuItem, void* callbackData, int panel);
void MemoFichier(const std::string& path);
// The path of the recent entry File-menu item `menuItem` stands for; "" when it is none.
std::string EntreeRecente(int menuItem);
// Before a document is closed or the program quits: with unsaved changes, `doc` is made current and
// asks Save / Discard / Cancel (naming it when several are open). True to go on (nothing unsaved,
// saved, or discarded); false leaves everything as it was.
bool ConfirmePerte(core::WaveformDocument& doc = Document());
// A file chosen outside the File menu (the waveform library, a recent file): opened as File > Open
// opens it, into a new document unless the current one is untitled and unchanged.
void OuvreChoisi(const std::string& path);

// The file dialog's patterns of File > Open: every waveform file read.
std::string MotifsOuverture();

// Loads and imports.
void OuvertureArb(std::string path);
void OuvertureTrace(std::string path);
int TraitSelec(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The selection panel over `n` samples read from `path`, which it holds while open; its OK is one undo
// step named `etape`. The interval is brought to the points by `methode` unless the user picks another;
// `pas`, the seconds between samples the file gives (0: none), offers the playback frequency that plays
// the interval at its own speed.
void MontreSelection(std::string path, const char* const* etape, Echantillons echantillons, int64_t n,
                     core::Reechantillonnage methode, double pas);
// Text, sound and .npy files: the column/channel panel, then the selection panel. Export as
// CSV, .npy or WAV (the WAV's rate asked on its panel).
void OuvertureImport(std::string path);
int TraitImport(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
void Exporte();
int TraitExport(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// ---- pure parts, no user interface (the .arb and .trc codecs are in arb_codec.h, trc_codec.h)

// Recent list: the path of an entry ("" when free), the list update without the menu.
std::string CheminRecent(const std::string& entry);
void MemoListe(const std::string& path);
// Loader a path goes to: 1 .arb, 2 .trc, 3 text, sound or .npy, 0 none (".arb" first, case ignored).
int TypeFichier(const std::string& path);
// A name typed without any extension gets `ext` (dialogs whose extension is forced).
std::string ForceExtension(const std::string& path, const char* ext);
// Base name for titles: after the last separator, with its own case.
std::string NomBase(const std::string& path);

// ---- messages about a file
// The error box of a file: its path, then `texte`.
void ErreurFichier(const std::string& chemin, const std::string& texte);
// False, the user told, when `chemin` is a folder or an empty file: nothing to read there.
bool FichierLisible(const std::string& chemin);
