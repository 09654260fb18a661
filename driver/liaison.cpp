// Resource names typed by the user, the kind of link, the remembered choice.
#include "driver/liaison.h"

#include "langue/catalogue.h"
#include "platform/visa/backend.h"
#include "shell/ini.h"
#include "shell/main.h"
#include "simulator/visa_backend.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <cctype>

namespace {

// Keeps the user's connection choices in the window's settings file and names the kind of link a
// resource uses. Nothing is cached: each read or write opens the settings anew, and writers end
// with sync so that the next reader sees the change.
constexpr const char* kGroupe = "connexion";

ReglagesFichier reglages() { return ReglagesFichier(CheminFenetre()); }

// Text made only of blanks gives "". The cast matters because isspace is undefined for negative
// char values, such as accented letters.
std::string sansBlancs(const std::string& t) {
    size_t a = 0, b = t.size();
    while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
    return t.substr(a, b - a);
}

}   // namespace

// Supplies the resource names of both simulated models, for telling a simulated link from a real
// one.
GenreLien GenreRessource(const std::string& ressource) {
    return GenreRessource(ressource,
                          {sim::visaResourceName(sim::Model::RQ7310), sim::visaResourceName(sim::Model::RQ7320)});
}

std::string TexteGenreLien(GenreLien genre) {
    switch (genre) {
    case GenreLien::Usb: return "USB";
    case GenreLien::Lan: return "LAN";
    case GenreLien::Simule: return lien_simule[langue];
    default: return "VISA";
    }
}

std::string RessourceChoisie() { return reglages().value(QString(kGroupe) + "/ressource").toString().toStdString(); }

void ChoisitRessource(const std::string& ressource) {
    ReglagesFichier s = reglages();
    // Removing the key makes RessourceChoisie return "" again, which means the USB search.
    if (ressource.empty())
        s.remove(QString(kGroupe) + "/ressource");
    else
        s.setValue(QString(kGroupe) + "/ressource", QString::fromStdString(ressource));
    s.sync();
}

std::vector<std::string> AdressesRecentes() {
    std::vector<std::string> v;
    for (const QString& a : reglages().value(QString(kGroupe) + "/recentes").toStringList())
        if (!a.isEmpty() && int(v.size()) < NB_ADRESSES_RECENTES) v.push_back(a.toStdString());
    return v;
}

void MemoAdresse(const std::string& adresse) {
    const QString a = QString::fromStdString(sansBlancs(adresse));
    if (a.isEmpty()) return;
    ReglagesFichier s = reglages();
    QStringList l = s.value(QString(kGroupe) + "/recentes").toStringList();
    // Removed before being prepended, so a known address moves up without a duplicate: A, B, C
    // with B used again gives B, A, C.
    l.removeAll(a);
    l.prepend(a);
    while (l.size() > NB_ADRESSES_RECENTES) l.removeLast();
    s.setValue(QString(kGroupe) + "/recentes", l);
    s.sync();
}
