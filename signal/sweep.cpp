// Sweep panel: one channel, sent whole on Apply, start kept at or
// below stop.
#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

// Range of frequency control `freq` for unit code 2..5.
void PlageUnite(int panel, int freq, int code)
{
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
void Copie(int panel, int dest, int udest, int src, int usrc)
{
    int code = LitInt(panel, usrc);
    SetCtrlVal(panel, udest, code);
    PlageUnite(panel, dest, code);
    SetCtrlVal(panel, dest, LitDouble(panel, src));
}

void Applique(int panel)
{
    SetWaitCursor(1);
    rq7310_setSweep(LitInt(panel, sweep::CANAL), Hertz(panel, sweep::DEBUT, sweep::UDEBUT),
                    Hertz(panel, sweep::FIN, sweep::UFIN), LitDouble(panel, sweep::TEMPS), LitInt(panel, sweep::SOURCE),
                    LitInt(panel, sweep::MODETRIG), LitInt(panel, sweep::LOI), LitInt(panel, sweep::DIR));
    SetWaitCursor(0);
}

}  // namespace

int TraitSweep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_VAL_CHANGED) {
        if (control == sweep::UDEBUT)
            PlageUnite(panel, sweep::DEBUT, LitInt(panel, control));
        else if (control == sweep::UFIN)
            PlageUnite(panel, sweep::FIN, LitInt(panel, control));
        return 0;
    }
    if (event != EVENT_COMMIT)
        return 0;
    switch (control) {
    case sweep::APPLIQUER:
        Applique(panel);
        break;
    case sweep::QUITTER:
        RemovePopup(0);
        break;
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
    case sweep::SOURCE:
        SetCtrlAttribute(panel, sweep::TRIG, ATTR_DIMMED, LitInt(panel, sweep::SOURCE) != 2);
        break;
    case sweep::TRIG:
        rq7310_trigSweep(LitInt(panel, sweep::CANAL));
        break;
    default:
        break;
    }
    return 0;
}
