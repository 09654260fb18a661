// One open generator of the window layer: connection, identification and the toolbar's
// connection items.
#include "driver/generateur.h"
#include "driver/liaison.h"
#include "shell/logging.h"

#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kMakerId = "0xF4ED";
constexpr const char* kResourceEnvironment = "ZEMPRA_RESOURCE";
constexpr const char* kImageConnected = "toolbar/go.bmp";
constexpr const char* kImageDisconnected = "toolbar/stop.bmp";
constexpr int kIdentPosition = 19;
constexpr unsigned kTimeoutMs = 1000;

}   // namespace

int InitConnexion(Generateur& g) {
    if (g.Pcom()) return 1;
    // ZEMPRA_RESOURCE names the instrument's VISA resource (a LAN generator, the simulator served
    // on TCP); then the resource chosen in the connection dialog; without either the generator is
    // searched on USB.
    const char* env = std::getenv(kResourceEnvironment);
    return ConnecteRessource(g, env && *env ? std::string(env) : RessourceChoisie());
}

int ConnecteRessource(Generateur& g, const std::string& ressource) {
    if (g.Pcom()) return 1;
    SetWaitCursor(1);
    ViChar resource[VI_FIND_BUFLEN] = "";
    std::snprintf(resource, sizeof resource, "%s", ressource.c_str());
    bool trouve = resource[0] != '\0';
    if (!trouve) {
        ViSession rm = 0;
        viOpenDefaultRM(&rm);
        char expression[100];
        std::snprintf(expression, sizeof expression, "USB?*INSTR{VI_ATTR_MANF_ID == %s}", kMakerId);
        ViFindList list = 0;
        trouve = viFindRsrc(rm, expression, &list, VI_NULL, resource) == VI_SUCCESS;
        if (!trouve) qCDebug(lcDriver, "no generator found (%s)", expression);
        viClose(rm);
    }
    if (trouve) g.OuvreLiaison(resource, kTimeoutMs);
    AfficheCom(g);
    SetWaitCursor(0);
    if (!g.Pcom()) MessagePopup(err_connec[langue], mes_generator[langue]);
    return g.Pcom() ? 1 : 0;
}

void CloseConnexion(Generateur& g) {
    g.Ferme();
    AfficheCom(g);
}

void ConnecteLangueConnexion() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    QObject::connect(&workspace(), &Workspace::languageChanged, &workspace(),
                     [](int) { AfficheCom(workspace().generateur()); });
    for (const auto& g : workspace().generateurs()) {
        Generateur* p = g.get();
        QObject::connect(p, &Generateur::liaisonPerdue, p, [p] {
            if (p == &workspace().generateur()) AfficheCom(*p);   // the toolbar shows the current generator
        });
    }
}

void AfficheCom(Generateur& g) {
    if (!gToolbar) return;
    const char* image = g.Pcom() ? kImageConnected : kImageDisconnected;
    if (Toolbar_GetNumItems(gToolbar) >= kIdentPosition) Toolbar_RemoveItem(gToolbar, kIdentPosition);
    Toolbar_RemoveItem(gToolbar, END_OF_LIST);
    Toolbar_InsertItem(gToolbar, END_OF_LIST, kToggleButton, 1, panelCom[langue], kControlCallback, 0, InitCom, &g,
                       image);
    if (g.Pcom()) {
        Toolbar_InsertItem(gToolbar, kIdentPosition, kText, 1, "", kNoCallback, 0, nullptr, nullptr, nullptr);
        const std::string ident = g.identRQ().empty() ? std::string(" ") : g.identRQ();
        const std::string texte = ident + "   (" + TexteGenreLien(GenreRessource(g.RessourceOuverte())) + ")";
        Toolbar_SetItemVal(gToolbar, kIdentPosition, texte.c_str());
        ProcessDrawEvents();
    }
}

int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT || !callbackData) return 0;
    Generateur& g = *static_cast<Generateur*>(callbackData);
    if (g.Pcom())
        CloseConnexion(g);
    else
        InitConnexion(g);
    return 0;
}
