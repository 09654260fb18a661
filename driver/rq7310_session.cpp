// Instrument session: connection, identification and the toolbar's connection items.
#include "driver/rq7310_session.h"
#include "driver/liaison.h"
#include "driver/logging.h"
#include "driver/rq7310.h"
#include "instrument/generator.h"

#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int Pcom = 0;
// GenerateurSynchronise compares this with the generator's model: another value here makes it
// adopt a model built by modelWithCeiling.
double FreqMax = instrument::kModels[0].maxFrequency;
char identRQ[201] = "";
char StrIdent[101] = "";
int driverStatus = 0;
ViSession sessionCom = 0;
ViSession sessionUSB = 0;

namespace {

constexpr const char* kMakerId = "0xF4ED";
constexpr const char* kResourceEnvironment = "ZEMPRA_RESOURCE";
constexpr const char* kImageConnected = "toolbar/go.bmp";
constexpr const char* kImageDisconnected = "toolbar/stop.bmp";
constexpr int kIdentPosition = 19;

// Kept after a close; RessourceOuverte() hides it while Pcom is 0.
std::string ressourceOuverte;   // of the open session
constexpr unsigned kTimeoutMs = 1000;

}   // namespace

// The lambda runs on the first call only, so the object is built and its linkLost handler
// connected once. The handler clears the globals before AfficheCom, which picks its image from
// Pcom.
instrument::Generator& GenerateurCourant() {
    static instrument::Generator* g = [] {
        // Never destroyed: the VISA layer may be gone by the time static objects are.
        auto* g = new instrument::Generator;
        g->setPause([](double seconds) { Delay(seconds); });
        QObject::connect(g, &instrument::Generator::linkLost, [] {
            sessionUSB = sessionCom = 0;
            Pcom = 0;
            AfficheCom();
            MessagePopup(erreur[langue], lien_perdu[langue]);
        });
        return g;
    }();
    return *g;
}

// Adopts only when a session, the identified flag or the frequency ceiling differs from the
// globals. Code that writes those globals directly is therefore picked up at the next driver call,
// and an unchanged state costs four comparisons.
instrument::Generator& GenerateurSynchronise() {
    instrument::Generator& g = GenerateurCourant();
    const bool identified = Pcom != 0;
    if (g.session() != sessionUSB || g.resourceManager() != sessionCom || g.identified() != identified ||
        g.model().maxFrequency != FreqMax)
        g.adopt(sessionCom, sessionUSB, instrument::modelWithCeiling(FreqMax), identified);
    return g;
}

namespace rq7310 {

int readReply(char* buffer, size_t count, size_t* length, const std::function<bool(const char*, size_t)>& wanted) {
    return GenerateurSynchronise().readReply(buffer, count, length, wanted);
}

int drainMessage() { return GenerateurSynchronise().drainMessage(); }

}   // namespace rq7310

int Envoi(const char* text) {
    instrument::Status s = GenerateurSynchronise().send(text);
    return s ? VI_SUCCESS : instrument::legacyStatus(s.error());
}

bool VerifieLiaison(int status) { return GenerateurSynchronise().checkLink(status); }

// Returns 1 once connected and 0 when the open fails. An open connection is closed first.
int OuvreLiaison(const std::string& ressource, unsigned timeoutMs) {
    if (Pcom) CloseConnexion();
    instrument::Generator& g = GenerateurCourant();
    // What the globals held is the generator's from now on: a resource manager opened for a search.
    g.adopt(sessionCom, sessionUSB, g.model(), false);
    g.close();
    // Cleared before the open, so that a failed one leaves no closed handle in the globals.
    sessionCom = sessionUSB = 0;
    if (!g.open(ressource, timeoutMs)) return 0;
    sessionCom = g.resourceManager();
    sessionUSB = g.session();
    Pcom = 1;
    ressourceOuverte = ressource;
    const instrument::Identity& id = g.identity();
    std::snprintf(StrIdent, sizeof StrIdent, "%s", id.reply.c_str());
    std::snprintf(identRQ, sizeof identRQ, "%s - v%s - S/N:%s", id.model.c_str(), id.version.c_str(),
                  id.serial.c_str());
    // With the sessions and Pcom set above, this brings the globals level with the generator;
    // otherwise the next GenerateurSynchronise would see a difference and adopt again.
    FreqMax = g.model().maxFrequency;
    qCDebug(lcDriver, "connected to %s: %s", ressource.c_str(), identRQ);
    return Pcom;
}
std::string RessourceOuverte() { return Pcom ? ressourceOuverte : std::string(); }

