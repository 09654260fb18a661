// Burst panel: N-cycle or gated burst of one channel, sent whole on Apply.
#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

void PlagePeriode(int panel)
{
    double max = 999.999;
    int decimales;
    switch (LitInt(panel, burst::UPERIODE)) {
    case UNITE_MICRO: decimales = 1; break;
    case UNITE_MILLI: decimales = 3; break;
    case UNITE_UN: decimales = 3; max = 500; break;
    default: return;
    }
    SetCtrlAttribute(panel, burst::PERIODE, ATTR_MIN_VALUE, 1.0);
    SetCtrlAttribute(panel, burst::PERIODE, ATTR_MAX_VALUE, max);
    SetCtrlAttribute(panel, burst::PERIODE, ATTR_PRECISION, decimales);
}

void ChoixSource(int panel)
{
    SetCtrlAttribute(panel, burst::TRIG, ATTR_DIMMED, LitInt(panel, burst::SOURCE) != 2);
}

void ChoixMode(int panel)
{
    int porte = LitInt(panel, burst::MODE) == 1;
    for (int c : {burst::PERIODE, burst::UPERIODE, burst::CYCLES, burst::TXTCYCLES, burst::FRONT, burst::SOURCE,
                  burst::TRIG})
        SetCtrlAttribute(panel, c, ATTR_DIMMED, porte);
    SetCtrlAttribute(panel, burst::POLARITE, ATTR_DIMMED, !porte);
    if (!porte)
        ChoixSource(panel);
}

void Applique(int panel)
{
    SetWaitCursor(1);
    int mode = LitInt(panel, burst::MODE);
    rq7310_setBurst(LitInt(panel, burst::CANAL), mode,
                    ConvUnite(LitDouble(panel, burst::PERIODE), LitInt(panel, burst::UPERIODE)),
                    LitDouble(panel, burst::PHASE), LitInt(panel, mode == 1 ? burst::POLARITE : burst::SOURCE),
                    LitInt(panel, burst::FRONT), LitInt(panel, burst::CYCLES));
    SetWaitCursor(0);
}

}  // namespace

int TraitBurst(int panel, int control, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_VAL_CHANGED) {
        if (control == burst::UPERIODE)
            PlagePeriode(panel);
        return 0;
    }
    if (event != EVENT_COMMIT)
        return 0;
    switch (control) {
    case burst::APPLIQUER: Applique(panel); break;
    case burst::QUITTER: RemovePopup(0); break;
    case burst::MODE: ChoixMode(panel); break;
    case burst::SOURCE: ChoixSource(panel); break;
    case burst::TRIG: rq7310_trigBurst(LitInt(panel, burst::CANAL)); break;
    default: break;
    }
    return 0;
}
