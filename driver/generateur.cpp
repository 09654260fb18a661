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
#include <vector>

namespace {

// Opens, closes and displays generators for the window. A press on the connection button reaches
// InitCom, which calls CloseConnexion or InitConnexion; the latter picks a resource name and
// ConnecteRessource opens it. Opening and closing both end in AfficheCom, which rebuilds the tail
// of the toolbar from the generator's present state, so no separate display state has to be kept
// in step. Pcom is the one test for an open link. ConnecteLangueConnexion has to run once for the
// same redraw to follow the workspace's signals.
constexpr const char* kMakerId = "0xF4ED";
constexpr const char* kResourceEnvironment = "ZEMPRA_RESOURCE";
constexpr const char* kImageConnected = "toolbar/go.bmp";
constexpr const char* kImageDisconnected = "toolbar/stop.bmp";
// Toolbar positions count from 1: the connection button is at 18, just before this text, and the
// selector comes last, at 20 (19 when closed).
constexpr int kIdentPosition = 19;
constexpr unsigned kTimeoutMs = 1000;

}   // namespace

int InitConnexion(Generateur& g) {
    if (g.Pcom()) return 1;
    // Among several generators each is reopened where it was: never on another's resource.
    if (workspace().generateurs().size() > 1 && workspace().indexGenerateur(&g) >= 0 && !g.DerniereRessource().empty())
        return ConnecteRessource(g, g.DerniereRessource());
    // ZEMPRA_RESOURCE names the instrument's VISA resource (a LAN generator, the simulator served
    // on TCP); then the resource chosen in the connection dialog; without either the generator is
    // searched on USB.
    const char* env = std::getenv(kResourceEnvironment);
    // A variable that is set but empty counts as unset; passed on as "", it would start a USB
    // search and bypass the chosen resource.
    return ConnecteRessource(g, env && *env ? std::string(env) : RessourceChoisie());
}

int ConnecteRessource(Generateur& g, const std::string& ressource) {
    if (g.Pcom()) return 1;
    SetWaitCursor(1);
    // Sized for viFindRsrc, which writes its match here, so a given name and a found one reach
    // OuvreLiaison by the same path. A longer name is cut to fit.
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
    // Tested on Pcom, not on `trouve`: a resource that was named or found may still fail to open.
    // The toolbar and the cursor are already up to date when the message appears.
    if (!g.Pcom()) MessagePopup(err_connec[langue], mes_generator[langue]);
    return g.Pcom() ? 1 : 0;
}

void CloseConnexion(Generateur& g) {
    g.Ferme();
    AfficheCom(g);
}

void RetireGenerateur(Generateur& g) {
    if (g.Pcom()) g.Ferme();
    workspace().retireGenerateur(g);
    // `g` is not used after its removal, which may destroy it; the button gets the current
    // generator as its callback data instead.
    AfficheCom(workspace().generateur());
}

void ConnecteLangueConnexion() {
    // A second pass would connect every handler twice and redraw twice per signal.
    static bool fait = false;
    if (fait) return;
    fait = true;
    Workspace* w = &workspace();
    auto courant = [] { AfficheCom(workspace().generateur()); };
    QObject::connect(w, &Workspace::languageChanged, w, courant);
    QObject::connect(w, &Workspace::currentGeneratorChanged, w, courant);
    // A lost link shows on the toolbar: the current generator's button, the state in the selector.
    auto surveille = [w, courant](Generateur* p) { QObject::connect(p, &Generateur::liaisonPerdue, w, courant); };
    // Generators already present are hooked here, later ones through generatorAdded.
    for (const auto& g : workspace().generateurs()) surveille(g.get());
    QObject::connect(w, &Workspace::generatorAdded, w, surveille);
}

std::string TexteGenerateur(const Generateur& g) {
    const std::string nom = g.Nom().empty() ? std::string(gen_nouveau[langue]) : g.Nom();
    // An open link wins over the lost flag. A full text reads: name (LAN) — state; the bracket is
    // left out when no resource was ever recorded.
    const char* etat = g.Pcom() ? gen_ouvert[langue] : g.Perdue() ? gen_perdu[langue] : gen_ferme[langue];
    std::string texte = nom;
    if (!g.DerniereRessource().empty()) texte += " (" + TexteGenreLien(GenreRessource(g.DerniereRessource())) + ")";
    return texte + " — " + etat;
}

int ChoisitGenerateur(int, int, int event, void*, int eventData1, int) {
    // The ring is filled in workspace order, so its index is the generator's place in this list.
    const auto& liste = workspace().generateurs();
    if (event == EVENT_COMMIT && eventData1 >= 0 && eventData1 < int(liste.size()))
        workspace().choisitGenerateur(*liste[size_t(eventData1)]);
    return 0;
}

void AfficheCom(Generateur& g) {
    if (!gToolbar) return;
    // The toolbar shows the workspace's current generator; another of its generators changes the selector only.
    const int place = workspace().indexGenerateur(&g);
    // The second call gets the current generator itself, so it cannot come through here again. A
    // generator outside the workspace has place -1 and is shown without a selector.
    if (place >= 0 && &g != &workspace().generateur()) {
        AfficheCom(workspace().generateur());
        return;
    }
    const char* image = g.Pcom() ? kImageConnected : kImageDisconnected;
    while (Toolbar_GetNumItems(gToolbar) >= kIdentPosition) Toolbar_RemoveItem(gToolbar, END_OF_LIST);
    // The loop above stops at 18 items, so this removes the old button, and the insertion puts its
    // successor back at 18.
    Toolbar_RemoveItem(gToolbar, END_OF_LIST);
    Toolbar_InsertItem(gToolbar, END_OF_LIST, kToggleButton, 1, panelCom[langue], kControlCallback, 0, InitCom, &g,
                       image);
    if (g.Pcom()) {
        Toolbar_InsertItem(gToolbar, kIdentPosition, kText, 1, "", kNoCallback, 0, nullptr, nullptr, nullptr);
        const std::string ident = g.identRQ().empty() ? std::string(" ") : g.identRQ();
        const std::string texte = ident + "   (" + TexteGenreLien(GenreRessource(g.RessourceOuverte())) + ")";
        Toolbar_SetItemVal(gToolbar, kIdentPosition, texte.c_str());
    }
    const auto& liste = workspace().generateurs();
    if (place >= 0 && liste.size() > 1) {
        std::vector<std::string> noms;
        for (const auto& autre : liste) noms.push_back(TexteGenerateur(*autre));
        Toolbar_InsertItem(gToolbar, END_OF_LIST, kRing, 1, gen_selecteur[langue], kControlCallback, 0,
                           ChoisitGenerateur, nullptr, nullptr);
        // The selector was just appended, so the item count is its position whether or not the
        // identification text is there.
        Toolbar_SetRingItems(gToolbar, Toolbar_GetNumItems(gToolbar), noms, place);
    }
    if (g.Pcom()) ProcessDrawEvents();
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