int InitConnexion() {
    if (Pcom) return Pcom;
    // ZEMPRA_RESOURCE names the instrument's VISA resource (a LAN generator, the simulator served
    // on TCP); then the resource chosen in the connection dialog; without either the generator is
    // searched on USB.
    const char* env = std::getenv(kResourceEnvironment);
    // A variable that is set but empty counts as unset.
    return ConnecteRessource(env && *env ? std::string(env) : RessourceChoisie());
}

// An empty `ressource` starts the USB search; a name goes straight to OuvreLiaison. When already
// connected it returns at once, whatever resource was asked for.
int ConnecteRessource(const std::string& ressource) {
    if (Pcom) return Pcom;
    SetWaitCursor(1);
    // The search needs a resource manager; OuvreLiaison then hands this one to the generator,
    // which closes it before opening its own link.
    viOpenDefaultRM(&sessionCom);
    char expression[100];
    // Gives USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}: USB instruments with that manufacturer number
    // only.
    std::snprintf(expression, sizeof expression, "USB?*INSTR{VI_ATTR_MANF_ID == %s}", kMakerId);
    ViFindList list = 0;
    ViChar resource[VI_FIND_BUFLEN] = "";
    std::snprintf(resource, sizeof resource, "%s", ressource.c_str());
    // The first test short-circuits the search for a named resource; otherwise viFindRsrc writes
    // the first match into `resource`.
    if (!resource[0] && viFindRsrc(sessionCom, expression, &list, VI_NULL, resource) != VI_SUCCESS) {
        qCDebug(lcDriver, "no generator found (%s)", expression);
        viClose(sessionCom);
        sessionCom = 0;
    } else {
        OuvreLiaison(resource, kTimeoutMs);
    }
    AfficheCom();
    SetWaitCursor(0);
    if (!Pcom) MessagePopup(err_connec[langue], mes_generator[langue]);
    return Pcom;
}

// The generator is closed while the globals still name its sessions: zeroing them first would make
// GenerateurSynchronise adopt the zeros and close nothing.
void CloseConnexion() {
    GenerateurSynchronise().close();
    sessionUSB = 0;
    sessionCom = 0;
    Pcom = 0;
    AfficheCom();
}

void AfficheCom() {
    if (!gToolbar) return;
    const char* image = Pcom == 1 ? kImageConnected : kImageDisconnected;
    // A count below 19 means that no identification text is shown. When there is one it must go
    // first, so that END_OF_LIST then names the connection button.
    if (Toolbar_GetNumItems(gToolbar) >= kIdentPosition) Toolbar_RemoveItem(gToolbar, kIdentPosition);
    Toolbar_RemoveItem(gToolbar, END_OF_LIST);
    Toolbar_InsertItem(gToolbar, END_OF_LIST, kToggleButton, 1, panelCom[langue], kControlCallback, 0, InitCom, nullptr,
                       image);
    if (Pcom == 1) {
        if (identRQ[0] == '\0') std::strcpy(identRQ, " ");
        Toolbar_InsertItem(gToolbar, kIdentPosition, kText, 1, "", kNoCallback, 0, nullptr, nullptr, nullptr);
        const std::string texte =
            std::string(identRQ) + "   (" + TexteGenreLien(GenreRessource(ressourceOuverte)) + ")";
        Toolbar_SetItemVal(gToolbar, kIdentPosition, texte.c_str());
        ProcessDrawEvents();
    }
}

// The flag makes repeated calls harmless: a second connection would rebuild the toolbar items
// twice per language change.
void ConnecteLangueConnexion() {
    static bool fait = false;
    if (fait) return;
    fait = true;
    QObject::connect(&workspace(), &Workspace::languageChanged, &workspace(), [](int) { AfficheCom(); });
}

// One button for both directions, chosen by Pcom. Either way AfficheCom runs, so a failed attempt
// also gets the disconnected image back.
int InitCom(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (Pcom)
        CloseConnexion();
    else
        InitConnexion();
    return 0;
}
