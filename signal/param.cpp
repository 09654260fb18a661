// Standard-signal panel: both channels side by side, every committed
// change sent at once.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/champ.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <QWidget>

#include <cmath>
#include <set>
#include <string>

namespace {

// Marks and units belong to the panel and outlive a single event. The units must match what the
// rings show, since the next conversion starts from them.
struct EtatParam : QObject {
    using QObject::QObject;
    // Apply mode: the controls changed and not yet sent (CH2 ones with their param::CH2 offset).
    std::set<int> modifies;
    // The unit shown by each channel's frequency and delay rings, to convert the number when it changes.
    int uniteFreq[2] = {UNITE_UN, UNITE_UN};
    int uniteDelai[2] = {UNITE_UN, UNITE_UN};
};

EtatParam& Etat(int panel) { return EtatPanneau<EtatParam>(panel); }

// Bounds are in the unit shown, not in the base unit; `decimales` is the least number of decimals
// to display.
struct Plage {
    double min, max;
    int decimales;
};

// Frequency by unit code 1..5 (MHz: the ceiling of the model of `panel`'s generator).
Plage PlageFrequence(int panel, int code) {
    switch (code) {
    case 1: return {1, 999, 0};
    case 2: return {1, 999.999, 3};
    case 3: return {1, 999.999999, 6};
    case 4: return {1, 999.9999999, 6};
    // Any other code also lands here, so ValeurChangee and MAJ_ParamStandard rule out codes
    // outside 1 to 5 before calling.
    default: return {1, GenerateurReglages(panel).FreqMax() / 1000000.0, 6};
    }
}

// Pulse delay by unit code 0..3.
Plage PlageDelai(int code) {
    switch (code) {
    // Only this smallest unit accepts a delay of 0; the larger ones start at 1.
    case 0: return {0, 999, 0};
    case 1: return {1, 999.9, 1};
    case 2: return {1, 999.999, 3};
    default: return {1, 2000, 3};
    }
}

// Also resets the precision to the unit's minimum, so a caller that needs more decimals must set
// them afterwards.
void AppliquePlage(int panel, int control, const Plage& p) {
    SetCtrlAttribute(panel, control, ATTR_MIN_VALUE, p.min);
    SetCtrlAttribute(panel, control, ATTR_MAX_VALUE, p.max);
    SetCtrlAttribute(panel, control, ATTR_PRECISION, p.decimales);
}

// Amplitude: 4 decimals below 1, else 3; offset likewise on its magnitude.
void AffichePrecision(int panel, int control, double valeur) {
    // 0.25 is shown as 0.2500 and 2.5 as 2.500; the magnitude is used so that -0.25 gets the same
    // decimals as 0.25.
    SetCtrlAttribute(panel, control, ATTR_PRECISION, std::fabs(valeur) < 1 ? 4 : 3);
}

// The delay's unit ring or the degree sign in its place; the range text beside them stays.
void MontreUnitePhase(int panel, int base, bool delai) {
    if (QWidget* w = GetCtrlWidget(panel, param::UPHASE + base)) w->setVisible(delai);
    SetCtrlAttribute(panel, param::DEGRE + base, ATTR_VISIBLE, !delai);
}

// Fits one channel's labels, ranges and dimming to the waveform its ring shows, without sending
// anything. The ring must be set first, and Relit calls this before it loads the numbers.
void ChoixForme(int panel, int base, int canal) {
    int t = LitInt(panel, param::FORME + base);
    bool bruit = t == FORME_NOISE, dc = t == FORME_DC;

    // This depends on the order of the waveform codes: those after FORME_PULSE are taken to have
    // no symmetry. A new code placed there would be dimmed too.
    Attenue(panel, param::SYM + base, t == FORME_SINE || t > FORME_PULSE);
    Attenue(panel, param::USYM + base, t == FORME_SINE || t > FORME_PULSE);
    Attenue(panel, param::PHASE + base, bruit || dc);
    Attenue(panel, param::UPHASE + base, bruit || dc);
    Attenue(panel, param::DEGRE + base, bruit || dc);
    Attenue(panel, param::FREQ + base, bruit || dc);
    Attenue(panel, param::UFREQ + base, bruit || dc);
    // With DC the offset is the only number left to set.
    Attenue(panel, param::AMPL + base, dc);
    Attenue(panel, param::UAMPL + base, dc);

    const char* const* texteSym = nullptr;
    if (t == FORME_SQUARE) {
        // The symmetry limits of the three waveforms are repeated in ChampStandard, which does the
        // actual check; keep both in step.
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
    // For the other waveforms the pointer stays null and the old range text remains, dimmed.
    if (texteSym) SetCtrlAttribute(panel, param::USYM + base, ATTR_LABEL_TEXT, texteSym[langue]);

    // The offset limit depends on the waveform as well as on the channel: one table for DC, one
    // for noise and this one for the rest.
    const double* maxOffset = MaxDC2;
    const char* const* texteOffset = canal ? param_msgOff2 : param_msgOff1;
    if (dc) {
        maxOffset = MaxDC0;
        texteOffset = canal ? param_msgDC2 : param_msgDC1;
    } else if (bruit) {
        maxOffset = MaxDC1;
        texteOffset = canal ? param_msgMean2 : param_msgMean1;
    }
    // One magnitude serves both ends. These are the widest bounds; the amplitude narrows them
    // further when ChampStandard checks the field.
    SetCtrlAttribute(panel, param::OFFSET + base, ATTR_MIN_VALUE, -maxOffset[canal]);
    SetCtrlAttribute(panel, param::OFFSET + base, ATTR_MAX_VALUE, maxOffset[canal]);
    SetCtrlAttribute(panel, param::UOFFSET + base, ATTR_LABEL_TEXT, texteOffset[langue]);

    // For noise the amplitude field holds the standard deviation and the offset field the mean, so
    // labels, minimum and maximum all change with the meaning.
    if (bruit) {
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_LABEL_TEXT, param_ecart[langue]);
        SetCtrlAttribute(panel, param::OFFSET + base, ATTR_LABEL_TEXT, param_moyenne[langue]);
        SetCtrlAttribute(panel, param::UAMPL + base, ATTR_LABEL_TEXT,
                         (canal ? param_msgStdev2 : param_msgStdev1)[langue]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MIN_VALUE, MinAmp[1]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MAX_VALUE, MaxDev[canal]);
    } else {
        // The ordinary labels and limits are written back each time, since a previous noise
        // setting would otherwise leave its own.
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_LABEL_TEXT, param_ampl[langue]);
        SetCtrlAttribute(panel, param::OFFSET + base, ATTR_LABEL_TEXT, param_offset[langue]);
        SetCtrlAttribute(panel, param::UAMPL + base, ATTR_LABEL_TEXT, (canal ? param_msgAmp2 : param_msgAmp1)[langue]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MIN_VALUE, MinAmp[0]);
        SetCtrlAttribute(panel, param::AMPL + base, ATTR_MAX_VALUE, MaxAmp[canal]);
    }
    // Noise: standard deviation (rms) and mean; otherwise peak to peak and DC.
    SetCtrlVal(panel, param::UAMPL + base, bruit ? "Vrms" : "Vpp");
    SetCtrlVal(panel, param::UOFFSET + base, bruit ? "Vavg" : "Vdc");

