// Start-up, settings file zempra.ini, main-window layout and orderly quit.
#include "app/main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/aide.h"
#include "app/main.h"
#include "app/option.h"
#include "driver/generateur.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/documents.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "remote/verification.h"
#include "shell/ini.h"
#include "shell/traduction.h"
#include "shell/workspace.h"
#include "signal/champ.h"
#include "signal/lecture.h"

namespace {

void Disposition(int panel) {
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
    // The documents' tabs over the graph, under the toolbar.
    int dessus = 30, onglets = 26;
    GetCtrlAttribute(panel, princ::ONGLETS, ATTR_TOP, &dessus);
    GetCtrlAttribute(panel, princ::ONGLETS, ATTR_HEIGHT, &onglets);
    SetCtrlAttribute(panel, princ::ONGLETS, ATTR_WIDTH, w);
    SetCtrlAttribute(panel, princ::GRAPHE, ATTR_TOP, dessus + onglets);
    SetCtrlAttribute(panel, princ::GRAPHE, ATTR_WIDTH, w);
    // The graph down to the overview strip, which sits above the playback bar.
    SetCtrlAttribute(panel, princ::GRAPHE, ATTR_HEIGHT, h - 182 - dessus - onglets);
    SetCtrlAttribute(panel, princ::APERCU, ATTR_TOP, h - 180);
    SetCtrlAttribute(panel, princ::APERCU, ATTR_WIDTH, w);
    // The playback bar between the graph and the status line; its limits take what is left of the width.
    for (int c : {princ::LECTURE, princ::LFREQ, princ::LAMPL, princ::LOFFSET, princ::LCANAL, princ::LLIMITES})
        SetCtrlAttribute(panel, c, ATTR_TOP, h - 137);
    SetCtrlAttribute(panel, princ::LLIMITES, ATTR_WIDTH, w - 546);
    SetCtrlAttribute(panel, princ::LIGNE, ATTR_TOP, h - 94);
    SetCtrlAttribute(panel, princ::LIGNE, ATTR_WIDTH, w - 2);
    SetCtrlAttribute(panel, princ::STATUT, ATTR_TOP, h - 112);
    SetCtrlAttribute(panel, princ::STATUT, ATTR_WIDTH, w - 16);
    // Distance of each control's top from the bottom of the window. The mouse read-outs of segment mode
    // take the place of the cursor's, hidden meanwhile, under the same caption.
    struct {
        int ctrl, dessus;
    } const places[] = {
        {princ::CADRE, 87}, {princ::TXTCURSEUR, 85}, {princ::CURSX, 85},    {princ::TXTMAX, 85},
        {princ::MAXX, 85},  {princ::MAXY, 85},       {princ::QUITTER, 80},  {princ::MSGSEG, 78},
        {princ::CURSY, 67}, {princ::TXTMIN, 67},     {princ::MINX, 67},     {princ::MINY, 67},
        {princ::OK, 44},    {princ::SOURISX, 85},    {princ::MSGMODIF, 30}, {princ::SOURISY, 67},
    };
    for (const auto& p : places) SetCtrlAttribute(panel, p.ctrl, ATTR_TOP, h - p.dessus);
    SetCtrlAttribute(panel, princ::ECRETAGE, ATTR_TOP, h - 40);   // the clipping count stays with the strip
    // Selection and measuring cursors: a column at the right end of the strip.
    const struct {
        int ctrl, dessus;
    } droite[] = {{princ::SELECTION, 86},
                  {princ::MESUREA, 70},
                  {princ::MESUREB, 54},
                  {princ::MESUREDT, 38},
                  {princ::MESUREF, 22}};
    for (const auto& p : droite) {
        SetCtrlAttribute(panel, p.ctrl, ATTR_TOP, h - p.dessus);
        SetCtrlAttribute(panel, p.ctrl, ATTR_LEFT, w - 226);
    }
    // The comparison's figures between the read-outs and that column, where the drawing's OK and Quit show (it is
    // hidden meanwhile); the clipping count under the read-outs.
    SetCtrlAttribute(panel, princ::COMPARAISON, ATTR_TOP, h - 86);
    SetCtrlAttribute(panel, princ::COMPARAISON, ATTR_WIDTH, w - 572);
    SetCtrlAttribute(panel, princ::ECRETAGE, ATTR_TOP, h - 40);
    SetCtrlAttribute(panel, princ::ECRETAGE, ATTR_WIDTH, w - 240);
}

void Quitte(int panel) {
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_ENREG_CONFIG, ATTR_CHECKED, &coche);
    if (coche)
        EcritIniCoche();
    else
        EcritIniNonCoche();

