// Standard-signal panel: both channels side by side, every committed
// change sent at once.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <QWidget>

#include <cmath>

namespace {

struct Plage {
    double min, max;
    int decimales;
};

// Frequency by unit code 1..5 (MHz: FreqMax).
Plage PlageFrequence(int code) {
    switch (code) {
    case 1: return {1, 999, 0};
    case 2: return {1, 999.999, 3};
    case 3: return {1, 999.999999, 6};
    case 4: return {1, 999.9999999, 6};
    default: return {1, FreqMax / 1000000.0, 6};
    }
}

// Pulse delay by unit code 0..3.
Plage PlageDelai(int code) {
    switch (code) {
    case 0: return {0, 999, 0};
    case 1: return {1, 999.9, 1};
    case 2: return {1, 999.999, 3};
    default: return {1, 2000, 3};
    }
}

void AppliquePlage(int panel, int control, const Plage& p) {
    SetCtrlAttribute(panel, control, ATTR_MIN_VALUE, p.min);
    SetCtrlAttribute(panel, control, ATTR_MAX_VALUE, p.max);
    SetCtrlAttribute(panel, control, ATTR_PRECISION, p.decimales);
}

// Amplitude: 4 decimals below 1, else 3; offset likewise on its magnitude.
void AffichePrecision(int panel, int control, double valeur) {
    SetCtrlAttribute(panel, control, ATTR_PRECISION, std::fabs(valeur) < 1 ? 4 : 3);
}

// The delay's unit ring or the degree sign in its place; the range text beside them stays.
void MontreUnitePhase(int panel, int base, bool delai) {
    if (QWidget* w = GetCtrlWidget(panel, param::UPHASE + base)) w->setVisible(delai);
    SetCtrlAttribute(panel, param::DEGRE + base, ATTR_VISIBLE, !delai);
}

void ChoixForme(int panel, int base, int canal) {
    int t = LitInt(panel, param::FORME + base);
    bool bruit = t == FORME_NOISE, dc = t == FORME_DC;

    Attenue(panel, param::SYM + base, t == FORME_SINE || t > FORME_PULSE);
    Attenue(panel, param::USYM + base, t == FORME_SINE || t > FORME_PULSE);
    Attenue(panel, param::PHASE + base, bruit || dc);
    Attenue(panel, param::UPHASE + base, bruit || dc);
    Attenue(panel, param::DEGRE + base, bruit || dc);
    Attenue(panel, param::FREQ + base, bruit || dc);
    Attenue(panel, param::UFREQ + base, bruit || dc);
    Attenue(panel, param::AMPL + base, dc);
    Attenue(panel, param::UAMPL + base, dc);

    const char* const* texteSym = nullptr;
    if (t == FORME_SQUARE) {
        AppliquePlage(panel, param::SYM + base, {20, 80, 1});
        SetCtrlAttribute(panel, param::SYM + base, ATTR_LABEL_TEXT, param_rapport[langue]);
        texteSym = param_msgsymSquare;
    } else if (t == FORME_RAMP) {
        AppliquePlage(panel, param::SYM + base, {0, 100, 1});
        SetCtrlAttribute(panel, param::SYM + base, ATTR_LABEL_TEXT, param_symetrie[langue]);
        texteSym = param_msgsymRamp;
    } else if (t == FORME_PULSE) {
        AppliquePlage(panel, param::SYM + base, {0.1, 99.9, 1});
        SetCtrlAttribute(panel, param::SYM + base, ATTR_LABEL_TEXT, param_rapport[langue]);
        texteSym = param_msgsymPulse;
    } else {
        SetCtrlAttribute(panel, param::SYM + base, ATTR_LABEL_TEXT, param_symetrie[langue]);   // dimmed
    }
    if (texteSym) SetCtrlAttribute(panel, param::USYM + base, ATTR_LABEL_TEXT, texteSym[langue]);

    const double* maxOffset = MaxDC2;
    const char* const* texteOffset = canal ? param_msgOff2 : param_msgOff1;
    if (dc) {
        maxOffset = MaxDC0;
        texteOffset = canal ? param_msgDC2 : param_msgDC1;
    } else if (bruit) {
        maxOffset = MaxDC1;
        texteOffset = canal ? param_msgMean2 : param_msgMean1;
    }
    SetCtrlAttribute(panel, param::OFFSET + base, ATTR_MIN_VALUE, -maxOffset[canal]);
    SetCtrlAttribute(panel, param::OFFSET + base, ATTR_MAX_VALUE, maxOffset[canal]);
    SetCtrlAttribute(panel, param::UOFFSET + base, ATTR_LABEL_TEXT, texteOffset[langue]);

    if (bruit) {
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_LABEL_TEXT, param_ecart[langue]);
        SetCtrlAttribute(panel, param::OFFSET + base, ATTR_LABEL_TEXT, param_moyenne[langue]);
        SetCtrlAttribute(panel, param::UAMPL + base, ATTR_LABEL_TEXT,
                         (canal ? param_msgStdev2 : param_msgStdev1)[langue]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MIN_VALUE, MinAmp[1]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MAX_VALUE, MaxDev[canal]);
    } else {
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_LABEL_TEXT, param_ampl[langue]);
        SetCtrlAttribute(panel, param::OFFSET + base, ATTR_LABEL_TEXT, param_offset[langue]);
        SetCtrlAttribute(panel, param::UAMPL + base, ATTR_LABEL_TEXT, (canal ? param_msgAmp2 : param_msgAmp1)[langue]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MIN_VALUE, MinAmp[0]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MAX_VALUE, MaxAmp[canal]);
    }
    // Noise: standard deviation (rms) and mean; otherwise peak to peak and DC.
    SetCtrlVal(panel, param::UAMPL + base, bruit ? "Vrms" : "Vpp");
    SetCtrlVal(panel, param::UOFFSET + base, bruit ? "Vavg" : "Vdc");

    if (t == FORME_PULSE) {
        SetCtrlAttribute(panel, param::PHASE + base, ATTR_LABEL_TEXT, param_delai[langue]);
        SetCtrlAttribute(panel, param::UPHASE + base, ATTR_LABEL_TEXT, param_msgDelay[langue]);
        // The delay's unit is a real choice; the phase is in degrees only.
        MontreUnitePhase(panel, base, true);
        AppliquePlage(panel, param::PHASE + base, PlageDelai(LitInt(panel, param::UPHASE + base)));
        return;
    }
    SetCtrlAttribute(panel, param::PHASE + base, ATTR_LABEL_TEXT, param_phase[langue]);
    AppliquePlage(panel, param::PHASE + base, {0, 360, 1});
    SetCtrlAttribute(panel, param::UPHASE + base, ATTR_LABEL_TEXT, param_msgPhase[langue]);
    MontreUnitePhase(panel, base, false);
}

