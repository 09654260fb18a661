// Sweep panel (panel 11): one channel, sent whole on Apply, start kept at or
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
    rq7310_setSweep(LitInt(panel, SWEEP_CANAL), Hertz(panel, SWEEP_DEBUT, SWEEP_UDEBUT),
                    Hertz(panel, SWEEP_FIN, SWEEP_UFIN), LitDouble(panel, SWEEP_TEMPS), LitInt(panel, SWEEP_SOURCE),
                    LitInt(panel, SWEEP_MODETRIG), LitInt(panel, SWEEP_LOI), LitInt(panel, SWEEP_DIR));
    SetWaitCursor(0);
}

}  // namespace

int TraitSweep(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_VAL_CHANGED) {
        if (control == SWEEP_UDEBUT)
            PlageUnite(panel, SWEEP_DEBUT, LitInt(panel, control));
        else if (control == SWEEP_UFIN)
            PlageUnite(panel, SWEEP_FIN, LitInt(panel, control));
        return 0;
    }
    if (event != EVENT_COMMIT)
        return 0;
    switch (control) {
    case SWEEP_APPLIQUER:
        Applique(panel);
        break;
    case SWEEP_QUITTER:
        RemovePopup(0);
        break;
    case SWEEP_DEBUT:
    case SWEEP_UDEBUT:
        if (Hertz(panel, SWEEP_FIN, SWEEP_UFIN) < Hertz(panel, SWEEP_DEBUT, SWEEP_UDEBUT))
            Copie(panel, SWEEP_DEBUT, SWEEP_UDEBUT, SWEEP_FIN, SWEEP_UFIN);
        break;
    case SWEEP_FIN:
    case SWEEP_UFIN:
        if (Hertz(panel, SWEEP_DEBUT, SWEEP_UDEBUT) > Hertz(panel, SWEEP_FIN, SWEEP_UFIN))
            Copie(panel, SWEEP_FIN, SWEEP_UFIN, SWEEP_DEBUT, SWEEP_UDEBUT);
        break;
    case SWEEP_SOURCE:
        SetCtrlAttribute(panel, SWEEP_TRIG, ATTR_DIMMED, LitInt(panel, SWEEP_SOURCE) != 2);
        break;
    case SWEEP_TRIG:
        rq7310_trigSweep(LitInt(panel, SWEEP_CANAL));
        break;
    default:
        break;
    }
    return 0;
}
