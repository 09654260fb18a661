// .trc oscilloscope traces: a 34-byte header, then 32-bit big-endian words of 16-bit samples
// (20-bit field, bias 0x80000). Decoding, repair, resampling and the min/max view; no user interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/arb_codec.h"

struct LibereEchantillons {
    void operator()(int32_t* p) const;
};
using Echantillons = std::unique_ptr<int32_t[], LibereEchantillons>;

constexpr int64_t ENTETE_TRC = 34;

// Room for n samples; a long trace in huge pages where the system offers them (fewer page faults).
Echantillons AlloueEchantillons(int64_t n);
// Sample count of a .trc of `size` bytes (0 when the header is incomplete).
int64_t NbEchantillonsTrc(int64_t size);
int32_t DecodeMotTrc(uint32_t word);
// Decodes n big-endian words starting at `data` (the bytes after the header).
void DecodeTrc(const unsigned char* data, int64_t n, int32_t* out);
void ReparerTrc(int32_t* samples, int64_t n);
// Start/width rule: the field not changed gives way so that s + w <= n.
void RegleDebutLargeur(int64_t n, int64_t* start, int64_t* width, bool startChanged);
// Resamples samples[s .. s+w-1] into POINTS_ARB points.
void ReechantillonneTrc(const int32_t* samples, int64_t s, int64_t w, double* out);
// Min/max view of samples[lo..hi] in at most 2*buckets points (every sample when fewer).
void VueDecimee(const int32_t* samples, int64_t lo, int64_t hi, int buckets, std::vector<double>* x,
                std::vector<double>* y);

enum {
    TRC_OK = 0,
    TRC_ERR_ABSENT = -1,    // missing or unreadable: nothing is said
    TRC_ERR_FORMAT = -2,    // not a regular file, fewer than 2 samples or more than 32-bit fields hold
    TRC_ERR_LECTURE = -3,   // no room, or the read fell short
};
// Reads, decodes and repairs a whole trace; *samples and *n are set only on TRC_OK.
int LitTrc(const std::string& path, Echantillons* samples, int64_t* n);
