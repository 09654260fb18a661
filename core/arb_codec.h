// .arb waveform files: 16384 IEEE doubles, little-endian, nothing else. No user interface here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int POINTS_ARB = 16384;
constexpr int64_t TAILLE_ARB = POINTS_ARB * 8;

enum { ARB_OK = 0, ARB_ERR_OUVERTURE = -1, ARB_ERR_TAILLE = -2, ARB_ERR_ECRITURE = -3 };

// The file's bytes of a waveform, and back (false, `buffer` untouched, unless size is TAILLE_ARB).
void EncodeArb(const double* buffer, unsigned char* octets);
bool DecodeArb(const unsigned char* octets, size_t size, double* buffer);

// Writes 16384 doubles little-endian through a temporary file moved over the old one.
int EcritArb(const std::string& path, const double* buffer);
// Reads a whole .arb into `buffer`; on failure `buffer` is left untouched. Anything but a
// regular file is ARB_ERR_TAILLE (the file-format message).
int LitArb(const std::string& path, double* buffer);