    // A pulse uses the phase field for its delay. The early return keeps the phase label and the 0
    // to 360 range below from replacing the delay's.
    if (t == FORME_PULSE) {
        SetCtrlAttribute(panel, param::PHASE + base, ATTR_LABEL_TEXT, param_delai[langue]);
        SetCtrlAttribute(panel, param::UPHASE + base, ATTR_LABEL_TEXT, param_msgDelay[langue]);
        // The delay's unit is a real choice; the phase is in degrees only.
        MontreUnitePhase(panel, base, true);
        // The range follows the unit the ring shows at this moment; nothing is converted here.
        AppliquePlage(panel, param::PHASE + base, PlageDelai(LitInt(panel, param::UPHASE + base)));
        return;
    }
    SetCtrlAttribute(panel, param::PHASE + base, ATTR_LABEL_TEXT, param_phase[langue]);
    AppliquePlage(panel, param::PHASE + base, {0, 360, 1});
    SetCtrlAttribute(panel, param::UPHASE + base, ATTR_LABEL_TEXT, param_msgPhase[langue]);
    MontreUnitePhase(panel, base, false);
}

// Decimals enough to show `v` exactly (up to 12), never fewer than `min`.
int Decimales(double v, int min) {
    // With v = 0.0025 and min = 3, three decimals would give 0.003 or 0.002, so the loop goes on
    // to 4 and stops there. Zero passes at once and gets `min`.
    for (int d = min; d < 12; d++) {
        const double p = std::pow(10.0, d);
        // The tolerance is relative because a decimal number is rarely exact in binary; a strict
        // comparison could run on to 12 for a short number.
        if (std::fabs(std::round(v * p) / p - v) <= 1e-9 * std::fabs(v)) return d;
    }
    return 12;
}

