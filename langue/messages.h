// Errors of the waveform code (core/), worded in the user's language (0 French .. 4 Italian).
#pragma once

#include <string>

#include "core/formule.h"
#include "core/import_codec.h"

// "Not a number (line 12): abc": the error's text, its place and its detail.
std::string MessageImport(const ErreurImport& e, int langue);
// The formula's error with its position and token.
std::string TexteErreurFormule(const ResultatFormule& r, int langue);