void ValeurChangee(int panel, int control) {
    int base = control > param::UPHASE ? param::CH2 : 0;
    int canal = base ? 1 : 0;
    switch (control - base) {
    case param::FORME: ChoixForme(panel, base, canal); break;
    case param::UFREQ: {
        int code = LitInt(panel, control);
        if (code >= 1 && code <= 5) AppliquePlage(panel, param::FREQ + base, PlageFrequence(code));
        break;
    }
    case param::AMPL: {
        double a = CouplageAmplitude(canal, LitInt(panel, param::FORME + base), LitDouble(panel, control),
                                     LitDouble(panel, param::OFFSET + base));
        SetCtrlVal(panel, control, a);
        AffichePrecision(panel, control, a);
        break;
    }
    case param::OFFSET: {
        double o = CouplageOffset(canal, LitInt(panel, param::FORME + base), LitDouble(panel, control),
                                  LitDouble(panel, param::AMPL + base));
        SetCtrlVal(panel, control, o);
        AffichePrecision(panel, control, o);
        break;
    }
    case param::UPHASE: {
        int code = LitInt(panel, control);
        if (code >= 0 && code <= 3) AppliquePlage(panel, param::PHASE + base, PlageDelai(code));
        break;
    }
    default: break;
    }
}

// Phase, or for PULSE the delay converted to seconds with the unit of its ring.
void EnvoiPhase(int panel, int base, int canal) {
    double v = LitDouble(panel, param::PHASE + base);
    if (LitInt(panel, param::FORME + base) == FORME_PULSE)
        rq7310_MainDelay(canal, ConvUnite(v, LitInt(panel, param::UPHASE + base)));
    else
        rq7310_MainPhase(canal, v);
}

