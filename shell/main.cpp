// Start-up, settings file zempra.ini, main-window layout and orderly quit.
#include "shell/main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/rq7310.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/aide.h"
#include "shell/option.h"
#include "shell/shell_priv.h"

int Panel[panneau::DERNIER + 1];
int langue;
int Impress[2];
std::string nom[4];
int fichierMenu[4];
std::string directory;
std::string repIni;
int menu;
int CouleurFond;
int gToolbar;


ZEMPRA_PANEL_CALLBACK(Sortir);

namespace {

// Splits a text into lines at line feeds; a trailing carriage return is dropped.
std::vector<std::string> Lignes(const QByteArray& data)
{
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
bool LitEntier(const char*& p, int* out)
{
    while (*p == ' ' || *p == '\t') ++p;
    char* fin = nullptr;
    long v = std::strtol(p, &fin, 10);
    if (fin == p) return false;
    p = fin;
    *out = static_cast<int>(v);
    return true;
}

bool EgalSansCasse(const std::string& a, const char* b)
{
    return QString::fromStdString(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

QString CheminQt(const std::string& path) { return QString::fromStdString(path); }

std::string LignesRecents()
{
    std::string s;
    for (const std::string& n : nom) s += n + "\n";
    return s;
}

bool EcritFichier(const std::string& path, const std::string& contenu)
{
    QFile f(CheminQt(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(contenu.data(), static_cast<qint64>(contenu.size()));
    return true;
}

// Reads zempra.ini; returns the save-on-exit flag, or -1 when the file cannot be opened.
int LitIni()
{
    QFile f(CheminQt(repIni));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return -1;
    const std::vector<std::string> l = Lignes(f.readAll());

    // Start values: whatever cannot be read keeps them.
    int flag = 0;
    langue = 0;
    Impress[0] = Impress[1] = 0;
    for (std::string& n : nom) n.clear();

    // "%i\n%i\n", "%i %i\n", "***\n%s[t10]..." read in sequence: the first failure ends the scan.
    const char* p = l.size() > 0 ? l[0].c_str() : "";
    int v = 0;
    if (l.size() < 1 || !LitEntier(p, &v)) return 0;
    flag = v != 0;
    p = l.size() > 1 ? l[1].c_str() : "";
    if (l.size() < 2 || !LitEntier(p, &v)) return flag;
    langue = (v >= 0 && v < NB_LANGUES) ? v : 1;
    p = l.size() > 2 ? l[2].c_str() : "";
    int i0 = 0, i1 = 0;
    if (l.size() < 3 || !LitEntier(p, &i0)) return flag;
    Impress[0] = i0;
    if (!LitEntier(p, &i1)) return flag;
    Impress[1] = i1;
    if (l.size() < 4 || l[3] != "***") return flag;
    for (size_t i = 0; i < 4 && 4 + i < l.size(); ++i) nom[i] = l[4 + i];   // whole paths, however long
    return flag;
}

// Quit with the option unticked: line 1 becomes 0, the lines up to the "***" separator stay as the
// file held them, the recent-file list follows. A file without separator is rewritten whole.
void EcritIniNonCoche()
{
    QFile f(CheminQt(repIni));
    if (!f.exists() || !f.open(QIODevice::ReadWrite)) return;
    const std::vector<std::string> l = Lignes(f.readAll());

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
    contenu += LignesRecents();
    f.seek(0);
    f.write(contenu.data(), static_cast<qint64>(contenu.size()));
    f.resize(static_cast<qint64>(contenu.size()));
}

void EcritIniCoche()
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%i\n%i\n%i %i\n***\n", 1, langue, Impress[0], Impress[1]);
    EcritFichier(repIni, buf + LignesRecents());
}

void Disposition(int panel)
{
    int w = 0, h = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &w);
    if (w < 660) {
        SetPanelAttribute(panel, ATTR_WIDTH, 660);
        w = 660;
    }
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    if (h < 500) {
        SetPanelAttribute(panel, ATTR_HEIGHT, 500);
        h = 500;
    }
    SetCtrlAttribute(panel, princ::GRAPHE, ATTR_WIDTH, w);
    SetCtrlAttribute(panel, princ::GRAPHE, ATTR_HEIGHT, h - 142);
    SetCtrlAttribute(panel, princ::LIGNE, ATTR_TOP, h - 94);
    SetCtrlAttribute(panel, princ::LIGNE, ATTR_WIDTH, w - 2);
    // Distance of each control's top from the bottom of the window.
    struct { int ctrl, dessus; } const places[] = {
        {princ::CADRE, 87},   {princ::TXTCURSEUR, 85}, {princ::CURSX, 85},   {princ::TXTMAX, 85},
        {princ::MAXX, 85},    {princ::MAXY, 85},       {princ::QUITTER, 80}, {princ::MSGSEG, 78},
        {princ::CURSY, 67},   {princ::TXTMIN, 67},     {princ::MINX, 67},    {princ::MINY, 67},
        {princ::OK, 44},      {princ::SOURISX, 41},    {princ::MSGMODIF, 30}, {princ::SOURISY, 25},
    };
    for (const auto& p : places) SetCtrlAttribute(panel, p.ctrl, ATTR_TOP, h - p.dessus);
}

void Quitte(int panel)
{
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_ENREG_CONFIG, ATTR_CHECKED, &coche);
    if (coche)
        EcritIniCoche();
    else
        EcritIniNonCoche();

    // Unsaved changes: Save or Discard quits, Cancel stays; otherwise the plain confirmation.
    if (ModifsNonEnregistrees()) {
        if (!ConfirmePerte()) return;
    } else {
        const int choix = GenericMessagePopup(quitter[langue], conf_quitter[langue], cmdOui[langue][1],
                                              cmdOui[langue][0], nullptr, nullptr, 0, 0, VAL_GENERIC_POPUP_BTN1,
                                              VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2);
        if (choix != VAL_GENERIC_POPUP_BTN1) return;
    }

    // Only ask the loop to end: this may run inside a menu's or a button's own event handling,
    // and the windows are torn down once the loop has returned (FermeAppli).
    if (Pcom) CloseConnexion();
    QuitUserInterface(0);
}

}  // namespace

void FermeAppli()
{
    if (gToolbar) Toolbar_Discard(gToolbar);
    gToolbar = 0;
    using namespace panneau;
    for (int n : {APROPOS, MATH, TABLEAU, TABNEW, ENVARB, LECARB, TRACE, PARAM, ARB, MOD, SWEEP, BURST, PRINC}) {
        if (Panel[n] > 0) DiscardPanel(Panel[n]);
        Panel[n] = 0;
    }
}

std::string CheminAppli(const std::string& relative)
{
    std::string rel = relative;
    const char sep = QDir::separator().toLatin1();
    for (char& c : rel)
        if (c == '\\' || c == '/') c = sep;
    std::string base = directory;
    if (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    if (base.empty()) return rel;
    return base + sep + rel;
}

std::string CheminUir()
{
    std::string dir = GetProjectDirectory();
    return dir + QDir::separator().toLatin1() + "zempra.uir";
}

std::string CheminExecutable()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath().toStdString();
    return CheminAppli("zempra");
}

void ValeurParDefaut()
{
    langue = 1;
    Impress[0] = 0;
    Impress[1] = 0;
}

int ChargeConfig()
{
    for (int& f : fichierMenu) f = 0;

    int flag = LitIni();
    if (flag < 0) {
        QFile::remove(CheminQt(repIni));
        ValeurParDefaut();
        for (std::string& n : nom) n.clear();
        flag = 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%i\n%i\n%i %i\n***\n", 0, langue, Impress[0], Impress[1]);
        EcritFichier(repIni, buf);
    }

    const std::string uir = CheminUir();
    Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);
    {
        using namespace panneau;
        for (int n : {MATH, TABLEAU, TABNEW, ENVARB, LECARB, TRACE, PARAM, ARB, MOD, SWEEP, BURST})
            Panel[n] = LoadPanel(Panel[PRINC], uir.c_str(), n);
    }

    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_BACKCOLOR, &CouleurFond);
    SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, TITRE_APPLI);

    SetMenuBarAttribute(menu, barre::ITEM_ENREG_CONFIG, ATTR_CHECKED, flag ? 1 : 0);

    MenuCallbackPtr gestionFichier = FindMenuCallback("GestionFichier");
    for (int i = 0; i < 4; ++i) {
        if (!nom[i].empty() && nom[i][0] == '_') {
            const int item = NewMenuItem(menu, barre::MENU_FICHIER, nom[i].c_str(), barre::SEP_APRES_RECENTS, 0,
                                         gestionFichier, nullptr);
            fichierMenu[i] = item > 0 ? item : 0;
        }
    }

    GestionOptions(menu, barre::ITEM_FRANCAIS + langue, nullptr, Panel[panneau::PRINC]);

    Pcom = 0;
    FreqMax = 25000000.0;
    nbTab = NB_POINTS;
    typeDessin = 2;
    if (tabTrace) std::memset(tabTrace, 0, sizeof(double) * NB_POINTS);
    MinMax(tabTrace);
    ViderHistorique();

    for (int c : {princ::SOURISX, princ::SOURISY, princ::OK, princ::QUITTER, princ::MSGMODIF, princ::MSGSEG})
        SetCtrlAttribute(Panel[panneau::PRINC], c, ATTR_VISIBLE, 0);
    return 0;
}