    // Unsaved changes: one question for each document that has some, Save or Discard going on to the
    // next, Cancel staying; otherwise the plain confirmation.
    if (DocumentsNonEnregistres()) {
        if (!ConfirmeTout()) return;
    } else {
        const int choix =
            GenericMessagePopup(quitter[langue], conf_quitter[langue], cmdOui[langue][1], cmdOui[langue][0], nullptr,
                                nullptr, 0, 0, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN1, VAL_GENERIC_POPUP_BTN2);
        if (choix != VAL_GENERIC_POPUP_BTN1) return;
    }

    // Only ask the loop to end: this may run inside a menu's or a button's own event handling,
    // and the windows are torn down once the loop has returned (FermeAppli).
    EcritFenetre();
    if (workspace().generateur().Pcom()) CloseConnexion(workspace().generateur());
    QuitUserInterface(0);
}

}   // namespace

void EcritFenetre() {
    int x = 0, y = 0, w = 0, h = 0;
    const int p = Panel[panneau::PRINC];
    if (GetPanelAttribute(p, ATTR_LEFT, &x) < 0 || GetPanelAttribute(p, ATTR_TOP, &y) < 0) return;
    GetPanelAttribute(p, ATTR_WIDTH, &w);
    GetPanelAttribute(p, ATTR_HEIGHT, &h);
    ReglagesFichier f(CheminFenetre());
    f.beginGroup("principale");
    f.setValue("gauche", x);
    f.setValue("haut", y);
    f.setValue("largeur", w);
    f.setValue("hauteur", h);
    f.endGroup();
    if (const std::string d = GetFileSelectDirectory(); !d.empty())
        f.setValue("fichiers/dossier", QString::fromStdString(d));
    f.sync();
}

void LitFenetre() {
    ReglagesFichier f(CheminFenetre());
    SetFileSelectDirectory(f.value("fichiers/dossier").toString().toStdString());   // file dialogs open there
    f.beginGroup("principale");
    bool okX = false, okY = false, okW = false, okH = false;
    const int x = f.value("gauche").toInt(&okX), y = f.value("haut").toInt(&okY);
    const int w = f.value("largeur").toInt(&okW), h = f.value("hauteur").toInt(&okH);
    if (!okX || !okY || !okW || !okH || w <= 0 || h <= 0) {
        // First run or a damaged file: the layout's size, centred on the screen (left to itself, a window
        // manager may put it below the splash, partly off the screen).
        CentrePanel(Panel[panneau::PRINC]);
        return;
    }
    // Shown later: the engine then keeps the window within the screen it lands on.
    SetPanelSize(Panel[panneau::PRINC], h, w);
    SetPanelPos(Panel[panneau::PRINC], y, x);
}

void FermeAppli() {
    if (gToolbar) Toolbar_Discard(gToolbar);
    gToolbar = 0;
    using namespace panneau;
    for (int n : {APROPOS, MATH, TABLEAU, TABNEW, ENVARB, LECARB, TRACE, PARAM, ARB, MOD, SWEEP, BURST, CONNEXION,
                  FORMULE, SPECTRE, IMPORTE, EXPORTE, PRINC}) {
        if (Panel[n] > 0) DiscardPanel(Panel[n]);
        Panel[n] = 0;
    }
}

std::string CheminUir() {
    std::string dir = GetProjectDirectory();
    return dir + QDir::separator().toLatin1() + "zempra.uir";
}

std::string CheminExecutable() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath().toStdString();
    return CheminAppli("zempra");
}

