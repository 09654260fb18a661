// Options menu: connection, interface language, save-on-exit and transfer verification options.
#include "app/option.h"

#include "app/connexion.h"
#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "remote/verification.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "signal/champ.h"

// Carries out a choice in the Options menu: flips a tick, opens the connection dialog or switches
// the language. ChargeConfig also calls it at start-up with the item of the current language, so a
// call need not come from a click. An item it does not know is ignored.
void GestionOptions(int menuBar, int menuItem, void* callbackData, int panel) {
    if (menuItem == barre::ITEM_ENREG_CONFIG) {
        int coche = 0;
        GetMenuBarAttribute(menuBar, barre::ITEM_ENREG_CONFIG, ATTR_CHECKED, &coche);
        // Only the tick changes here; Quitte reads it on the way out to choose which settings
        // writer runs.
        SetMenuBarAttribute(menuBar, barre::ITEM_ENREG_CONFIG, ATTR_CHECKED, coche ? 0 : 1);
    } else if (menuItem == barre::ITEM_VERIFIE) {
        int coche = 0;
        GetMenuBarAttribute(menuBar, barre::ITEM_VERIFIE, ATTR_CHECKED, &coche);
        SetMenuBarAttribute(menuBar, barre::ITEM_VERIFIE, ATTR_CHECKED, coche ? 0 : 1);
        ActiveVerification(!coche);
    } else if (menuItem == barre::ITEM_SUR_APPLIQUER) {
        const bool surAppliquer = !EnvoiSurAppliquer();
        SetMenuBarAttribute(menuBar, barre::ITEM_SUR_APPLIQUER, ATTR_CHECKED, surAppliquer ? 1 : 0);
        ChoisitEnvoiSurAppliquer(surAppliquer);
    } else if (menuItem == barre::ITEM_CONNEXION) {
        OuvreChoixConnexion();
    } else if (menuItem >= barre::ITEM_FRANCAIS && menuItem < barre::ITEM_FRANCAIS + NB_LANGUES) {
        SetWaitCursor(1);
        // Clearing comes first: when the chosen language is already current, as at start-up, both
        // lines touch the same item and it must end up ticked.
        SetMenuBarAttribute(menuBar, langue + barre::ITEM_FRANCAIS, ATTR_CHECKED, 0);
        SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, 1);
        workspace().setLangue(menuItem - barre::ITEM_FRANCAIS);   // every folder relabels its views
        SetWaitCursor(0);
    }
}