// Number `control` shown in unit `code` after its ring changed from `ancien`: the quantity stays
// (a unit change never moves the output), its range and precision those of the new unit.
void ConvertitAffichage(int panel, int control, int ancien, int code, const Plage& p) {
    // The number still belongs to the old unit and is read before anything is written: 2.5 ms
    // turned to seconds becomes 0.0025.
    const double v = ConvUnite(LitDouble(panel, control), ancien) / ConvUnite(1.0, code);
    AppliquePlage(panel, control, p);
    SetCtrlVal(panel, control, v);
    // Set after AppliquePlage, which has just put the unit's minimum back: 0.0025 s needs 4
    // decimals where the range gives 3.
    SetCtrlAttribute(panel, control, ATTR_PRECISION, Decimales(v, p.decimales));
}

// Handles what a new value changes on the panel itself; sending waits for the commit in
// Validation.
void ValeurChangee(int panel, int control) {
    // CH1's controls end at param::UPHASE, and CH2's repeat them shifted by param::CH2. This test
    // and the subtraction below hold only while the identifiers keep that layout.
    int base = control > param::UPHASE ? param::CH2 : 0;
    int canal = base ? 1 : 0;
    switch (control - base) {
    case param::FORME: ChoixForme(panel, base, canal); break;
    case param::UFREQ: {
        int code = LitInt(panel, control);
        // A code outside the table changes neither the number nor the unit kept, so a later valid
        // choice still converts from the right one.
        if (code < 1 || code > 5) break;
        // The ring already shows the new unit, so the old one can come only from the state. It is
        // updated just after the conversion, ready for the next change.
        ConvertitAffichage(panel, param::FREQ + base, Etat(panel).uniteFreq[canal], code, PlageFrequence(panel, code));
        Etat(panel).uniteFreq[canal] = code;
        break;
    }
    case param::UPHASE: {
        int code = LitInt(panel, control);
        // Delay codes start at 0, one lower than those of the frequency.
        if (code < 0 || code > 3) break;
        ConvertitAffichage(panel, param::PHASE + base, Etat(panel).uniteDelai[canal], code, PlageDelai(code));
        Etat(panel).uniteDelai[canal] = code;
        break;
    }
    default: break;
    }
}

const char* Cible(int canal) { return canal ? "CH2" : "CH1"; }

