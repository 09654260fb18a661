// The command set of the RQ7310 / RQ7320 generators as the window layer calls it: each function a
// thin wrapper over one method of the generator `g` stands for, returning the call's status
// (0, or a negative status: instrument::legacyStatus).
#pragma once

#include "driver/generateur.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Status of rq7310_ArbRead when the reply holds no complete waveform.
constexpr int RQ7310_ERR_NO_WAVEDATA = -20;
// Return code of a getter whose reply holds a number that is not finite.
constexpr int RQ7310_ERR_NOT_FINITE = -21;
// True for a status of the VISA layer (a transfer failed), false for the driver's own refusals.
inline bool rq7310_transferError(int status) { return status <= -0x40000000; }
// Basic wave.
int rq7310_Setup(Generateur& g, int channel, int* waveform, double* frequency, int* frequencyUnit, double* amplitude,
                 double* offset, double* phase, double* symmetry, int* output);
int rq7310_SendSetup(Generateur& g, int channel, int waveform, double frequency, double amplitude, double offset,
                     double phase, double symmetry, int output);
int rq7310_ConfigMain(Generateur& g, int channel, int waveform);
int rq7310_MainOut(Generateur& g, int channel, int output);
int rq7310_MainFreq(Generateur& g, int channel, double frequency);
int rq7310_MainAmplitude(Generateur& g, int channel, int waveform, double value);
int rq7310_MainOffset(Generateur& g, int channel, int waveform, double value);
int rq7310_MainSym(Generateur& g, int channel, int waveform, double value);
int rq7310_MainPhase(Generateur& g, int channel, double phase);
int rq7310_MainDelay(Generateur& g, int channel, double seconds);   // pulse delay, 0..2000 s

// Modulation, sweep, burst.
int rq7310_getModulation(Generateur& g, int channel, int* type, double* depth, double* frequency, double* deviation,
                         int* shape, int* source);
int rq7310_setModulation(Generateur& g, int channel, int type, double depth, double frequency, double deviation,
                         int shape, int source);
int rq7310_getSweep(Generateur& g, int channel, int* state, double* start, double* stop, double* time, int* source,
                    int* triggerMode, int* law, int* direction);
int rq7310_setSweep(Generateur& g, int channel, double start, double stop, double time, int source, int triggerMode,
                    int law, int direction);
int rq7310_trigSweep(Generateur& g, int channel);
int rq7310_offSweep(Generateur& g, int channel);   // switches the sweep off, settings kept
int rq7310_getBurst(Generateur& g, int channel, int* state, int* mode, double* period, double* startPhase,
                    int* sourceOrPolarity, int* triggerMode, int* cycles);
int rq7310_setBurst(Generateur& g, int channel, int mode, double period, double startPhase, int sourceOrPolarity,
                    int triggerMode, int cycles);
int rq7310_trigBurst(Generateur& g, int channel);
int rq7310_offBurst(Generateur& g, int channel);   // switches the burst off, settings kept

// Arbitrary-waveform stores (store numbers 1..10 = M50..M59).
int rq7310_ArbSelect(Generateur& g, int channel, int index);
// The waveform the channel's ARB mode plays (2..59), 0 when the reply names none.
int rq7310_getArb(Generateur& g, int channel, int* index);
// The names of the stores the list reports, into g.NomARB (emptied first).
int rq7310_ArbName(Generateur& g);
// Sends `points` (core::kPoints values) to the store with its name and playback settings.
int rq7310_ArbStores(Generateur& g, int store, const char* name, const double* points, double frequency,
                     double amplitude, double offset);
// The store's waveform into `points` (core::kPoints values); nothing written there on failure.
int rq7310_ArbRead(Generateur& g, int store, double* points);
