// Generator menu settings items: read the generator, fill the panel,
// let its callback lay it out, show it as a modal popup.
#include "remote/lecture.h"

#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "remote/copie.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"
#include "signal/reglage.h"
#include "signal/signal.h"

#include <cstring>

namespace {

constexpr int couleurVide = 0xD8D8D8;   // background of an empty user store

// The panels open on the workspace's current generator, and stay bound to it (LiePanneau).
Generateur& generateur() { return workspace().generateur(); }

void Notifie(CtrlCallbackPtr fn, int panel, int control, int event) { fn(panel, control, event, nullptr, 0, 0); }

// True when a read from the generator failed: the panel is not shown. A lost link has been
// reported already; a silent generator is reported here.
bool Echec(int status) {
    if (!rq7310_transferError(status)) return false;
    if (generateur().Pcom()) MessagePopup(erreur[langue], gen_muet[langue]);
    return true;
}

int LitCanal(int panel, int control) {
    int canal = 0;
    GetCtrlVal(panel, control, &canal);
    return canal == 1 ? 1 : 0;
}

// As above, but never in a unit above the top one of the panel's unit ring: a
// frequency above the ceiling is written in the top unit, where the range
// brings it down to the ceiling instead of showing it in the wrong unit.
void UniteFrequenceBornee(double hertz, int uniteMax, double* valeur, int* code) {
    UniteFrequenceMax(hertz, valeur, code);
    if (*code > uniteMax) {
        *code = uniteMax;
        *valeur = hertz / ConvUnite(1.0, uniteMax);
    }
}

void OuvreParam() {
    int panel = Panel[panneau::PARAM];
    TradParam(generateur().FreqMax());
    LiePanneau(panel, generateur());
    PrepareParam(panel);
    for (int canal = 0; canal < 2; canal++) {
        int base = canal ? param::CH2 : 0;
        int t = 0, unite = 3, sortie = 0;
        double f = 0, a = 0, o = 0, ph = 0, sym = 0;
        if (Echec(rq7310_Setup(generateur(), canal, &t, &f, &unite, &a, &o, &ph, &sym, &sortie))) return;
        SetCtrlVal(panel, param::FORME + base, t);
        Notifie(TraitParam, panel, param::FORME + base, EVENT_VAL_CHANGED);
        MAJ_ParamStandard(canal, t, f, unite, a, o, ph, sym, sortie);
    }
    InstallPopup(panel);
}

void OuvreARB() {
    int panel = Panel[panneau::ARB];
    TradARB();
    LiePanneau(panel, generateur());
    // Built-in waveforms: every cell selectable; the last two cells of row 15 stand for nothing.
    for (int ligne = 1; ligne <= 12; ligne++)
        for (int col = 1; col <= 4; col++)
            SetTableCellAttribute(panel, arb::TABLE, MakePoint(col, ligne), ATTR_CELL_MODE, VAL_HOT);
    for (int col = 3; col <= 4; col++) {
        SetTableCellAttribute(panel, arb::TABLE, MakePoint(col, 15), ATTR_CELL_MODE, VAL_INDICATOR);
        SetTableCellAttribute(panel, arb::TABLE, MakePoint(col, 15), ATTR_CELL_DIMMED, 1);
        SetTableCellAttribute(panel, arb::TABLE, MakePoint(col, 15), ATTR_TEXT_BGCOLOR_CELL, couleurVide);
    }
    // a store not listed counts as EMPTY
    if (Echec(rq7310_ArbName(generateur()))) return;
    for (int i = 0; i < 10; i++) {
        int col = i % 4 + 1, ligne = i / 4 + 13;
        const char* nom = generateur().NomStock(i);
        bool occupee = nom && !std::strstr(nom, "EMPTY");
        EtatCelluleARB(panel, col, ligne, occupee);
        SetTableCellVal(panel, arb::TABLE, MakePoint(col, ligne), occupee ? nom : lect_stock_vide[langue]);
    }
    if (Echec(RelitARB(panel))) return;
    InstallPopup(panel);
}

void OuvreModulation() {
    int panel = Panel[panneau::MOD];
    TradModulation();
    LiePanneau(panel, generateur());
    int canal = LitCanal(panel, mod::CANAL);
    int type = 0, forme = 0, source = 0;
    double prof = 0, freq = 1, dev = 1;
    if (Echec(rq7310_getModulation(generateur(), canal, &type, &prof, &freq, &dev, &forme, &source))) return;
    for (int c : {mod::PROF, mod::FREQ, mod::DEV}) SetCtrlAttribute(panel, c, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    SetCtrlVal(panel, mod::TYPE, type);
    Notifie(TraitMod, panel, mod::TYPE, EVENT_VAL_CHANGED);
    Notifie(TraitMod, panel, mod::CANAL, EVENT_COMMIT);
    SetCtrlVal(panel, mod::PROF, prof);
    SetCtrlVal(panel, mod::FORME, forme);
    // The layout above used the shape the panel had; apply the one read.
    if (type != MOD_OFF) Notifie(TraitMod, panel, mod::FORME, EVENT_VAL_CHANGED);
    SetCtrlVal(panel, mod::SOURCE, source);

    double v = 0;
    int code = UNITE_UN;
    UniteFrequenceBornee(freq, UniteMaxModulation(panel, mod::UFREQ), &v, &code);
    SetCtrlVal(panel, mod::UFREQ, code);
    Notifie(TraitMod, panel, mod::UFREQ, EVENT_VAL_CHANGED);   // the unit the value read is shown in
    Notifie(TraitMod, panel, mod::UFREQ, EVENT_COMMIT);
    SetCtrlVal(panel, mod::FREQ, v);
    if (type == MOD_FM || type == MOD_FSK) {
        UniteFrequenceBornee(dev, UniteMaxModulation(panel, mod::UDEV), &v, &code);
        SetCtrlVal(panel, mod::UDEV, code);
        Notifie(TraitMod, panel, mod::UDEV, EVENT_VAL_CHANGED);
        Notifie(TraitMod, panel, mod::UDEV, EVENT_COMMIT);
        SetCtrlVal(panel, mod::DEV, v);
    }
    InstallPopup(panel);
}

void OuvreSweep() {
    int panel = Panel[panneau::SWEEP];
    TradSweep(generateur().FreqMax());
    LiePanneau(panel, generateur());
    if (Echec(RelitSweep(panel))) return;
    InstallPopup(panel);
}

void OuvreBurst() {
    int panel = Panel[panneau::BURST];
    TradBurst();
    LiePanneau(panel, generateur());
    if (Echec(RelitBurst(panel))) return;
    InstallPopup(panel);
}

}   // namespace

void EtatCelluleARB(int panel, int colonne, int ligne, bool occupee) {
    Point cell = MakePoint(colonne, ligne);
    SetTableCellAttribute(panel, arb::TABLE, cell, ATTR_CELL_MODE, occupee ? VAL_HOT : VAL_INDICATOR);
    SetTableCellAttribute(panel, arb::TABLE, cell, ATTR_CELL_DIMMED, occupee ? 0 : 1);
    SetTableCellAttribute(panel, arb::TABLE, cell, ATTR_TEXT_BGCOLOR_CELL, occupee ? VAL_WHITE : couleurVide);
}

void GestionRemote(int menuBar, int item, void* callbackData, int panel) {
    if (item == barre::ITEM_COPIE_CANAL) {
        OuvreCopieCanal();
        return;
    }
    if (item != barre::ITEM_PARAM && (item < barre::ITEM_ARB || item > barre::ITEM_BURST)) return;
    if (!InitConnexion(generateur())) return;
    switch (item) {
    case barre::ITEM_PARAM: OuvreParam(); break;
    case barre::ITEM_ARB: OuvreARB(); break;
    case barre::ITEM_MOD: OuvreModulation(); break;
    case barre::ITEM_SWEEP: OuvreSweep(); break;
    case barre::ITEM_BURST: OuvreBurst(); break;
    default: break;
    }
}