// The limits of a field of the standard signal, by channel and waveform; amplitude and offset
// against each other (the peak stays within the channel's limit).
Champ ChampStandard(int panel, int base, int canal, int champ) {
    const int forme = LitInt(panel, param::FORME + base);
    // These are the numbers on the panel, not those the generator holds, so in Apply mode a change
    // not yet sent already counts in the limits.
    const double ampl = LitDouble(panel, param::AMPL + base), offset = LitDouble(panel, param::OFFSET + base);
    // Stays as it is for a control that holds no typed number: a range of 0 to 0, no ring.
    Champ c{saisie::Grandeur::Nombre, Cible(canal), 0, 0, ""};
    switch (champ) {
    case param::FREQ:
        // Bounds are in Hz whatever the ring shows. The ring goes along because a unit may be
        // typed with the number.
        c = {saisie::Grandeur::Frequence, Cible(canal),    1e-6, GenerateurReglages(panel).FreqMax(), "Hz",
             param::UFREQ + base,         NomModele(panel)};
        break;
    case param::AMPL:
        if (forme == FORME_NOISE)
            c = {saisie::Grandeur::Tension, Cible(canal), MinAmp[1],
                 CouplageAmplitude(canal, forme, MaxDev[canal], offset), "V"};
        else
            c = {saisie::Grandeur::Tension, Cible(canal), MinAmp[0],
                 CouplageAmplitude(canal, forme, MaxAmp[canal], offset), "V"};
        break;
    case param::OFFSET: {
        const double m = forme == FORME_DC ? MaxDC0[canal] : forme == FORME_NOISE ? MaxDC1[canal] : MaxDC2[canal];
        // The coupling is asked for each sign, and the smaller magnitude wins. If m is 5 and the
        // coupling allows -3 and 3, the range becomes -3 to 3; if it allows more than 5, m remains
        // the limit.
        c = {saisie::Grandeur::Tension, Cible(canal), -std::min(m, -CouplageOffset(canal, forme, -m, ampl)),
             std::min(m, CouplageOffset(canal, forme, m, ampl)), "V"};
        break;
    }
    case param::SYM:
        c = {saisie::Grandeur::Pourcent, Cible(canal),
             forme == FORME_SQUARE  ? 20.0
             : forme == FORME_PULSE ? 0.1
                                    : 0.0,
             forme == FORME_SQUARE  ? 80.0
             : forme == FORME_PULSE ? 99.9
                                    : 100.0,
             "%"};
        break;
    case param::PHASE:
        // The pulse delay brings its unit ring; the phase has none, which is how LitStandard tells
        // them apart.
        if (forme == FORME_PULSE)
            c = {saisie::Grandeur::Temps, Cible(canal), 0, 2000, "s", param::UPHASE + base};
        else
            c = {saisie::Grandeur::Degre, Cible(canal), 0, 360, "°"};
        break;
    default: break;
    }
    return c;
}

// Reads a typed field of the panel; its ring's range follows a unit typed.
bool LitStandard(int panel, int control, double* valeur) {
    const int base = control > param::UPHASE ? param::CH2 : 0;
    const int canal = base ? 1 : 0;
    const Champ c = ChampStandard(panel, base, canal, control - base);
    // A refusal leaves the range, the precision and the unit kept as they were.
    if (!LitChamp(panel, control, c, valeur)) return false;
    if (c.anneau) {
        // Read after LitChamp, which may have moved the ring to the unit typed.
        const int code = LitInt(panel, c.anneau);
        const Plage p = control - base == param::FREQ ? PlageFrequence(panel, code) : PlageDelai(code);
        AppliquePlage(panel, control, p);
        // The decimals come from the number displayed and not from *valeur, which is in the base
        // unit: 2.5 kHz is displayed as 2.5 but returned as 2500.
        SetCtrlAttribute(panel, control, ATTR_PRECISION, Decimales(LitDouble(panel, control), p.decimales));
        (control - base == param::FREQ ? Etat(panel).uniteFreq : Etat(panel).uniteDelai)[canal] = code;
    } else if (control - base == param::AMPL || control - base == param::OFFSET) {
        // Amplitude and offset have no unit ring, so the value returned is also the one displayed.
        AffichePrecision(panel, control, *valeur);
    }
    return true;
}

