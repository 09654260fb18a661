// Instrument session and command set of the RQ7310 / RQ7320 generators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Connection state (set only by the session functions).
extern int Pcom;             // 1 while a recognised generator is open
extern double FreqMax;       // frequency ceiling in Hz of the identified model
extern char identRQ[201];    // toolbar identification text
extern char StrIdent[101];   // reply to *IDN?
extern int driverStatus;     // last status of any rq7310_ function

// Return code of rq7310_ArbRecall when the reply holds no complete waveform.
constexpr int RQ7310_ERR_NO_WAVEDATA = -20;
// Return code of a getter whose reply holds a number that is not finite.
constexpr int RQ7310_ERR_NOT_FINITE = -21;
// True for a status of the VISA layer (a transfer failed), false for the driver's own refusals.
inline bool rq7310_transferError(int status) { return status <= -0x40000000; }
// Largest magnitude a real argument may have (no setting comes near it); setters refuse more.
constexpr double RQ7310_LARGEST = 1e15;

// Session (instrument session).
int InitConnexion();
void CloseConnexion();
// Writes one command in one message; a command without its own line end ends at the message's
// END, or with a line feed on a link that has none (raw socket).
int Envoi(const char* text);
// The toolbar's last place: the connection button (and the generator's identity when connected).
void AfficheCom();
// AfficheCom answers the workspace's languageChanged from now on (once): connected after the toolbar's
// own handler (ConnecteLangue), which rebuilds the toolbar first.
void ConnecteLangueConnexion();
// After a failed transfer: when the link is gone (lost, or a timeout and then no answer to
// *IDN?) closes the session and tells the user. True when it did.
bool VerifieLiaison(int status);
int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Range checks.
int rq7310_invalid_integer_range(int value, int min, int max, int code);
int rq7310_invalid_real_range(double value, double min, double max, int code);

// Basic wave.
int rq7310_Setup(int channel, int* waveform, double* frequency, int* frequencyUnit, double* amplitude, double* offset,
                 double* phase, double* symmetry, int* output);
int rq7310_SendSetup(int channel, int waveform, double frequency, double amplitude, double offset, double phase,
                     double symmetry, int output);
int rq7310_ConfigMain(int channel, int waveform);
int rq7310_MainOut(int channel, int output);
int rq7310_MainFreq(int channel, double frequency);
int rq7310_MainAmplitude(int channel, int waveform, double value);
int rq7310_MainOffset(int channel, int waveform, double value);
int rq7310_MainSym(int channel, int waveform, double value);
int rq7310_MainPhase(int channel, double phase);
int rq7310_MainDelay(int channel, double seconds);   // pulse delay, 0..2000 s

// Modulation, sweep, burst.
int rq7310_getModulation(int channel, int* type, double* depth, double* frequency, double* deviation, int* shape,
                         int* source);
int rq7310_setModulation(int channel, int type, double depth, double frequency, double deviation, int shape,
                         int source);
int rq7310_getSweep(int channel, int* state, double* start, double* stop, double* time, int* source, int* triggerMode,
                    int* law, int* direction);
int rq7310_setSweep(int channel, double start, double stop, double time, int source, int triggerMode, int law,
                    int direction);
int rq7310_trigSweep(int channel);
int rq7310_offSweep(int channel);   // switches the sweep off, settings kept
int rq7310_getBurst(int channel, int* state, int* mode, double* period, double* startPhase, int* sourceOrPolarity,
                    int* triggerMode, int* cycles);
int rq7310_setBurst(int channel, int mode, double period, double startPhase, int sourceOrPolarity, int triggerMode,
                    int cycles);
int rq7310_trigBurst(int channel);
int rq7310_offBurst(int channel);   // switches the burst off, settings kept

// Arbitrary-waveform stores (store numbers 1..10 = M50..M59).
int rq7310_ArbSelect(int channel, int index);
// The waveform the channel's ARB mode plays (2..59), 0 when the reply names none.
int rq7310_getArb(int channel, int* index);
// The names point into driver-owned 30-byte texts, rewritten by each call; callers never free them.
int rq7310_ArbName(char* names[10]);   // names point to driver-owned texts, valid until the next call
int rq7310_ArbStores(int store, const char* name, double frequency, double amplitude, double offset);
int rq7310_ArbRecall(int store);   // into tabTrace
// As rq7310_ArbRecall, into `points` (NB_POINTS values); nothing written there on failure.
int rq7310_ArbRead(int store, double* points);
