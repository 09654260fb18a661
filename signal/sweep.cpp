// Sweep panel: one channel, sent whole on Apply, start kept at or
// below stop.
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

// Range of frequency control `freq` for unit code 2..5.
void PlageUnite(int panel, int freq, int code) {
    double max = 999.999;
    int decimales = 3;
    switch (code) {
    case UNITE_MILLI: decimales = 0; break;
    case UNITE_UN:
    case UNITE_KILO: break;
    case UNITE_MEGA: max = FreqMax / 1000000.0; break;
    default: return;
    }
    SetCtrlAttribute(panel, freq, ATTR_MIN_VALUE, 1.0);
    SetCtrlAttribute(panel, freq, ATTR_MAX_VALUE, max);
    SetCtrlAttribute(panel, freq, ATTR_PRECISION, decimales);
}

double Hertz(int panel, int freq, int unite) { return ConvUnite(LitDouble(panel, freq), LitInt(panel, unite)); }

// The control pair (dest, udest) takes the unit and value of (src, usrc).
void Copie(int panel, int dest, int udest, int src, int usrc) {
    int code = LitInt(panel, usrc);
    SetCtrlVal(panel, udest, code);
    PlageUnite(panel, dest, code);
    SetCtrlVal(panel, dest, LitDouble(panel, src));
}

const ControlesMode kMode{sweep::CANAL, sweep::ETAT, sweep::ARRET, rq7310_offSweep, "Sweep"};

void MontreEtat(int panel, bool marche) { MontreEtatMode(panel, kMode, marche); }

void Applique(int panel) {
    SetWaitCursor(1);
    const int canal = LitInt(panel, sweep::CANAL);
    const int st =
        rq7310_setSweep(canal, Hertz(panel, sweep::DEBUT, sweep::UDEBUT), Hertz(panel, sweep::FIN, sweep::UFIN),
                        LitDouble(panel, sweep::TEMPS), LitInt(panel, sweep::SOURCE), LitInt(panel, sweep::MODETRIG),
                        LitInt(panel, sweep::LOI), LitInt(panel, sweep::DIR));
    SetWaitCursor(0);
    SigneEnvoiMode(panel, kMode, canal, st, true);
}

void Arrete(int panel) { ArreteMode(panel, kMode); }

}   // namespace

int RelitSweep(int panel) {
    ParamSweep s{};
    const int status = rq7310_getSweep(LitInt(panel, sweep::CANAL) == 1 ? 1 : 0, &s.etat, &s.debut, &s.fin, &s.temps,
                                       &s.source, &s.modeTrig, &s.loi, &s.direction);
    if (status < 0) return status;   // nothing read: the panel keeps what it shows
    MontreEtat(panel, s.etat != 0);
    if (!s.etat) return status;
    // Both frequencies in place (unit range first) before the start/stop pulls compare them.
    const int paires[2][2] = {{sweep::UDEBUT, sweep::DEBUT}, {sweep::UFIN, sweep::FIN}};
    const double hertz[2] = {s.debut, s.fin};
    for (int i = 0; i < 2; i++) {
        double v = 0;
        int code = UNITE_UN;
        UniteFrequenceMax(hertz[i], &v, &code);
        SetCtrlVal(panel, paires[i][0], code);
        TraitSweep(panel, paires[i][0], EVENT_VAL_CHANGED, nullptr, 0, 0);
        SetCtrlVal(panel, paires[i][1], v);
    }
    TraitSweep(panel, sweep::UDEBUT, EVENT_COMMIT, nullptr, 0, 0);
    TraitSweep(panel, sweep::UFIN, EVENT_COMMIT, nullptr, 0, 0);
    SetCtrlVal(panel, sweep::TEMPS, s.temps);
    SetCtrlVal(panel, sweep::SOURCE, s.source);
    TraitSweep(panel, sweep::SOURCE, EVENT_COMMIT, nullptr, 0, 0);
    SetCtrlVal(panel, sweep::MODETRIG, s.modeTrig);
    SetCtrlVal(panel, sweep::LOI, s.loi);
    SetCtrlVal(panel, sweep::DIR, s.direction);
    return status;
}

int TraitSweep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_VAL_CHANGED) {
        if (control == sweep::UDEBUT)
            PlageUnite(panel, sweep::DEBUT, LitInt(panel, control));
        else if (control == sweep::UFIN)
            PlageUnite(panel, sweep::FIN, LitInt(panel, control));
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case sweep::APPLIQUER: Applique(panel); break;
    case sweep::QUITTER: RemovePopup(0); break;
    case sweep::CANAL: RelitSweep(panel); break;
    case sweep::ARRET: Arrete(panel); break;
    case sweep::DEBUT:
    case sweep::UDEBUT:
        if (Hertz(panel, sweep::FIN, sweep::UFIN) < Hertz(panel, sweep::DEBUT, sweep::UDEBUT))
            Copie(panel, sweep::DEBUT, sweep::UDEBUT, sweep::FIN, sweep::UFIN);
        break;
    case sweep::FIN:
    case sweep::UFIN:
        if (Hertz(panel, sweep::DEBUT, sweep::UDEBUT) > Hertz(panel, sweep::FIN, sweep::UFIN))
            Copie(panel, sweep::FIN, sweep::UFIN, sweep::DEBUT, sweep::UDEBUT);
        break;
    case sweep::SOURCE: SetCtrlAttribute(panel, sweep::TRIG, ATTR_DIMMED, LitInt(panel, sweep::SOURCE) != 2); break;
    case sweep::TRIG: rq7310_trigSweep(LitInt(panel, sweep::CANAL)); break;
    default: break;
    }
    return 0;
}
