// Waveform files by extension, without the user interface: one table of readers and writers that
// gives or takes the editor's 16384 points. A new format is one more line of each table.
#pragma once

#include <string>
#include <vector>

#include "core/arb_codec.h"
#include "core/import_codec.h"

enum {
    FORME_OK = 0,
    FORME_ERR_EXTENSION = -1,   // no reader (writer) for the file's extension
    FORME_ERR_OUVERTURE = -2,   // missing or unreadable (cannot be written)
    FORME_ERR_FORMAT = -3,      // not a waveform of its kind
};

// How a written .csv carries volts and the sample rate of a written .wav.
struct OptionsEcriture {
    int frequence = 48000;
    double amplitude = 1.0, offset = 0.0;
};

// Reads a waveform into `points` (POINTS_ARB values): .arb as it is; a .trc trace, text, sound or .npy
// file over the interval, column (channel) and scaling of `o`, resampled as `o` says (by default as
// a .trc trace is).
// On failure `points` is left as it was and *message says why, in English; for a text, sound or
// .npy file *erreur (when given) holds the import error, to be worded by the caller.
int LitForme(const std::string& path, std::vector<double>* points, std::string* message, const OptionsImport& o = {},
             ErreurImport* erreur = nullptr);
// Writes POINTS_ARB points in the format of the path's extension (.arb, .csv, .npy, .wav).
int EcritForme(const std::string& path, const double* points, std::string* message, const OptionsEcriture& o = {});

// Extensions with a reader / a writer (".arb", ...), for help texts.
std::vector<std::string> ExtensionsLues();
std::vector<std::string> ExtensionsEcrites();
