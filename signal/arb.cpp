// ARB-mode panel: a click on a waveform cell makes it the channel's
// arbitrary waveform; the cell of the waveform the channel plays is the one shown current.
#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "signal/reglage.h"
#include "signal/signal.h"

namespace {

// Row r, column c stands for waveform 4(r - 1) + c + 1; 60 and 61 are no store.
Point Cellule(int numero) {
    if (numero < 2 || numero > 59) return MakePoint(0, 0);
    return MakePoint((numero - 2) % 4 + 1, (numero - 2) / 4 + 1);
}

}   // namespace

int RelitARB(int panel) {
    int canal = 0, numero = 0;
    GetCtrlVal(panel, arb::CANAL, &canal);
    const int st = rq7310_getArb(GenerateurReglages(panel), canal == 1 ? 1 : 0, &numero);
    SetActiveTableCell(panel, arb::TABLE, Cellule(st < 0 ? 0 : numero));
    return st;
}

int TraitARB(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (control == arb::QUITTER) {
        RemovePopup(0);
    } else if (control == arb::CANAL) {
        RelitARB(panel);
    } else if (control == arb::TABLE) {
        int numero = 4 * (eventData1 - 1) + eventData2 + 1;
        if (numero < 2 || numero > 59) return 0;
        int canal = 0;
        GetCtrlVal(panel, arb::CANAL, &canal);
        const int st = rq7310_ArbSelect(GenerateurReglages(panel), canal, numero);
        char nom[256] = "";
        GetTableCellVal(panel, arb::TABLE, MakePoint(eventData2, eventData1), nom);
        Statut(st >= 0, canal ? "CH2" : "CH1", nom);
        RelitARB(panel);
    }
    return 0;
}
