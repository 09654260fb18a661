#include "shell/ini.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/fichier_regulier.h"
#include "core/sauvegarde.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// Splits a text into lines at line feeds; a trailing carriage return is dropped.
std::vector<std::string> Lignes(const QByteArray& data) {
    std::vector<std::string> lignes;
    std::string cur;
    for (char c : data) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lignes.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) {
        if (cur.back() == '\r') cur.pop_back();
        lignes.push_back(cur);
    }
    return lignes;
}

// Reads the leading integer of a text as "%i" does; false when there is none.
bool LitEntier(const char*& p, int* out) {
    while (*p == ' ' || *p == '\t') ++p;
    char* fin = nullptr;
    long v = std::strtol(p, &fin, 10);
    if (fin == p) return false;
    p = fin;
    *out = static_cast<int>(v);
    return true;
}

bool EgalSansCasse(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

QString CheminQt(const std::string& path) { return QString::fromStdString(path); }

std::string LignesRecents() {
    std::string s;
    for (const std::string& n : nom) s += n + "\n";
    return s;
}

// The old file's text; false when there is no regular file to read.
bool LitAncien(QByteArray* data) {
    QFile f(CheminQt(repIni));
    if (OuvreFichierRegulier(f) != REGULIER_OK) return false;
    *data = f.readAll();
    return true;
}

bool iniGarde = false;   // zempra.ini could not be read and is left alone

}   // namespace

bool EcritFichier(const std::string& path, const std::string& contenu) {
    return SauveFichier(path, contenu) == SAUVE_OK;
}

int LitIniTexte(const QByteArray& data) {
    const std::vector<std::string> l = Lignes(data);

    // Start values: whatever cannot be read keeps them. The language is set once, at the end.
    int flag = 0;
    int lue = LANGUE_DEFAUT;
    Impress[0] = VAL_LANDSCAPE;
    Impress[1] = VAL_COLOR;
    for (std::string& n : nom) n.clear();

    // "%i\n%i\n", "%i %i\n", "***\n%s[t10]..." read in sequence: the first failure ends the scan.
    [&] {
        const char* p = l.size() > 0 ? l[0].c_str() : "";
        int v = 0;
        if (l.size() < 1 || !LitEntier(p, &v)) return;
        flag = v != 0;
        p = l.size() > 1 ? l[1].c_str() : "";
        if (l.size() < 2 || !LitEntier(p, &v)) return;
        lue = (v >= 0 && v < NB_LANGUES) ? v : LANGUE_DEFAUT;
        p = l.size() > 2 ? l[2].c_str() : "";
        int i0 = 0, i1 = 0;
        if (l.size() < 3 || !LitEntier(p, &i0)) return;
        Impress[0] = i0;
        if (!LitEntier(p, &i1)) return;
        Impress[1] = i1;
        if (l.size() < 4 || l[3] != "***") return;
        // Whole paths; a line longer than any path the system can open is no path.
        for (size_t i = 0; i < 4 && 4 + i < l.size(); ++i)
            if (l[4 + i].size() <= size_t(LONGUEUR_MAX_ENTREE)) nom[i] = l[4 + i];
    }();
    workspace().setLangue(lue);
    return flag;
}

int RaisonIni(const std::string& chemin) {
    const QFileInfo info(CheminQt(chemin));
    if (info.isSymLink() && !info.exists()) return INI_LIEN_MORT;
    if (!info.exists()) return INI_ABSENT;
    return info.isFile() ? INI_ILLISIBLE : INI_PAS_FICHIER;
}

CopieReglages::CopieReglages(const std::string& chemin) : cible(chemin) {
    QFile f;
    const bool absent = RaisonIni(chemin) == INI_ABSENT;
    garde = !dossier.isValid() || (!absent && OuvreFichierRegulier(f, chemin) != REGULIER_OK);
    if (garde) {
        static bool dit = false;
        if (!dit) qWarning("%s is not a regular file that can be read: left alone, not used", chemin.c_str());
        dit = true;
        return;
    }
    if (!absent) avant = f.readAll();
    QFile copie(Copie());
    if (!copie.open(QIODevice::WriteOnly) || copie.write(avant) != avant.size()) garde = true;
}

QString CopieReglages::Copie() const { return dossier.filePath(QStringLiteral("reglages.ini")); }

ReglagesFichier::ReglagesFichier(const std::string& chemin)
    : CopieReglages(chemin), QSettings(Copie(), QSettings::IniFormat) {}

ReglagesFichier::~ReglagesFichier() {
    sync();
    if (garde || status() == QSettings::AccessError) return;   // a damaged file is written anew
    QFile f(Copie());
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray apres = f.readAll();
    if (apres != avant) SauveFichier(cible, apres.constData(), size_t(apres.size()));
}

void ValeurParDefaut() {
    workspace().setLangue(LANGUE_DEFAUT);
    Impress[0] = VAL_LANDSCAPE;   // a waveform is wider than high
    Impress[1] = VAL_COLOR;
}

int ChargeIni() {
    iniGarde = false;
    const int flag = LitIni();
    if (flag >= 0) return flag;
    ValeurParDefaut();
    for (std::string& n : nom) n.clear();
    const int raison = RaisonIni(repIni);
    if (raison == INI_ABSENT) {   // a first start
        char buf[64];
        std::snprintf(buf, sizeof buf, "%i\n%i\n%i %i\n***\n", 0, langue, Impress[0], Impress[1]);
        EcritFichier(repIni, buf);
        return 0;
    }
    // Not ours to replace: left as it is, for this whole session.
    iniGarde = true;
    char texte[1024];
    std::snprintf(texte, sizeof texte, ini_illisible[langue], repIni.c_str(), ini_raisons[langue][raison - 1]);
    MessagePopup(erreur[langue], texte);
    return 0;
}

int LitIni() {
    QByteArray data;
    if (!LitAncien(&data)) return -1;
    return LitIniTexte(data);
}

// Quit with the option unticked: line 1 becomes 0, the lines up to the "***" separator stay as the
// file held them, the recent-file list follows. A file without separator is rewritten whole.
std::string TexteIniNonCoche(const QByteArray& ancien) {
    const std::vector<std::string> l = Lignes(ancien);

    std::string contenu = "0\n";
    size_t sep = 1;
    while (sep < l.size() && !EgalSansCasse(l[sep], "***")) ++sep;
    if (sep < l.size()) {
        for (size_t i = 1; i <= sep; ++i) contenu += l[i] + "\n";
    } else {
        int lang = 1, i0 = 0, i1 = 0;
        const char* p = l.size() > 1 ? l[1].c_str() : "";
        if (!LitEntier(p, &lang) || lang < 0 || lang >= NB_LANGUES) lang = 1;
        p = l.size() > 2 ? l[2].c_str() : "";
        if (!LitEntier(p, &i0) || !LitEntier(p, &i1)) i0 = i1 = 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%i\n%i %i\n***\n", lang, i0, i1);
        contenu += buf;
    }
    return contenu + LignesRecents();
}

std::string TexteIniCoche() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%i\n%i\n%i %i\n***\n", 1, langue, Impress[0], Impress[1]);
    return buf + LignesRecents();
}

bool EcritIniCoche() { return !iniGarde && EcritFichier(repIni, TexteIniCoche()); }

bool EcritIniNonCoche() {
    if (iniGarde) return false;
    QByteArray ancien;
    if (!LitAncien(&ancien)) return false;
    return EcritFichier(repIni, TexteIniNonCoche(ancien));
}
