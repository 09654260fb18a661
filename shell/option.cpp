// Options menu: connection, interface language, save-on-exit option.
#include "shell/option.h"

#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"


namespace {
constexpr int kItemConnexion = 31;
constexpr int kItemPremiereLangue = 35;
constexpr int kItemEnregConfig = 41;
}  // namespace

void GestionOptions(int menuBar, int menuItem, void* callbackData, int panel)
{
    if (menuItem == kItemEnregConfig) {
        int coche = 0;
        GetMenuBarAttribute(menuBar, kItemEnregConfig, ATTR_CHECKED, &coche);
        SetMenuBarAttribute(menuBar, kItemEnregConfig, ATTR_CHECKED, coche ? 0 : 1);
    } else if (menuItem == kItemConnexion) {
        InitConnexion();
    } else if (menuItem >= kItemPremiereLangue && menuItem < kItemPremiereLangue + NB_LANGUES) {
        SetWaitCursor(1);
        SetMenuBarAttribute(menuBar, langue + kItemPremiereLangue, ATTR_CHECKED, 0);
        langue = menuItem - kItemPremiereLangue;
        SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, 1);
        ChangementLangue();
        SetWaitCursor(0);
    }
}