int ChargeConfig() {
    for (int& f : fichierMenu) f = 0;

    const int flag = ChargeIni();

    const std::string uir = CheminUir();
    Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);
    {
        using namespace panneau;
        for (int n : {MATH, TABLEAU, TABNEW, ENVARB, LECARB, TRACE, PARAM, ARB, MOD, SWEEP, BURST, CONNEXION, FORMULE,
                      SPECTRE, IMPORTE, EXPORTE})
            Panel[n] = LoadPanel(Panel[PRINC], uir.c_str(), n);
    }

    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_BACKCOLOR, &CouleurFond);
    SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, TITRE_APPLI);

    SetMenuBarAttribute(menu, barre::ITEM_ENREG_CONFIG, ATTR_CHECKED, flag ? 1 : 0);
    SetMenuBarAttribute(menu, barre::ITEM_VERIFIE, ATTR_CHECKED, VerificationActive() ? 1 : 0);
    SetMenuBarAttribute(menu, barre::ITEM_SUR_APPLIQUER, ATTR_CHECKED, EnvoiSurAppliquer() ? 1 : 0);

    MenuCallbackPtr gestionFichier = FindMenuCallback("GestionFichier");
    for (int i = 0; i < 4; ++i) {
        if (!nom[i].empty() && nom[i][0] == '_') {
            const int item = NewMenuItem(menu, barre::MENU_FICHIER, nom[i].c_str(), barre::SEP_APRES_RECENTS, 0,
                                         gestionFichier, nullptr);
            fichierMenu[i] = item > 0 ? item : 0;
        }
    }

    // Each folder answers a language change for the views it made: the main window's menus, toolbar and
    // texts first (the toolbar rebuilt), then the driver's connection button at the toolbar's end; the
    // editor's read-outs and Undo/Redo items from Document() on.
    ConnecteLangue();
    ConnecteLangueConnexion();
    ConnecteBarreLecture();
    ConnecteDocuments();

    editeurCourant().Attache();
    if (Trace()) std::memset(Trace(), 0, sizeof(double) * NB_POINTS);
    MinMax(Trace());
    ViderHistorique();

    GestionOptions(menu, barre::ITEM_FRANCAIS + langue, nullptr, Panel[panneau::PRINC]);

    for (int c : {princ::SOURISX, princ::SOURISY, princ::OK, princ::QUITTER, princ::MSGMODIF, princ::MSGSEG})
        SetCtrlAttribute(Panel[panneau::PRINC], c, ATTR_VISIBLE, 0);
    return 0;
}

int Sortir(int panel, int event, void* callbackData, int eventData1, int eventData2) {
    if (event == EVENT_PANEL_SIZE)
        Disposition(panel);
    else if (event == EVENT_CLOSE)
        Quitte(panel);
    return 0;
}

void MenuFichier(int menuBar, int menuItem, void* callbackData, int panel) {
    if (menuItem == barre::ITEM_QUITTER) {
        Sortir(Panel[panneau::PRINC], EVENT_CLOSE, nullptr, 0, 0);
        return;
    }
    // A recent configuration is sent to the generator; the other entries are files to open.
    if (const std::string path = EntreeRecente(menuItem); !path.empty() && TypeFichier(path) == 0) {
        SetWaitCursor(1);
        EnvoiConfig(path);
        SetWaitCursor(0);
        return;
    }
    GestionFichier(menuBar, menuItem, callbackData, panel);
}

int ZempraMain(int argc, char** argv) {
    InitUserInterface(&argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zempra"));   // the configuration folder's name
    QGuiApplication::setDesktopFileName(QStringLiteral("example.rqinstruments.zempra"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zempra")));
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
    SetCtrlVal(Panel[panneau::APROPOS], apropos::DROITS, TexteDroits(annee, langue).c_str());

    InstallPopup(Panel[panneau::APROPOS]);
    ProcessDrawEvents();
    Delay(1.0);

    dossierReglages = DossierReglages();
    repIni = CheminReglages("zempra.ini");
    ChargeConfig();
    LiensApropos();
    LitFenetre();

    DisplayPanel(Panel[panneau::PRINC]);
    Sortir(Panel[panneau::PRINC], EVENT_PANEL_SIZE, nullptr, 0, 0);

    RemovePopup(1);
    SetWaitCursor(0);
    const int code = RunUserInterface();
    FermeAppli();
    return code;
}
