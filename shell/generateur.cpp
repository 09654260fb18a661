// One open generator of the window layer: its session, identification and store names.
#include "shell/generateur.h"

#include <cstdio>

#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/logging.h"
#include "shell/main.h"
#include "shell/workspace.h"

// Wraps one instrument session for the window: it opens, adopts and closes it, and keeps the texts
// that name it. When the session reports a lost link, the object marks itself lost, emits
// liaisonPerdue, then shows the message. The names outlive the session, so a closed generator can
// still be named.
Generateur::Generateur(QObject* parent) : QObject(parent) {
    gen_.setPause([](double seconds) { Delay(seconds); });
    connect(&gen_, &instrument::Generator::linkLost, this, [this] {
        perdue_ = true;
        emit liaisonPerdue();
        // Among several generators, the message names the one lost.
        const std::string texte = workspace().generateurs().size() > 1 && !Nom().empty()
                                      ? std::string(lien_perdu[langue]) + "\n" + Nom()
                                      : std::string(lien_perdu[langue]);
        MessagePopup(erreur[langue], texte.c_str());
    });
}

Generateur::~Generateur() = default;

int Generateur::OuvreLiaison(const std::string& ressource, unsigned timeoutMs) {
    // Past this point a failed open returns 0 with the previous names and perdue_ unchanged.
    if (Pcom()) Ferme();
    if (!gen_.open(ressource, timeoutMs)) return 0;
    ressource_ = ressource;
    perdue_ = false;
    const instrument::Identity& id = gen_.identity();
    // Without a serial number nom_ stays empty and Nom() gives the resource instead.
    nom_ = id.serial.empty() ? std::string() : id.model + " S/N:" + id.serial;
    char texte[201];
    std::snprintf(texte, sizeof texte, "%s - v%s - S/N:%s", id.model.c_str(), id.version.c_str(), id.serial.c_str());
    identRQ_ = texte;
    qCDebug(lcDriver, "connected to %s: %s", ressource.c_str(), identRQ_.c_str());
    return 1;
}

void Generateur::Adopte(ViSession resourceManager, ViSession session, double freqMax, bool identifie) {
    // Adopting the same two handles again must not close them.
    if (resourceManager != gen_.resourceManager() || session != gen_.session()) gen_.close();
    gen_.adopt(resourceManager, session, instrument::modelWithCeiling(freqMax), identifie);
}

void Generateur::Ferme() { gen_.close(); }

std::string Generateur::Nom() const { return nom_.empty() ? ressource_ : nom_; }