void Validation(int panel, int control) {
    if (control == param::QUITTER) {
        RemovePopup(0);
        return;
    }
    int base = control > param::UPHASE ? param::CH2 : 0;
    int canal = base ? 1 : 0;
    int forme = LitInt(panel, param::FORME + base);
    switch (control - base) {
    case param::FORME: {
        rq7310_ConfigMain(canal, forme);
        int t = 0, unite = 3, sortie = 0;
        double f = 0, a = 0, o = 0, ph = 0, sym = 0;
        rq7310_Setup(canal, &t, &f, &unite, &a, &o, &ph, &sym, &sortie);
        MAJ_ParamStandard(canal, t, f, unite, a, o, ph, sym, sortie);
        break;
    }
    case param::SORTIE: rq7310_MainOut(canal, LitInt(panel, control)); break;
    case param::FREQ:
    case param::UFREQ:
        rq7310_MainFreq(canal, ConvUnite(LitDouble(panel, param::FREQ + base), LitInt(panel, param::UFREQ + base)));
        break;
    case param::AMPL: rq7310_MainAmplitude(canal, forme, LitDouble(panel, control)); break;
    case param::OFFSET: rq7310_MainOffset(canal, forme, LitDouble(panel, control)); break;
    case param::SYM: rq7310_MainSym(canal, forme, LitDouble(panel, control)); break;
    case param::PHASE: EnvoiPhase(panel, base, canal); break;
    case param::UPHASE:
        if (forme == FORME_PULSE) EnvoiPhase(panel, base, canal);
        break;
    default: break;
    }
}

}   // namespace

int TraitParam(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_VAL_CHANGED) {
        ValeurChangee(panel, control);
    } else if (event == EVENT_COMMIT) {
        SetWaitCursor(1);
        Validation(panel, control);
        SetWaitCursor(0);
    }
    return 0;
}

void MAJ_ParamStandard(int channel, int waveformType, double frequency, int frequencyUnit, double amplitude,
                       double offset, double phase, double symmetry, int output) {
    int panel = Panel[panneau::PARAM];
    int base = channel == 1 ? param::CH2 : 0;
    SetCtrlVal(panel, param::SORTIE + base, output);
    SetCtrlVal(panel, param::UFREQ + base, frequencyUnit);
    TraitParam(panel, param::UFREQ + base, EVENT_VAL_CHANGED, nullptr, 0, 0);
    SetCtrlVal(panel, param::FREQ + base, frequency);
    SetCtrlVal(panel, param::AMPL + base, amplitude);
    AffichePrecision(panel, param::AMPL + base, amplitude);
    SetCtrlVal(panel, param::OFFSET + base, offset);
    AffichePrecision(panel, param::OFFSET + base, offset);
    SetCtrlVal(panel, param::SYM + base, symmetry);
    if (waveformType == FORME_PULSE) {
        int code = UNITE_UN;
        UniteDelai(phase, &phase, &code);
        SetCtrlVal(panel, param::UPHASE + base, code);
        TraitParam(panel, param::UPHASE + base, EVENT_VAL_CHANGED, nullptr, 0, 0);
    }
    SetCtrlVal(panel, param::PHASE + base, phase);
}
