// The spine's data: the panel table, the settings and window handles, the paths of the settings
// files, and the status line.
#include "shell/main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

#include "langue/catalogue.h"
#include "platform/ui/userint.h"

int Panel[panneau::DERNIER + 1];
int Impress[2];
std::string nom[4];
int fichierMenu[4];
std::string directory;
std::string repIni;
std::string dossierReglages;
int menu;
int CouleurFond;
int gToolbar;

void Statut(bool reussi, const char* cible, const char* quoi) {
    char buf[512];
    std::snprintf(buf, sizeof buf, (reussi ? stat_envoye : stat_echec)[langue], cible, quoi);
    SetCtrlVal(Panel[panneau::PRINC], princ::STATUT, buf);
    SetCtrlAttribute(Panel[panneau::PRINC], princ::STATUT, ATTR_TEXT_COLOR, reussi ? VAL_BLACK : VAL_RED);
}

// Window places and panel settings live in their own file beside zempra.ini, whose lines keep their meaning.
std::string CheminFenetre() { return CheminReglages("zempra-fenetre.ini"); }

std::string CheminAppli(const std::string& relative) {
    std::string rel = relative;
    const char sep = QDir::separator().toLatin1();
    for (char& c : rel)
        if (c == '\\' || c == '/') c = sep;
    std::string base = directory;
    if (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    if (base.empty()) return rel;
    return base + sep + rel;
}

std::string DossierReglagesPour(const std::string& dossierExe, const std::string& dossierProjet,
                                const std::string& dossierConfig) {
    const QString exe = QDir::cleanPath(QString::fromStdString(dossierExe));
    const bool portable = exe == QDir::cleanPath(QString::fromStdString(dossierProjet));
    if (portable && QFileInfo(exe).isWritable()) return dossierExe;
    return dossierConfig;
}

std::string DossierReglages() {
    const std::string exe = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const std::string choisi =
        DossierReglagesPour(exe, GetProjectDirectory(), QDir::toNativeSeparators(config).toStdString());
    if (choisi != exe) QDir().mkpath(QString::fromStdString(choisi));
    return choisi;
}

std::string CheminReglages(const std::string& nom) {
    std::string base = dossierReglages;
    if (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    return base.empty() ? nom : base + QDir::separator().toLatin1() + nom;
}
