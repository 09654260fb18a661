// ARB-mode panel: a click on a waveform cell makes it the channel's
// arbitrary waveform.
#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "signal/signal.h"

int TraitARB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (control == arb::QUITTER) {
        RemovePopup(0);
    } else if (control == arb::TABLE) {
        // Row r, column c stands for waveform 4(r - 1) + c + 1; 60 and 61 are no store.
        int numero = 4 * (eventData1 - 1) + eventData2 + 1;
        if (numero < 2 || numero > 59) return 0;
        int canal = 0;
        GetCtrlVal(panel, arb::CANAL, &canal);
        rq7310_ArbSelect(canal, numero);
    }
    return 0;
}