// Sends one field of channel `canal` (control without its CH2 offset), read and checked first;
// the status line says what was sent. False when the field was refused.
bool EnvoiChamp(int panel, int base, int canal, int champ) {
    const int control = champ + base;
    const int forme = LitInt(panel, param::FORME + base);
    // The output switch and the waveform hold no number to check, so they are sent before
    // LitStandard comes into play.
    if (champ == param::SORTIE) {
        // True means the field was passed to the driver; a negative status shows only on the
        // status line.
        const int st = rq7310_MainOut(GenerateurReglages(panel), canal, LitInt(panel, control));
        const std::string quoi = NomChamp(panel, control) + (LitInt(panel, control) ? " ON" : " OFF");
        Statut(st >= 0, Cible(canal), quoi.c_str());
        return true;
    }
    if (champ == param::FORME) {
        const int st = rq7310_ConfigMain(GenerateurReglages(panel), canal, forme);
        // Starts empty so that the message still has a valid string if the label cannot be read.
        char nomForme[256] = "";
        GetLabelFromIndex(panel, control, forme, nomForme);
        Statut(st >= 0, Cible(canal), nomForme);
        return true;
    }
    double v = 0;
    // v comes back in base units (Hz, V, s, % or degrees), whatever the unit on the ring.
    if (!LitStandard(panel, control, &v)) return false;
    int st = 0;
    const char* symbole = ChampStandard(panel, base, canal, champ).symbole;
    switch (champ) {
    case param::FREQ: st = rq7310_MainFreq(GenerateurReglages(panel), canal, v); break;
    // The waveform goes with the value because the same field means standard deviation for noise
    // and peak to peak otherwise.
    case param::AMPL: st = rq7310_MainAmplitude(GenerateurReglages(panel), canal, forme, v); break;
    case param::OFFSET: st = rq7310_MainOffset(GenerateurReglages(panel), canal, forme, v); break;
    case param::SYM: st = rq7310_MainSym(GenerateurReglages(panel), canal, forme, v); break;
    case param::PHASE:
        // The same field goes out as a delay in seconds for a pulse and as degrees for the other
        // waveforms.
        st = forme == FORME_PULSE ? rq7310_MainDelay(GenerateurReglages(panel), canal, v)
                                  : rq7310_MainPhase(GenerateurReglages(panel), canal, v);
        break;
    default: return false;
    }
    SigneEnvoi(st, Cible(canal), panel, control, v, symbole);
    return true;
}

// The set and the colour change together here, so a marked control is one Applique will send.
// Marking twice or clearing an unmarked control does no harm.
void Marque(int panel, int control, bool modifie) {
    if (modifie)
        Etat(panel).modifies.insert(control);
    else
        Etat(panel).modifies.erase(control);
    // A ring or a switch has no field to colour: its label says it instead.
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, modifie ? COULEUR_MODIFIE : VAL_DEFAULT_COLOR);
}

// Both channels as the generator holds them; nothing left marked.
void Relit(int panel) {
    // The loop runs over a copy because Marque erases from the set; going through the set itself
    // would invalidate the iterator.
    for (int c : std::set<int>(Etat(panel).modifies)) Marque(panel, c, false);
    for (int canal = 0; canal < 2; canal++) {
        const int base = canal ? param::CH2 : 0;
        int t = 0, unite = 3, sortie = 0;
        double f = 0, a = 0, o = 0, ph = 0, sym = 0;
        // A failed read ends the whole reload, so that the starting zeros are not shown as if they
        // were the generator's settings.
        if (rq7310_Setup(GenerateurReglages(panel), canal, &t, &f, &unite, &a, &o, &ph, &sym, &sortie) < 0) return;
        SetCtrlVal(panel, param::FORME + base, t);
        // The waveform must already be in its ring, since ChoixForme reads it from there; the
        // numbers follow once ranges and labels fit.
        ChoixForme(panel, base, canal);
        MAJ_ParamStandard(canal, t, f, unite, a, o, ph, sym, sortie);
    }
}

