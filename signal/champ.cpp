#include "signal/champ.h"

#include <QString>

#include <cmath>
#include <cstdio>

#include "driver/rq7310.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/ini.h"
#include "shell/main.h"
#include "signal/reglage.h"

namespace {

constexpr const char* kCleAppliquer = "panneaux/envoiSurAppliquer";

std::string Formate(const char* format, const char* a, const char* b, const char* c, const char* d = "",
                    const char* e = "") {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, a, b, c, d, e);
    return buf;
}

// The field refused: text kept, marked, the reason in its tooltip and on the status line.
bool Refuse(int panel, int control, const std::string& message) {
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, COULEUR_REFUS);
    SetCtrlAttribute(panel, control, ATTR_TOOLTIP_TEXT, message.c_str());
    StatutTexte(false, message);
    return false;
}

// Whether ring `anneau` offers unit `code`.
bool Offre(int panel, int anneau, int code) {
    int n = 0;
    GetNumListItems(panel, anneau, &n);
    for (int i = 0; i < n; i++) {
        int v = -1;
        if (GetValueFromIndex(panel, anneau, i, &v) == 0 && v == code) return true;
    }
    return false;
}

}   // namespace

QChar MarqueDecimale() { return QLatin1Char(marque_decimale[langue][0]); }

const char* NomModele(int panel) { return GenerateurReglages(panel).FreqMax() >= 50e6 ? "RQ7320" : "RQ7310"; }

std::string NomChamp(int panel, int control) {
    char t[1024] = "";
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, t);
    QString s = QString::fromUtf8(t).remove("__").trimmed();
    while (s.endsWith(':')) s.chop(1);
    return s.trimmed().toStdString();
}

void StatutTexte(bool ok, const std::string& texte) {
    const int p = Panel[panneau::PRINC];
    if (p <= 0) return;
    SetCtrlVal(p, princ::STATUT, texte.c_str());
    SetCtrlAttribute(p, princ::STATUT, ATTR_TEXT_COLOR, ok ? VAL_BLACK : VAL_RED);
}

bool LitChamp(int panel, int control, const Champ& c, double* valeur) {
    std::string texte;
    GetCtrlVal(panel, control, &texte);
    const std::string nom = NomChamp(panel, control);
    const std::string fin = c.fin.empty() ? saisie_rien_envoye[langue] : c.fin;
    const auto Refuse = [&](const std::string& raison) { return ::Refuse(panel, control, raison + fin); };
    const saisie::Lecture l = saisie::Lit(QString::fromStdString(texte), c.grandeur, MarqueDecimale());
    switch (l.erreur) {
    case saisie::Erreur::Aucune: break;
    case saisie::Erreur::Vide: return Refuse(Formate(saisie_vide[langue], c.cible, nom.c_str(), ""));
    case saisie::Erreur::MarqueDecimale:
        return Refuse(Formate(saisie_marque[langue], c.cible, nom.c_str(), texte.c_str()));
    case saisie::Erreur::UniteEtrangere:
        return Refuse(Formate(saisie_unite[langue], c.cible, nom.c_str(), l.symbole.toStdString().c_str()));
    default: return Refuse(Formate(saisie_pas_nombre[langue], c.cible, nom.c_str(), texte.c_str()));
    }
    // The unit shown: the ring's, or the one typed when the ring offers it.
    int code = UNITE_UN;
    if (c.anneau) {
        GetCtrlVal(panel, c.anneau, &code);
        const int tape = (l.puissance + 9) / 3;
        if (l.unite && Offre(panel, c.anneau, tape)) code = tape;
    }
    const double v = l.unite ? ConvUnite(l.nombre, (l.puissance + 9) / 3) : ConvUnite(l.nombre, code);
    const QChar m = MarqueDecimale();
    const double marge = 1e-12 * std::max(std::fabs(c.max), std::fabs(c.min));
    if (v > c.max + marge || v < c.min - marge) {
        const bool dessus = v > c.max;
        const std::string tv = saisie::Ecrit(v, c.symbole, 10, m).toStdString();
        const std::string tl = saisie::Ecrit(dessus ? c.max : c.min, c.symbole, 10, m).toStdString();
        const char* format =
            dessus ? (c.modele ? saisie_dessus_modele : saisie_dessus)[langue] : saisie_dessous[langue];
        return Refuse(Formate(format, c.cible, nom.c_str(), tv.c_str(), tl.c_str(), c.modele ? c.modele : ""));
    }
    if (c.anneau) SetCtrlVal(panel, c.anneau, code);
    // Shown in the unit chosen: the number typed itself when it was typed in that unit.
    const bool memeUnite = !c.anneau || !l.unite || (l.puissance + 9) / 3 == code;
    const double affiche = !c.anneau              ? v
                           : memeUnite && l.unite ? l.nombre
                           : !l.unite             ? l.nombre
                                                  : v / ConvUnite(1, code);
    SetCtrlVal(panel, control, affiche);
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, VAL_DEFAULT_COLOR);
    SetCtrlAttribute(panel, control, ATTR_TOOLTIP_TEXT, saisie::Ecrit(v, c.symbole, 10, m).toUtf8().constData());
    *valeur = c.anneau ? ConvUnite(affiche, code) : v;
    return true;
}

void SigneEnvoi(int st, const char* cible, int panel, int control, double valeur, const char* symbole) {
    const std::string quoi =
        NomChamp(panel, control) + " " + saisie::Ecrit(valeur, symbole, 10, MarqueDecimale()).toStdString();
    Statut(st >= 0, cible, quoi.c_str());
}

namespace {
// Read from the settings once; the Options item changes it through ChoisitEnvoiSurAppliquer.
int surAppliquerLu = -1;
}   // namespace

bool EnvoiSurAppliquer() {
    if (surAppliquerLu < 0) surAppliquerLu = ReglagesFichier(CheminFenetre()).value(kCleAppliquer, false).toBool();
    return surAppliquerLu != 0;
}

void ChoisitEnvoiSurAppliquer(bool surAppliquer) {
    ReglagesFichier s(CheminFenetre());
    s.setValue(kCleAppliquer, surAppliquer);
    surAppliquerLu = surAppliquer;
}
