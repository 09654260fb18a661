// Channel setting groups, unit codes, standard-signal limits and the
// amplitude/offset coupling.
#pragma once

#include "platform/ui/userint.h"

#include <QWidget>

class Generateur;

// The generator a panel acts on: the one it was opened for (LiePanneau), kept whatever the selector
// shows since; a panel never bound (the main window's playback bar) acts on the workspace's current
// one. A panel shown while its generator leaves the workspace acts on none (a closed object: nothing is
// sent); a hidden one is unbound then.
Generateur& GenerateurReglages(int panel);
// Binds `panel` to `g` from now on; among several generators, names `g` at the end of the panel's title
// (its texts set first).
void LiePanneau(int panel, Generateur& g);

// Standard signal of one channel, in driver and file order.
struct ParamStandard {
    int forme;          // 0 SINE .. 6 DC
    double frequence;   // Hz
    double amplitude;   // Vpp; NOISE: standard deviation in V
    double offset;      // V; NOISE: mean in V
    double phase;       // degrees; PULSE: delay in s
    double symetrie;    // %
    int sortie;         // 0 off, 1 on
};

struct ParamModulation {
    int type;            // 0 off, 1 AM, 2 DSBAM, 3 ASK, 4 FM, 5 FSK, 6 PM
    double profondeur;   // AM depth %, PM deviation in degrees
    double frequence;    // Hz: modulating or key frequency
    double deviation;    // Hz: FM deviation or FSK hop frequency
    int forme;           // SINE .. ARB
    int source;          // INT, EXT
};

struct ParamSweep {
    int etat;
    double debut;    // Hz
    double fin;      // Hz
    double temps;    // s
    int source;      // INT, EXT, MAN
    int modeTrig;    // OFF, ON
    int loi;         // LINE, LOG
    int direction;   // UP, DOWN
};

struct ParamBurst {
    int etat;
    int mode;             // 0 NCYC, 1 GATE
    double periode;       // s
    double phase;         // degrees
    int sourcePolarite;   // GATE: POS/NEG; NCYC: INT/EXT/MAN
    int front;            // OFF, RISE, FALL
    int cycles;
};

// Generator values: standard shapes (ParamStandard::forme) and modulation types (ParamModulation::type).
enum { FORME_SINE, FORME_SQUARE, FORME_RAMP, FORME_PULSE, FORME_NOISE, FORME_ARB, FORME_DC };
enum { MOD_OFF, MOD_AM, MOD_DSBAM, MOD_ASK, MOD_FM, MOD_FSK, MOD_PM };

// Unit codes: a value shown in unit c is value * 10^(3c - 9) in Hz or s.
enum { UNITE_NS = 0, UNITE_MICRO = 1, UNITE_MILLI = 2, UNITE_UN = 3, UNITE_KILO = 4, UNITE_MEGA = 5 };

// Standard-signal limits, indexed by channel (MinAmp: [0] amplitude, [1] noise deviation).
extern const double MaxAmp[2];
extern const double MinAmp[2];
extern const double MaxDC0[2];
extern const double MaxDC1[2];
extern const double MaxDC2[2];
extern const double MaxDev[2];

// value * 10^(3*code - 9).
double ConvUnite(double valeur, int code);
// Frequency text of a code 1..5 ("µHz" .. "MHz"); "" otherwise.
const char* TexteUniteFreq(int code);

// Read-back display units: Hz -> mHz/Hz/kHz; s -> µs/ms/s; delay s -> ns/µs/ms/s.
void UniteFrequence(double hertz, double* valeur, int* code);
// As UniteFrequence, but a value beyond the kHz range goes to MHz so that a control does not clip it.
void UniteFrequenceMax(double hertz, double* valeur, int* code);
void UnitePeriode(double secondes, double* valeur, int* code);
void UniteDelai(double secondes, double* valeur, int* code);

// Coupling: returns the adjusted value of the quantity just changed.
// Amplitude (standard deviation for NOISE) against the offset (mean).
double CouplageAmplitude(int canal, int forme, double amplitude, double offset);
// Offset (mean for NOISE) against the amplitude (deviation); DC unchanged.
double CouplageOffset(int canal, int forme, double offset, double amplitude);

// The state a settings panel keeps between its callbacks (a QObject made from a parent): the panel's
// callback data, made on first use and owned by the panel's window. One type per panel.
template <class Etat>
Etat& EtatPanneau(int panel) {
    void* d = nullptr;
    GetPanelCallbackData(panel, &d);
    if (!d) {
        d = new Etat(GetPanelWidget(panel));
        SetPanelCallbackData(panel, d);
    }
    return *static_cast<Etat*>(d);
}

// Reading and dimming panel controls.
inline int LitInt(int panel, int control) {
    int v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

inline double LitDouble(int panel, int control) {
    double v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

inline void Attenue(int panel, int control, bool dim) { SetCtrlAttribute(panel, control, ATTR_DIMMED, dim ? 1 : 0); }

// Sweep and burst panels: whether the mode is on for the chosen channel, the off button dimmed
// when there is nothing to switch off.
struct ControlesMode {
    int canal, etat, arret;
    int (*couper)(Generateur& g, int canal);   // the driver call that switches the mode off
    const char* nom;                           // the mode as the status line names it
};
void MontreEtatMode(int panel, const ControlesMode& c, bool marche);
// Switches the mode off on the panel's channel and says so in the status line.
void ArreteMode(int panel, const ControlesMode& c);
// After the mode was sent on (marche) or off on `canal` with driver status `st`: the panel's state and the
// status line.
void SigneEnvoiMode(int panel, const ControlesMode& c, int canal, int st, bool marche);
