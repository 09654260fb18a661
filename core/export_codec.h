// Writing the editor's 16384 codes as CSV (index, code, volts), .npy (float64 codes), MATLAB .mat
// (variables codes and volts, 16384 × 1 doubles) or 16-bit WAV. Like .arb files: through a temporary file moved over
// the old one once complete. No user interface here.
#pragma once

#include <string>

enum { EXPORT_AUCUN = 0, EXPORT_CSV = 1, EXPORT_NPY = 2, EXPORT_WAV = 3, EXPORT_MAT = 4 };
int GenreExport(const std::string& path);

enum { EXP_OK = 0, EXP_ERR_OUVERTURE = -1, EXP_ERR_ECRITURE = -2, EXP_ERR_FORMAT = -3 };

// The bytes of each format. Volts are offset + code * (amplitude / 2) / 8191; a 16-bit WAV
// sample is code * 4 (full scale for full scale).
std::string EncodeCsv(const double* codes, double amplitude, double offset);
std::string EncodeNpy(const double* codes);
// Level 5, compressed; empty when the library fails.
std::string EncodeMat(const double* codes, double amplitude, double offset);
// Empty when the rate is outside 1 .. 10 MHz.
std::string EncodeWav(const double* codes, int frequence);

// By extension (EXP_ERR_FORMAT for any other); nothing is left behind on failure.
int EcritExport(const std::string& path, const double* codes, int frequence, double amplitude, double offset);
