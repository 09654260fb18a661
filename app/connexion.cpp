// The connection dialog: the generators found, a typed address or a recent one, the simulated
// models; Connect replaces the current generator (the choice is remembered and the toolbar's button opens
// it next time), Add opens one more beside the others.
#include "app/connexion.h"

#include "driver/generateur.h"
#include "driver/liaison.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "platform/visa/visa.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"
#include "simulator/visa_backend.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ressources;   // of the list's entries; "" searches USB
std::vector<std::string> recentes;     // of the recent ring's entries

std::string sansBlancs(const std::string& t) {
    const size_t a = t.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// The dialog acts on the workspace's current generator.
Generateur& generateur() { return workspace().generateur(); }

void Etat(int p) {
    char buf[512];
    const bool ouvert = generateur().Pcom();
    if (ouvert) {
        const std::string r = generateur().RessourceOuverte();
        const std::string quoi = r + "  (" + TexteGenreLien(GenreRessource(r)) + ")";
        std::snprintf(buf, sizeof buf, con_etat_oui[langue], quoi.c_str());
    } else {
        std::snprintf(buf, sizeof buf, "%s", con_etat_non[langue]);
    }
    SetCtrlVal(p, connexion::ETAT, buf);
    // Among several generators Disconnect also takes the current one out of the workspace: a closed one too.
    SetCtrlAttribute(p, connexion::DECONNECTER, ATTR_DIMMED, ouvert || workspace().generateurs().size() > 1 ? 0 : 1);
}

// Automatic search first, then what the VISA layer finds, then the two simulated models.
void Liste(int p) {
    const sim::Model modeles[] = {sim::Model::RQ7310, sim::Model::RQ7320};
    std::vector<std::string> libelles = {con_auto[langue]};
    ressources = {""};
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    ViFindList liste = 0;
    ViChar nom[VI_FIND_BUFLEN] = "";
    for (ViStatus st = viFindRsrc(rm, "?*", &liste, VI_NULL, nom); st == VI_SUCCESS; st = viFindNext(liste, nom)) {
        if (GenreRessource(nom) == GenreLien::Simule) continue;   // listed below
        ressources.push_back(nom);
        libelles.push_back(std::string(nom) + "  (" + TexteGenreLien(GenreRessource(nom)) + ")");
    }
    viClose(rm);
    for (sim::Model m : modeles) {
        char buf[128];
        std::snprintf(buf, sizeof buf, con_simule[langue], sim::modelName(m));
        ressources.push_back(sim::visaResourceName(m));
        libelles.push_back(buf);
    }
    ClearListCtrl(p, connexion::LISTE);
    for (size_t i = 0; i < libelles.size(); ++i)
        InsertListItem(p, connexion::LISTE, -1, libelles[i].c_str(), static_cast<int>(i));
    // The choice in force: its entry, or the address it was typed as.
    const std::string choisie = RessourceChoisie();
    size_t i = 0;
    while (i < ressources.size() && ressources[i] != choisie) ++i;
    SetCtrlIndex(p, connexion::LISTE, i < ressources.size() ? static_cast<int>(i) : 0);
    SetCtrlVal(p, connexion::ADRESSE, i < ressources.size() ? "" : choisie.c_str());
}

void Recentes(int p) {
    recentes = AdressesRecentes();
    ClearListCtrl(p, connexion::RECENTES);
    for (size_t i = 0; i < recentes.size(); ++i)
        InsertListItem(p, connexion::RECENTES, -1, recentes[i].c_str(), static_cast<int>(i));
    SetCtrlAttribute(p, connexion::RECENTES, ATTR_DIMMED, recentes.empty() ? 1 : 0);
}

// Connects to the typed address when there is one, else to the entry picked in the list: in place of the
// current generator, or (ajoute) as one more generator, made current, the others left open.
void Connecte(int p, bool ajoute) {
    std::string tapee;
    GetCtrlVal(p, connexion::ADRESSE, &tapee);
    tapee = sansBlancs(tapee);
    std::string ressource;
    if (!tapee.empty()) {
        ressource = AdresseVersRessource(tapee);
        if (ressource.empty()) {
            MessagePopup(erreur[langue], con_adresse_invalide[langue]);
            return;
        }
    } else {
        int i = 0;
        GetCtrlIndex(p, connexion::LISTE, &i);
        if (i >= 0 && i < static_cast<int>(ressources.size())) ressource = ressources[static_cast<size_t>(i)];
    }
    bool connecte = false;
    if (ajoute && (generateur().Pcom() || !generateur().Nom().empty())) {
        // A generator open already is chosen, not opened twice.
        for (const auto& g : workspace().generateurs())
            if (!ressource.empty() && g->RessourceOuverte() == ressource) {
                workspace().choisitGenerateur(*g);
                Etat(p);
                return;
            }
        Generateur& avant = generateur();
        Generateur& nouveau = workspace().ajouteGenerateur();
        connecte = ConnecteRessource(nouveau, ressource);
        if (!connecte) {   // told already; the one before stays current
            workspace().choisitGenerateur(avant);
            RetireGenerateur(nouveau);
        }
    } else {
        ChoisitRessource(ressource);
        if (generateur().Pcom()) CloseConnexion(generateur());
        connecte = ConnecteRessource(generateur(), ressource);
    }
    if (connecte && !tapee.empty()) {
        MemoAdresse(tapee);
        Recentes(p);
    }
    Etat(p);
}

}   // namespace

void OuvreChoixConnexion() {
    const int p = Panel[panneau::CONNEXION];
    TradConnexion();
    SetWaitCursor(1);
    Liste(p);
    Recentes(p);
    Etat(p);
    SetWaitCursor(0);
    InstallPopup(p);
}

int TraitConnexion(int panel, int control, int event, void*, int, int) {
    using namespace connexion;
    if (control == LISTE && event == EVENT_VAL_CHANGED) {
        SetCtrlVal(panel, ADRESSE, "");   // an entry picked replaces the typed address
        return 0;
    }
    if (control == RECENTES && event == EVENT_COMMIT) {
        int i = -1;
        GetCtrlIndex(panel, RECENTES, &i);
        if (i >= 0 && i < static_cast<int>(recentes.size()))
            SetCtrlVal(panel, ADRESSE, recentes[static_cast<size_t>(i)].c_str());
        return 0;
    }
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case LISTE:     // double click or Enter on an entry
    case ADRESSE:   // Enter in the address
    case CONNECTER: Connecte(panel, false); break;
    case AJOUTER: Connecte(panel, true); break;
    case DECONNECTER:
        if (workspace().generateurs().size() > 1)
            RetireGenerateur(generateur());
        else if (generateur().Pcom())
            CloseConnexion(generateur());
        Etat(panel);
        break;
    case CHERCHER:
        SetWaitCursor(1);
        Liste(panel);
        SetWaitCursor(0);
        break;
    case QUITTER: RemovePopup(0); break;
    default: break;
    }
    return 0;
}