// Apply mode: every marked field sent, waveform first, the offset before the amplitude when it
// shrinks (the peak stays within the limit on the way); then the panel shows what the generator holds.
void Applique(int panel) {
    for (int canal = 0; canal < 2; canal++) {
        const int base = canal ? param::CH2 : 0;
        // The waveform leads because it decides what the amplitude and phase fields mean and which
        // limits apply to the rest. The output switch comes last, after the settings it lets
        // through.
        int ordre[] = {param::FORME, param::FREQ, param::AMPL, param::OFFSET, param::SYM, param::PHASE, param::SORTIE};
        if (Etat(panel).modifies.count(param::OFFSET + base) &&
            std::fabs(LitDouble(panel, param::OFFSET + base)) < std::fabs(LitDouble(panel, param::AMPL + base)))
            std::swap(ordre[2], ordre[3]);
        for (int champ : ordre) {
            if (!Etat(panel).modifies.count(champ + base)) continue;
            // A refused field keeps its mark, so it can be corrected and sent with the next Apply;
            // the other fields still go out.
            if (EnvoiChamp(panel, base, canal, champ)) Marque(panel, champ + base, false);
        }
    }
    // Reloading is held back while a mark remains, because it would overwrite the refused number
    // the user has yet to correct.
    if (Etat(panel).modifies.empty()) Relit(panel);
}

// Called on commits only. The three buttons are dealt with first, as they belong to neither
// channel and the offset arithmetic below does not apply to them.
void Validation(int panel, int control) {
    if (control == param::QUITTER) {
        // Apply mode: Esc (or Quit) first drops the changes not applied.
        if (!Etat(panel).modifies.empty()) {
            // The panel stays open after this, and a second Quit finds nothing marked and closes
            // it. When changes are sent at once nothing gets marked, so the first Quit closes.
            Relit(panel);
            return;
        }
        RemovePopup(0);
        return;
    }
    if (control == param::APPLIQUER) {
        Applique(panel);
        return;
    }
    if (control == param::REVENIR) {
        Relit(panel);
        return;
    }
    int base = control > param::UPHASE ? param::CH2 : 0;
    int canal = base ? 1 : 0;
    int champ = control - base;
    // A unit ring changes how the number reads, not the output: nothing to send.
    if (champ == param::UFREQ || champ == param::UPHASE) return;
    // In Apply mode the number is checked as soon as it is entered, but only marked. A refused one
    // gets no mark and so is not sent by Applique.
    if (EnvoiSurAppliquer()) {
        double v = 0;
        if (champ == param::FORME || champ == param::SORTIE || LitStandard(panel, control, &v))
            Marque(panel, control, true);
        return;
    }
    // Nothing is reloaded after a refusal, so the number typed stays in its field.
    if (!EnvoiChamp(panel, base, canal, champ)) return;
    // A new waveform can come with other settings in the generator, so the channel's numbers are
    // read back. Its labels and ranges were already adapted by ChoixForme on the value change.
    if (champ == param::FORME) {
        int t = 0, unite = 3, sortie = 0;
        double f = 0, a = 0, o = 0, ph = 0, sym = 0;
        rq7310_Setup(GenerateurReglages(panel), canal, &t, &f, &unite, &a, &o, &ph, &sym, &sortie);
        MAJ_ParamStandard(canal, t, f, unite, a, o, ph, sym, sortie);
    }
}

}   // namespace