int Sortir(int panel, int event, void* callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_PANEL_SIZE)
        Disposition(panel);
    else if (event == EVENT_CLOSE)
        Quitte(panel);
    return 0;
}

int ZempraMain(int argc, char** argv)
{
    InitUserInterface(&argc, argv);
    directory = GetProjectDirectory();

    const std::string uir = CheminUir();
    Panel[panneau::APROPOS] = LoadPanel(0, uir.c_str(), panneau::APROPOS);
    if (Panel[panneau::APROPOS] < 0) {
        MessagePopup("", "FATAL RUNTIME ERROR \n\nFile ZEMPRA.UIR not found !\n");
        return 1;
    }

    SetWaitCursor(1);
    SetCtrlVal(Panel[panneau::APROPOS], apropos::TITRE, TITRE_APPLI);

    int mois = 0, jour = 0, annee = 0;
    GetFileDate(CheminExecutable().c_str(), &mois, &jour, &annee);

    SetCtrlAttribute(Panel[panneau::APROPOS], apropos::DATE, ATTR_VISIBLE, 0);
    char droits[256];
    std::snprintf(droits, sizeof droits,
                  "User interface: Copyright \xC2\xA9 %i The Qt Company Ltd.\n"
                  "ZEMPRA: Copyright \xC2\xA9 %i RQ Instruments",
                  annee, annee);
    SetCtrlVal(Panel[panneau::APROPOS], apropos::DROITS, droits);

    InstallPopup(Panel[panneau::APROPOS]);
    ProcessDrawEvents();
    Delay(1.0);

    repIni = CheminAppli("zempra.ini");
    ChargeConfig();
    LiensApropos();

    DisplayPanel(Panel[panneau::PRINC]);
    Sortir(Panel[panneau::PRINC], EVENT_PANEL_SIZE, nullptr, 0, 0);

    RemovePopup(1);
    SetWaitCursor(0);
    const int code = RunUserInterface();
    FermeAppli();
    return code;
}
