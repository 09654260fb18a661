// Modulation panel: one channel, sent whole on Apply; the modulating
// and deviation frequencies are limited by the channel's carrier.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/champ.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <string>

namespace {

// The panel's state (EtatPanneau).
struct EtatModulation : QObject {
    using QObject::QObject;
    // Units shown by the frequency (A) and deviation (B) rings, to convert the number when one changes.
    int uniteA = UNITE_KILO;
    int uniteB = UNITE_KILO;
    // Ceilings the carrier sets, each in its own top unit.
    double freqMaxA = 0.0;
    int unitMaxA = UNITE_KILO;
    double freqMaxB = 0.0;
    int unitMaxB = UNITE_KILO;
};

// Each panel has its own state, so the handle must be that of the modulation panel.
EtatModulation& Etat(int panel) { return EtatPanneau<EtatModulation>(panel); }

// The field's number shown in unit `code` instead of `*ancien`: the frequency it stands for unchanged.
void Convertit(int panel, int champ, int* ancien, int code) {
    // Updating *ancien makes a repeated call for the same unit harmless: the second one stops here
    // instead of scaling the number again.
    if (code == *ancien) return;
    // The number goes through the base unit: 2.5 in kHz is 2500 Hz, and dividing by the 1 Hz that
    // the Hz code stands for shows 2500.
    const double v = ConvUnite(LitDouble(panel, champ), *ancien) / ConvUnite(1.0, code);
    SetCtrlVal(panel, champ, v);
    // Small numbers need the extra decimals: 2.5 Hz shown in kHz is 0.0025, which 3 decimals could
    // not show.
    SetCtrlAttribute(panel, champ, ATTR_PRECISION, v < 1 ? 6 : 3);
    *ancien = code;
}

// Waveform 5 makes no use of a modulating frequency, so the number and its unit are dimmed
// together. Any other waveform enables both again, whatever dimmed them before.
void ChoixForme(int panel) {
    bool bruit = LitInt(panel, mod::FORME) == 5;
    Attenue(panel, mod::FREQ, bruit);
    Attenue(panel, mod::UFREQ, bruit);
}

// Settles which fields are live, their labels and the depth range, from the type alone. The
// ceilings that depend on the carrier are left to Plafonds, which runs when the type is committed.
void ChoixType(int panel) {
    int t = LitInt(panel, mod::TYPE);
    // The type indexes mod_etiquettes below, so a value outside the known types must stop here.
    if (t < MOD_OFF || t > MOD_PM) return;
    Attenue(panel, mod::SOURCE, t == MOD_OFF);
    Attenue(panel, mod::FREQ, t == MOD_OFF);
    Attenue(panel, mod::UFREQ, t == MOD_OFF);
    // One field serves both as AM depth and as PM deviation; its label, maximum and range text
    // change with the type further down.
    Attenue(panel, mod::PROF, t != MOD_AM && t != MOD_PM);
    Attenue(panel, mod::TXTPROF, t != MOD_AM && t != MOD_PM);
    Attenue(panel, mod::FORME, t == MOD_OFF || t == MOD_ASK || t == MOD_FSK);
    Attenue(panel, mod::DEV, t != MOD_FM && t != MOD_FSK);
    Attenue(panel, mod::UDEV, t != MOD_FM && t != MOD_FSK);

    // Labels of mod::PROF, mod::FREQ and mod::DEV by modulation type.
    const char* const* etiquettes = mod_etiquettes[langue][t];
    SetCtrlAttribute(panel, mod::PROF, ATTR_LABEL_TEXT, etiquettes[0]);
    SetCtrlAttribute(panel, mod::FREQ, ATTR_LABEL_TEXT, etiquettes[1]);
    SetCtrlAttribute(panel, mod::DEV, ATTR_LABEL_TEXT, etiquettes[2]);

    const char* texte = "";
    // Types without a depth keep a maximum of 0 and an empty range text; their field is dimmed.
    double max = 0;
    if (t == MOD_AM) {
        texte = am_msgdepth[langue];
        max = 120;
    } else if (t == MOD_PM) {
        texte = pm_deviation[langue];
        max = 360;
    }
    SetCtrlAttribute(panel, mod::PROF, ATTR_MAX_VALUE, max);
    SetCtrlVal(panel, mod::TXTPROF, texte);

    // Runs last because it may dim the frequency again that the lines above enabled. It is skipped
    // for MOD_OFF, where an ordinary waveform would bring back the frequency just dimmed.
    if (t != MOD_OFF) ChoixForme(panel);
}

// Unit ring mod::UFREQ (A) or mod::UDEV (B): items from the top code down to mHz.
void RemplitUnites(int panel, int ring, int uniteMax) {
    ClearListCtrl(panel, ring);
    // Inserting at index 0 reverses the climb through the codes, so the largest unit ends on top.
    // The code is also the item's value, which is what LitInt returns for the ring.
    for (int i = UNITE_MILLI; i <= uniteMax; i++) InsertListItem(panel, ring, 0, TexteUniteFreq(i), i);
    SetCtrlVal(panel, ring, uniteMax);
    // The rebuilt ring no longer tells which unit the number was in, so the conversion starts from
    // the unit kept in the state: 2500 under Hz becomes 2.5 once the ring stands on kHz.
    if (ring == mod::UFREQ)
        Convertit(panel, mod::FREQ, &Etat(panel).uniteA, uniteMax);
    else
        Convertit(panel, mod::DEV, &Etat(panel).uniteB, uniteMax);
}

// Sets the range of the frequency field for the unit its ring shows. It must run again after each
// change of unit or of ceiling.
void UniteFreq(int panel) {
    const EtatModulation& e = Etat(panel);
    int u = LitInt(panel, mod::UFREQ);
    SetCtrlAttribute(panel, mod::FREQ, ATTR_MIN_VALUE, 1.0);
    // The top unit is tested first so that the carrier's ceiling wins over the general range: with
    // a 500 Hz carrier the limit in Hz is 500, not 999.999. Plafonds never sets a top unit above
    // kHz here, so kHz needs no branch of its own.
    if (u == e.unitMaxA) {
        SetCtrlAttribute(panel, mod::FREQ, ATTR_MAX_VALUE, e.freqMaxA);
    } else if (u == UNITE_UN) {
        SetCtrlAttribute(panel, mod::FREQ, ATTR_MAX_VALUE, 999.999);
    } else if (u == UNITE_MILLI) {
        SetCtrlAttribute(panel, mod::FREQ, ATTR_MAX_VALUE, 999.0);
        // 2 mHz is the same floor as the 0.002 Hz that LitValeurs checks; the two must stay equal.
        SetCtrlAttribute(panel, mod::FREQ, ATTR_MIN_VALUE, 2.0);
    }
}

// Counterpart of UniteFreq for the deviation. Its top unit can be MHz, so kHz can also be an
// intermediate unit and has a general range here.
void UniteDev(int panel) {
    const EtatModulation& e = Etat(panel);
    int u = LitInt(panel, mod::UDEV);
    SetCtrlAttribute(panel, mod::DEV, ATTR_MIN_VALUE, 1.0);
    if (u == e.unitMaxB)
        SetCtrlAttribute(panel, mod::DEV, ATTR_MAX_VALUE, e.freqMaxB);
    else if (u == UNITE_KILO || u == UNITE_UN)
        SetCtrlAttribute(panel, mod::DEV, ATTR_MAX_VALUE, 999.999);
    else if (u == UNITE_MILLI)
        SetCtrlAttribute(panel, mod::DEV, ATTR_MAX_VALUE, 999.0);
}

// Carrier f in unit u: a carrier below 1 mHz, or none (DC, NOISE, no reply: 0), is offered as 1 mHz.
void Porteuse(double f, int u, double* plafond, int* unite) {
    // The rings go no lower than mHz, so a smaller unit could not be shown. A carrier of 0.0005
    // Hz, for instance, gives a ceiling of 1 in mHz.
    if (u < UNITE_MILLI || ConvUnite(f, u) < 0.001) {
        *plafond = 1;
        *unite = UNITE_MILLI;
    } else {
        *plafond = f;
        *unite = u;
    }
}

// Works out the ceilings from the carrier the generator reports for the chosen channel, then
// rebuilds the unit rings and ranges. LitValeurs relies on the ceilings left here, so this must
// follow a change of channel or type.
void Plafonds(int panel) {
    EtatModulation& e = Etat(panel);
    int canal = LitInt(panel, mod::CANAL);
    // These starting values matter: a carrier of 0 leads Porteuse to its 1 mHz ceiling.
    int forme = 0, u = UNITE_UN, sortie = 0;
    double f = 0, a = 0, o = 0, ph = 0, sym = 0;
    rq7310_Setup(GenerateurReglages(panel), canal, &forme, &f, &u, &a, &o, &ph, &sym, &sortie);
    int t = LitInt(panel, mod::TYPE);

    // The ASK rate has a fixed ceiling of 50 kHz that does not look at the carrier.
    if (t == MOD_ASK) {
        e.freqMaxA = 50;
        e.unitMaxA = UNITE_KILO;
    } else if (u <= UNITE_UN) {
        Porteuse(f, u, &e.freqMaxA, &e.unitMaxA);
    } else {
        // Above Hz the comparison is made in kHz, so a 5 MHz carrier counts as 5000. For AM that
        // gives the 20 kHz cap, while an 8 kHz carrier gives 8.
        double k = u == UNITE_MEGA ? f * 1000 : f;
        e.unitMaxA = UNITE_KILO;
        e.freqMaxA = t == MOD_FSK && k > 50 ? 50 : k > 20 ? 20 : k;
    }
    SetCtrlAttribute(panel, mod::FREQ, ATTR_MAX_VALUE, e.freqMaxA);
    RemplitUnites(panel, mod::UFREQ, e.unitMaxA);
    // The ring now stands on the top unit, so this sets the ceiling just computed together with
    // the matching minimum.
    UniteFreq(panel);

    // Other types do not use the deviation; its ceiling and ring stay as they were.
    if (t == MOD_FM || t == MOD_FSK) {
        if (t == MOD_FM) {
            Porteuse(f, u, &e.freqMaxB, &e.unitMaxB);
        } else {
            // For FSK the field is limited by what the model can output and not by the carrier.
            // FreqMax is in Hz: 60,000,000 becomes 60 with the MHz unit.
            e.freqMaxB = GenerateurReglages(panel).FreqMax() / 1000000.0;
            e.unitMaxB = UNITE_MEGA;
        }
        SetCtrlAttribute(panel, mod::DEV, ATTR_MAX_VALUE, e.freqMaxB);
        RemplitUnites(panel, mod::UDEV, e.unitMaxB);
        UniteDev(panel);
    }
}

// The fields the type uses, read and checked against the ceilings the carrier sets. False when one
// is refused (the status line says why); the others keep what they show.
bool LitValeurs(int panel, double* prof, double* freq, double* dev) {
    EtatModulation& e = Etat(panel);
    const int t = LitInt(panel, mod::TYPE);
    const char* cible = LitInt(panel, mod::CANAL) ? "CH2" : "CH1";
    *prof = LitDouble(panel, mod::PROF);
    *freq = ConvUnite(LitDouble(panel, mod::FREQ), LitInt(panel, mod::UFREQ));
    *dev = ConvUnite(LitDouble(panel, mod::DEV), LitInt(panel, mod::UDEV));
    // With modulation off the typed fields are not checked, so a bad number in one of them cannot
    // prevent switching off.
    if (t == MOD_OFF) return true;
    // 120 here and 360 for PM repeat the maxima that ChoixType gives the field; change them
    // together.
    if (t == MOD_AM && !LitChamp(panel, mod::PROF, {saisie::Grandeur::Pourcent, cible, 0, 120, "%"}, prof))
        return false;
    if (t == MOD_PM && !LitChamp(panel, mod::PROF, {saisie::Grandeur::Degre, cible, 0, 360, "°"}, prof)) return false;
    // The check is made in Hz, so the ceiling is converted first: 20 in kHz becomes 20000.
    if (!LitChamp(panel, mod::FREQ,
                  {saisie::Grandeur::Frequence, cible, 0.002, ConvUnite(e.freqMaxA, e.unitMaxA), "Hz", mod::UFREQ},
                  freq))
        return false;
    // A unit typed with the number can move the ring. The state must follow, or the next unit
    // change would convert from the wrong unit, and 500 typed in Hz would count as 500 kHz.
    e.uniteA = LitInt(panel, mod::UFREQ);
    UniteFreq(panel);
    if (t == MOD_FM || t == MOD_FSK) {
        if (!LitChamp(panel, mod::DEV,
                      {saisie::Grandeur::Frequence, cible, 0.001, ConvUnite(e.freqMaxB, e.unitMaxB), "Hz", mod::UDEV},
                      dev))
            return false;
        e.uniteB = LitInt(panel, mod::UDEV);
        UniteDev(panel);
    }
    return true;
}

void Applique(int panel) {
    const int canal = LitInt(panel, mod::CANAL);
    const int t = LitInt(panel, mod::TYPE);
    double prof = 0, freq = 0, dev = 0;
    // All fields are checked before anything is sent, so a refusal leaves the generator's
    // modulation untouched.
    if (!LitValeurs(panel, &prof, &freq, &dev)) return;
    SetWaitCursor(1);
    // The frequencies go out in Hz, already converted by LitValeurs. Fields the type does not use
    // are passed too, with the number they show.
    const int st = rq7310_setModulation(GenerateurReglages(panel), canal, t, prof, freq, dev, LitInt(panel, mod::FORME),
                                        LitInt(panel, mod::SOURCE));
    SetWaitCursor(0);
    std::string quoi = txt_modulation[langue];
    char type[256] = "";
    // The type code doubles as the index in the ring. If the label cannot be read, the message
    // simply goes without it.
    if (GetLabelFromIndex(panel, mod::TYPE, t, type) == 0) quoi += std::string(" ") + type;
    const QChar m = MarqueDecimale();
    if (t == MOD_AM) quoi += " " + saisie::Ecrit(prof, "%", 10, m).toStdString();
    if (t == MOD_PM) quoi += " " + saisie::Ecrit(prof, "°", 10, m).toStdString();
    // The message names only the values this type uses, so a leftover deviation does not appear
    // after an AM setting.
    if (t != MOD_OFF) quoi += " " + saisie::Ecrit(freq, "Hz", 10, m).toStdString();
    if (t == MOD_FM || t == MOD_FSK) quoi += " " + saisie::Ecrit(dev, "Hz", 10, m).toStdString();
    Statut(st >= 0, canal ? "CH2" : "CH1", quoi.c_str());
}

}   // namespace

