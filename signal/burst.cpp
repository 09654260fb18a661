// Burst panel: N-cycle or gated burst of one channel, sent whole on Apply.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/champ.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

// The panel's state (EtatPanneau).
struct EtatBurst : QObject {
    using QObject::QObject;
    int uniteAffichee = UNITE_MILLI;   // the period ring as shown, to convert the number when it changes
};

int& UniteAffichee(int panel) { return EtatPanneau<EtatBurst>(panel).uniteAffichee; }

void PlagePeriode(int panel) {
    double max = 999.999;
    int decimales;
    switch (LitInt(panel, burst::UPERIODE)) {
    case UNITE_MICRO: decimales = 1; break;
    case UNITE_MILLI: decimales = 3; break;
    case UNITE_UN:
        decimales = 3;
        max = 500;
        break;
    default: return;
    }
    SetCtrlAttribute(panel, burst::PERIODE, ATTR_MIN_VALUE, 1.0);
    SetCtrlAttribute(panel, burst::PERIODE, ATTR_MAX_VALUE, max);
    SetCtrlAttribute(panel, burst::PERIODE, ATTR_PRECISION, decimales);
}

void ChoixSource(int panel) { SetCtrlAttribute(panel, burst::TRIG, ATTR_DIMMED, LitInt(panel, burst::SOURCE) != 2); }

void ChoixMode(int panel) {
    int porte = LitInt(panel, burst::MODE) == 1;
    for (int c :
         {burst::PERIODE, burst::UPERIODE, burst::CYCLES, burst::TXTCYCLES, burst::FRONT, burst::SOURCE, burst::TRIG})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, porte);
    SetCtrlAttribute(panel, burst::POLARITE, ATTR_DIMMED, !porte);
    if (!porte) ChoixSource(panel);
}

const ControlesMode kMode{burst::CANAL, burst::ETAT, burst::ARRET, rq7310_offBurst, "Burst"};

void MontreEtat(int panel, bool marche) { MontreEtatMode(panel, kMode, marche); }

// Period (N-cycle burst) and start phase read and checked; false when one is refused.
bool LitValeurs(int panel, double* periode, double* phase) {
    const char* cible = LitInt(panel, burst::CANAL) ? "CH2" : "CH1";
    *periode = ConvUnite(LitDouble(panel, burst::PERIODE), LitInt(panel, burst::UPERIODE));
    if (LitInt(panel, burst::MODE) != 1) {
        if (!LitChamp(panel, burst::PERIODE, {saisie::Grandeur::Temps, cible, 1e-6, 500, "s", burst::UPERIODE},
                      periode))
            return false;
        UniteAffichee(panel) = LitInt(panel, burst::UPERIODE);
        PlagePeriode(panel);
    }
    return LitChamp(panel, burst::PHASE, {saisie::Grandeur::Degre, cible, 0, 360, "°"}, phase);
}

void Applique(int panel) {
    int mode = LitInt(panel, burst::MODE);
    const int canal = LitInt(panel, burst::CANAL);
    double periode = 0, phase = 0;
    if (!LitValeurs(panel, &periode, &phase)) return;
    SetWaitCursor(1);
    const int st = rq7310_setBurst(GenerateurReglages(panel), canal, mode, periode, phase,
                                   LitInt(panel, mode == 1 ? burst::POLARITE : burst::SOURCE),
                                   LitInt(panel, burst::FRONT), LitInt(panel, burst::CYCLES));
    SetWaitCursor(0);
    SigneEnvoiMode(panel, kMode, canal, st, true);
}

void Arrete(int panel) { ArreteMode(panel, kMode); }

}   // namespace

int RelitBurst(int panel) {
    ParamBurst b{};
    const int status = rq7310_getBurst(GenerateurReglages(panel), LitInt(panel, burst::CANAL) == 1 ? 1 : 0, &b.etat,
                                       &b.mode, &b.periode, &b.phase, &b.sourcePolarite, &b.front, &b.cycles);
    if (status < 0) return status;   // nothing read: the panel keeps what it shows
    MontreEtat(panel, b.etat != 0);
    if (!b.etat) return status;
    // A gated burst reports no period (0): the panel keeps the one it had.
    if (b.mode != 1) {
        double v = 0;
        int code = UNITE_UN;
        UnitePeriode(b.periode, &v, &code);
        SetCtrlVal(panel, burst::UPERIODE, code);
        PlagePeriode(panel);
        UniteAffichee(panel) = code;
        TraitBurst(panel, burst::UPERIODE, EVENT_COMMIT, nullptr, 0, 0);
        SetCtrlVal(panel, burst::PERIODE, v);
        SetCtrlAttribute(panel, burst::PERIODE, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    }
    SetCtrlVal(panel, burst::MODE, b.mode);
    TraitBurst(panel, burst::MODE, EVENT_COMMIT, nullptr, 0, 0);
    if (b.mode == 1) {
        SetCtrlVal(panel, burst::POLARITE, b.sourcePolarite);
    } else {
        SetCtrlVal(panel, burst::PHASE, b.phase);
        SetCtrlAttribute(panel, burst::PHASE, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
        SetCtrlVal(panel, burst::SOURCE, b.sourcePolarite);
        // The manual trigger follows the source read, not the one the panel had.
        TraitBurst(panel, burst::SOURCE, EVENT_COMMIT, nullptr, 0, 0);
        SetCtrlVal(panel, burst::FRONT, b.front);
        SetCtrlVal(panel, burst::CYCLES, b.cycles);
    }
    return status;
}

int TraitBurst(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_VAL_CHANGED) {
        if (control == burst::UPERIODE) {   // the number converted: the period unchanged
            const int code = LitInt(panel, burst::UPERIODE);
            const double v = ConvUnite(LitDouble(panel, burst::PERIODE), UniteAffichee(panel)) / ConvUnite(1.0, code);
            PlagePeriode(panel);
            SetCtrlVal(panel, burst::PERIODE, v);
            if (v < 1) SetCtrlAttribute(panel, burst::PERIODE, ATTR_PRECISION, 9);
            UniteAffichee(panel) = code;
        }
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case burst::APPLIQUER: Applique(panel); break;
    case burst::QUITTER: RemovePopup(0); break;
    case burst::CANAL: RelitBurst(panel); break;
    case burst::ARRET: Arrete(panel); break;
    case burst::MODE: ChoixMode(panel); break;
    case burst::SOURCE: ChoixSource(panel); break;
    case burst::TRIG: rq7310_trigBurst(GenerateurReglages(panel), LitInt(panel, burst::CANAL)); break;
    case burst::PERIODE:
    case burst::PHASE: {   // checked as typed, sent on Apply
        double p = 0, ph = 0;
        LitValeurs(panel, &p, &ph);
        break;
    }
    default: break;
    }
    return 0;
}
