// File menu, recent files, printing and the waveform file formats (.arb, .trc).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern std::string titrePanel;                  // shared window title of loads and saves
struct LibereEchantillons {
    void operator()(int32_t* p) const;
};
using Echantillons = std::unique_ptr<int32_t[], LibereEchantillons>;
extern Echantillons waveformArray;              // decoded trace while the interval panel is open
extern int64_t nbSampleTRC;                     // its sample count

// Menus.
void GestionFichier(int menuBar, int menuItem, void* callbackData, int panel);
void MemoFichier(const std::string& path);
// Before the buffer is replaced or the program quits: with unsaved changes, asks Save / Discard /
// Cancel. True to go on (nothing unsaved, saved, or discarded); false leaves everything as it was.
bool ConfirmePerte();

// Loads and imports.
void OuvertureArb(std::string path);
void OuvertureTrace(std::string path);
int TraitSelec(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// ---- pure parts, no user interface

constexpr int64_t TAILLE_ARB = 16384 * 8;
constexpr int64_t ENTETE_TRC = 34;

enum { ARB_OK = 0, ARB_ERR_OUVERTURE = -1, ARB_ERR_TAILLE = -2, ARB_ERR_ECRITURE = -3 };
// Writes 16384 doubles little-endian through a temporary file moved over the old one.
int EcritArb(const std::string& path, const double* buffer);
// Reads a whole .arb into `buffer`; on failure `buffer` is left untouched.
int LitArb(const std::string& path, double* buffer);

// Room for n samples, in huge pages where the system offers them (fewer page faults).
Echantillons AlloueEchantillons(int64_t n);
// Sample count of a .trc of `size` bytes (0 when the header is incomplete).
int64_t NbEchantillonsTrc(int64_t size);
int32_t DecodeMotTrc(uint32_t word);
// Decodes n big-endian words starting at `data` (the bytes after the header).
void DecodeTrc(const unsigned char* data, int64_t n, int32_t* out);
void ReparerTrc(int32_t* samples, int64_t n);
// Start/width rule: the field not changed gives way so that s + w <= n.
void RegleDebutLargeur(int64_t n, int64_t* start, int64_t* width, bool startChanged);
// Resamples samples[s .. s+w-1] into 16384 points.
void ReechantillonneTrc(const int32_t* samples, int64_t s, int64_t w, double* out);
// Min/max view of samples[lo..hi] in at most 2*buckets points (every sample when fewer).
void VueDecimee(const int32_t* samples, int64_t lo, int64_t hi, int buckets, std::vector<double>* x,
                std::vector<double>* y);

// Recent list: the path of an entry ("" when free), the list update without the menu.
std::string CheminRecent(const std::string& entry);
void MemoListe(const std::string& path);
// Loader a path goes to: 1 .arb, 2 .trc, 0 neither (".arb" first, case ignored).
int TypeFichier(const std::string& path);
// A name typed without any extension gets `ext` (dialogs whose extension is forced).
std::string ForceExtension(const std::string& path, const char* ext);
// Base name for titles: after the last separator, lower case.
std::string NomBase(const std::string& path);
