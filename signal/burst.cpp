// Burst panel (panel 2): N-cycle or gated burst of one channel, sent whole on Apply.
#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

void PlagePeriode(int panel)
{
    double max = 999.999;
    int decimales;
    switch (LitInt(panel, BURST_UPERIODE)) {
    case UNITE_MICRO: decimales = 1; break;
    case UNITE_MILLI: decimales = 3; break;
    case UNITE_UN: decimales = 3; max = 500; break;
    default: return;
    }
    SetCtrlAttribute(panel, BURST_PERIODE, ATTR_MIN_VALUE, 1.0);
    SetCtrlAttribute(panel, BURST_PERIODE, ATTR_MAX_VALUE, max);
    SetCtrlAttribute(panel, BURST_PERIODE, ATTR_PRECISION, decimales);
}

void ChoixSource(int panel)
{
    SetCtrlAttribute(panel, BURST_TRIG, ATTR_DIMMED, LitInt(panel, BURST_SOURCE) != 2);
}

void ChoixMode(int panel)
{
    int porte = LitInt(panel, BURST_MODE) == 1;
    for (int c : {BURST_PERIODE, BURST_UPERIODE, BURST_CYCLES, BURST_TXTCYCLES, BURST_FRONT, BURST_SOURCE,
                  BURST_TRIG})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, porte);
    SetCtrlAttribute(panel, BURST_POLARITE, ATTR_DIMMED, !porte);
    if (!porte)
        ChoixSource(panel);
}

void Applique(int panel)
{
    SetWaitCursor(1);
    int mode = LitInt(panel, BURST_MODE);
    rq7310_setBurst(LitInt(panel, BURST_CANAL), mode,
                    ConvUnite(LitDouble(panel, BURST_PERIODE), LitInt(panel, BURST_UPERIODE)),
                    LitDouble(panel, BURST_PHASE), LitInt(panel, mode == 1 ? BURST_POLARITE : BURST_SOURCE),
                    LitInt(panel, BURST_FRONT), LitInt(panel, BURST_CYCLES));
    SetWaitCursor(0);
}

}  // namespace

int TraitBurst(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_VAL_CHANGED) {
        if (control == BURST_UPERIODE)
            PlagePeriode(panel);
        return 0;
    }
    if (event != EVENT_COMMIT)
        return 0;
    switch (control) {
    case BURST_APPLIQUER: Applique(panel); break;
    case BURST_QUITTER: RemovePopup(0); break;
    case BURST_MODE: ChoixMode(panel); break;
    case BURST_SOURCE: ChoixSource(panel); break;
    case BURST_TRIG: rq7310_trigBurst(LitInt(panel, BURST_CANAL)); break;
    default: break;
    }
    return 0;
}