// Brings the panel into line with the sending mode: the two buttons appear only in Apply mode, and
// marks left from before are dropped. The numbers are not reloaded here.
void PrepareParam(int panel) {
    const bool surAppliquer = EnvoiSurAppliquer();
    SetCtrlAttribute(panel, param::APPLIQUER, ATTR_VISIBLE, surAppliquer);
    SetCtrlAttribute(panel, param::REVENIR, ATTR_VISIBLE, surAppliquer);
    // A copy again, since Marque takes elements out of the set.
    for (int c : std::set<int>(Etat(panel).modifies)) Marque(panel, c, false);
}

int TraitParam(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_VAL_CHANGED) {
        ValeurChangee(panel, control);
    } else if (event == EVENT_COMMIT) {
        // The cursor is set and restored around the whole of Validation, so none of its early
        // returns can leave it waiting.
        SetWaitCursor(1);
        Validation(panel, control);
        SetWaitCursor(0);
    }
    return 0;
}

// Writes one channel's settings into the panel and sends nothing. The frequency comes in
// `frequencyUnit`, the phase in degrees or, for a pulse, as a delay in the base unit. The waveform
// ring is not set here; the caller must have set it and run ChoixForme.
void MAJ_ParamStandard(int channel, int waveformType, double frequency, int frequencyUnit, double amplitude,
                       double offset, double phase, double symmetry, int output) {
    // The panel comes from the global table, so a caller needs no handle, only the channel.
    int panel = Panel[panneau::PARAM];
    int base = channel == 1 ? param::CH2 : 0;
    SetCtrlVal(panel, param::SORTIE + base, output);
    SetCtrlVal(panel, param::UFREQ + base, frequencyUnit);
    // With another code the range and the unit kept stay unchanged, while the number is still
    // shown.
    if (frequencyUnit >= 1 && frequencyUnit <= 5) {
        const Plage p = PlageFrequence(panel, frequencyUnit);
        AppliquePlage(panel, param::FREQ + base, p);
        // 1.23456789 with a minimum of 6 decimals gets 8, so the display does not round what the
        // generator reported.
        SetCtrlAttribute(panel, param::FREQ + base, ATTR_PRECISION, Decimales(frequency, p.decimales));
        // Without this the next unit change would convert from the unit shown before the reload.
        Etat(panel).uniteFreq[channel == 1 ? 1 : 0] = frequencyUnit;
    }
    SetCtrlVal(panel, param::FREQ + base, frequency);
    // The tooltip gives the frequency from its value in Hz, independent of the unit chosen on the
    // ring.
    SetCtrlAttribute(
        panel, param::FREQ + base, ATTR_TOOLTIP_TEXT,
        saisie::Ecrit(ConvUnite(frequency, frequencyUnit), "Hz", 10, MarqueDecimale()).toUtf8().constData());
    // Only the colours are reset, including those of refused fields; the set of changes is left
    // alone, and Relit empties it beforehand.
    for (int c : {param::FREQ, param::AMPL, param::OFFSET, param::SYM, param::PHASE})
        SetCtrlAttribute(panel, c + base, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    SetCtrlVal(panel, param::AMPL + base, amplitude);
    AffichePrecision(panel, param::AMPL + base, amplitude);
    SetCtrlVal(panel, param::OFFSET + base, offset);
    AffichePrecision(panel, param::OFFSET + base, offset);
    SetCtrlVal(panel, param::SYM + base, symmetry);
    if (waveformType == FORME_PULSE) {
        int code = UNITE_UN;
        // Picks a suitable unit and rescales the delay in place; `phase` is a local copy, so the
        // caller's value does not change.
        UniteDelai(phase, &phase, &code);
        SetCtrlVal(panel, param::UPHASE + base, code);
        AppliquePlage(panel, param::PHASE + base, PlageDelai(code));
        // Keeps the state equal to the ring just set, as for the frequency above.
        Etat(panel).uniteDelai[channel == 1 ? 1 : 0] = code;
    }
    // Written last, once the ring and range are those of its unit. For waveforms other than the
    // pulse it is the angle as received.
    SetCtrlVal(panel, param::PHASE + base, phase);
}
