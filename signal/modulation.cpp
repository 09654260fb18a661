// Modulation panel (panel 6): one channel, sent whole on Apply; the modulating
// and deviation frequencies are limited by the channel's carrier.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

// Labels of controls 6, 7 and 9 by modulation type.
const char* const etiquettes[7][3] = {
    {"", "", ""},
    {"AM Depth (%)", "AM Frequency", ""},
    {"", "DSB Frequency", ""},
    {"", "Key Frequency", ""},
    {"", "FM Frequency", "FM Deviation"},
    {"", "Key Frequency", "Hop Frequency"},
    {"Phase Deviation (°)", "PM Frequency", ""},
};

void ChoixForme(int panel)
{
    bool bruit = LitInt(panel, MOD_FORME) == 5;
    Attenue(panel, MOD_FREQ, bruit);
    Attenue(panel, MOD_UFREQ, bruit);
}

void ChoixType(int panel)
{
    int t = LitInt(panel, MOD_TYPE);
    if (t < MOD_OFF || t > MOD_PM)
        return;
    Attenue(panel, MOD_SOURCE, t == MOD_OFF);
    Attenue(panel, MOD_FREQ, t == MOD_OFF);
    Attenue(panel, MOD_UFREQ, t == MOD_OFF);
    Attenue(panel, MOD_PROF, t != MOD_AM && t != MOD_PM);
    Attenue(panel, MOD_TXTPROF, t != MOD_AM && t != MOD_PM);
    Attenue(panel, MOD_FORME, t == MOD_OFF || t == MOD_ASK || t == MOD_FSK);
    Attenue(panel, MOD_DEV, t != MOD_FM && t != MOD_FSK);
    Attenue(panel, MOD_UDEV, t != MOD_FM && t != MOD_FSK);

    SetCtrlAttribute(panel, MOD_PROF, ATTR_LABEL_TEXT, etiquettes[t][0]);
    SetCtrlAttribute(panel, MOD_FREQ, ATTR_LABEL_TEXT, etiquettes[t][1]);
    SetCtrlAttribute(panel, MOD_DEV, ATTR_LABEL_TEXT, etiquettes[t][2]);

    const char* texte = "";
    double max = 0;
    if (t == MOD_AM) {
        texte = am_msgdepth[langue];
        max = 120;
    } else if (t == MOD_PM) {
        texte = pm_deviation[langue];
        max = 360;
    }
    SetCtrlAttribute(panel, MOD_PROF, ATTR_MAX_VALUE, max);
    SetCtrlVal(panel, MOD_TXTPROF, texte);

    if (t != MOD_OFF)
        ChoixForme(panel);
}

// Unit ring 8 (A) or 10 (B): items from the top code down to mHz.
void RemplitUnites(int panel, int ring, int uniteMax)
{
    ClearListCtrl(panel, ring);
    for (int i = UNITE_MILLI; i <= uniteMax; i++)
        InsertListItem(panel, ring, 0, TexteUniteFreq(i), i);
    SetCtrlVal(panel, ring, uniteMax);
}

void UniteFreq(int panel)
{
    int u = LitInt(panel, MOD_UFREQ);
    SetCtrlAttribute(panel, MOD_FREQ, ATTR_MIN_VALUE, 1.0);
    if (u == unitMaxA) {
        SetCtrlAttribute(panel, MOD_FREQ, ATTR_MAX_VALUE, freqMaxA);
    } else if (u == UNITE_UN) {
        SetCtrlAttribute(panel, MOD_FREQ, ATTR_MAX_VALUE, 999.999);
    } else if (u == UNITE_MILLI) {
        SetCtrlAttribute(panel, MOD_FREQ, ATTR_MAX_VALUE, 999.0);
        SetCtrlAttribute(panel, MOD_FREQ, ATTR_MIN_VALUE, 2.0);
    }
}