// Any ring other than mod::UDEV gets the unit of the modulating frequency. Until Plafonds has run,
// both answers are UNITE_KILO.
int UniteMaxModulation(int panel, int anneau) {
    const EtatModulation& e = Etat(panel);
    return anneau == mod::UDEV ? e.unitMaxB : e.unitMaxA;
}

// A value change only adapts what the panel shows; a commit recomputes limits, checks fields or
// sends. A new type therefore passes through ChoixType on the change and Plafonds on the commit.
int TraitMod(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_VAL_CHANGED) {
        if (control == mod::TYPE)
            ChoixType(panel);
        else if (control == mod::FORME)
            ChoixForme(panel);
        else if (control == mod::UFREQ)
            Convertit(panel, mod::FREQ, &Etat(panel).uniteA, LitInt(panel, mod::UFREQ));
        else if (control == mod::UDEV)
            Convertit(panel, mod::DEV, &Etat(panel).uniteB, LitInt(panel, mod::UDEV));
    } else if (event == EVENT_COMMIT) {
        switch (control) {
        case mod::APPLIQUER: Applique(panel); break;
        case mod::QUITTER: RemovePopup(0); break;
        case mod::CANAL:
        case mod::TYPE: Plafonds(panel); break;
        // The number was already converted when the ring changed; the commit only brings the range
        // into line.
        case mod::UFREQ: UniteFreq(panel); break;
        case mod::UDEV: UniteDev(panel); break;
        case mod::PROF:
        case mod::FREQ:
        case mod::DEV: {   // checked as typed, sent on Apply
            // The values are thrown away: the call is made for its checks and for the units and
            // ranges it updates.
            double p = 0, f = 0, d = 0;
            LitValeurs(panel, &p, &f, &d);
            break;
        }
        default: break;
        }
    }
    return 0;
}