void UniteDev(int panel)
{
    int u = LitInt(panel, MOD_UDEV);
    SetCtrlAttribute(panel, MOD_DEV, ATTR_MIN_VALUE, 1.0);
    if (u == unitMaxB)
        SetCtrlAttribute(panel, MOD_DEV, ATTR_MAX_VALUE, freqMaxB);
    else if (u == UNITE_KILO || u == UNITE_UN)
        SetCtrlAttribute(panel, MOD_DEV, ATTR_MAX_VALUE, 999.999);
    else if (u == UNITE_MILLI)
        SetCtrlAttribute(panel, MOD_DEV, ATTR_MAX_VALUE, 999.0);
}

// Carrier f in unit u: a carrier below 1 mHz, or none (DC, NOISE, no reply: 0), is offered as 1 mHz.
void Porteuse(double f, int u, double* plafond, int* unite)
{
    if (u < UNITE_MILLI || ConvUnite(f, u) < 0.001) {
        *plafond = 1;
        *unite = UNITE_MILLI;
    } else {
        *plafond = f;
        *unite = u;
    }
}

void Plafonds(int panel)
{
    int canal = LitInt(panel, MOD_CANAL);
    int forme = 0, u = UNITE_UN, sortie = 0;
    double f = 0, a = 0, o = 0, ph = 0, sym = 0;
    rq7310_Setup(canal, &forme, &f, &u, &a, &o, &ph, &sym, &sortie);
    int t = LitInt(panel, MOD_TYPE);

    if (t == MOD_ASK) {
        freqMaxA = 50;
        unitMaxA = UNITE_KILO;
    } else if (u <= UNITE_UN) {
        Porteuse(f, u, &freqMaxA, &unitMaxA);
    } else {
        double k = u == UNITE_MEGA ? f * 1000 : f;
        unitMaxA = UNITE_KILO;
        freqMaxA = t == MOD_FSK && k > 50 ? 50 : k > 20 ? 20 : k;
    }
    SetCtrlAttribute(panel, MOD_FREQ, ATTR_MAX_VALUE, freqMaxA);
    RemplitUnites(panel, MOD_UFREQ, unitMaxA);
    UniteFreq(panel);

    if (t == MOD_FM || t == MOD_FSK) {
        if (t == MOD_FM) {
            Porteuse(f, u, &freqMaxB, &unitMaxB);
        } else {
            freqMaxB = FreqMax / 1000000.0;
            unitMaxB = UNITE_MEGA;
        }
        SetCtrlAttribute(panel, MOD_DEV, ATTR_MAX_VALUE, freqMaxB);
        RemplitUnites(panel, MOD_UDEV, unitMaxB);
        UniteDev(panel);
    }
}

void Applique(int panel)
{
    SetWaitCursor(1);
    rq7310_setModulation(LitInt(panel, MOD_CANAL), LitInt(panel, MOD_TYPE), LitDouble(panel, MOD_PROF),
                         ConvUnite(LitDouble(panel, MOD_FREQ), LitInt(panel, MOD_UFREQ)),
                         ConvUnite(LitDouble(panel, MOD_DEV), LitInt(panel, MOD_UDEV)), LitInt(panel, MOD_FORME),
                         LitInt(panel, MOD_SOURCE));
    SetWaitCursor(0);
}

}  // namespace

int TraitMod(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_VAL_CHANGED) {
        if (control == MOD_TYPE)
            ChoixType(panel);
        else if (control == MOD_FORME)
            ChoixForme(panel);
    } else if (event == EVENT_COMMIT) {
        switch (control) {
        case MOD_APPLIQUER: Applique(panel); break;
        case MOD_QUITTER: RemovePopup(0); break;
        case MOD_CANAL:
        case MOD_TYPE: Plafonds(panel); break;
        case MOD_UFREQ: UniteFreq(panel); break;
        case MOD_UDEV: UniteDev(panel); break;
        default: break;
        }
    }
    return 0;
}
