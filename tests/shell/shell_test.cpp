// Settings file, resize layout, quit question, Options and Help menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/aide.h"
#include "app/main.h"
#include "app/option.h"
#include "common/disque_plein.h"
#include "common/seam.h"
#include "core/document.h"
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/ini.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

std::string Lire(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "<absent>";
    return f.readAll().toStdString();
}

void Ecrire(const std::string& path, const std::string& contenu) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu.data(), qint64(contenu.size()));
}

class Shell : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    RecordingSeam seam;

    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        SetUiSeam(&seam);
        ASSERT_TRUE(tmp.isValid());
        directory = tmp.path().toStdString();
        dossierReglages = directory;
        repIni = CheminReglages("zempra.ini");
        for (std::string& n : nom) n.clear();
    }
    void TearDown() override {
        if (gToolbar) Toolbar_Discard(gToolbar);
        gToolbar = 0;
        for (int n = 1; n <= panneau::DERNIER; ++n) {
            if (Panel[n] > 0) DiscardPanel(Panel[n]);
            Panel[n] = 0;
        }
        SetUiSeam(nullptr);
    }
    // Starts with a settings file holding `contenu` (none when null).
    void Demarre(const char* contenu) {
        if (contenu) Ecrire(repIni, contenu);
        ChargeConfig();
        ASSERT_GT(Panel[panneau::PRINC], 0);
        ASSERT_GT(menu, 0);
    }
    int Coche(int item) {
        int v = -1;
        GetMenuBarAttribute(menu, item, ATTR_CHECKED, &v);
        return v;
    }
    void Quitte(int reponse) {
        seam.reponse = reponse;
        Sortir(Panel[panneau::PRINC], EVENT_CLOSE, nullptr, 0, 0);
    }
};

TEST_F(Shell, FirstStartWritesDefaultFileAndComesUpInEnglish) {
    Demarre(nullptr);
    EXPECT_EQ(Lire(repIni), "0\n1\n1 0\n***\n");   // printed in landscape
    EXPECT_EQ(langue, 1);
    EXPECT_EQ(Coche(41), 0);
    EXPECT_EQ(Coche(36), 1);
    for (int f : fichierMenu) EXPECT_EQ(f, 0);
    char titre[256] = "";
    GetMenuBarAttribute(menu, barre::MENU_FICHIER, ATTR_MENU_NAME, titre);
    EXPECT_STREQ(titre, "__File");
    GetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, titre);
    EXPECT_STREQ(titre, "ZEMPRA version 2.0");
    for (int c : {3, 4, 16, 17, 18, 19}) {
        int visible = -1;
        GetCtrlAttribute(Panel[panneau::PRINC], c, ATTR_VISIBLE, &visible);
        EXPECT_EQ(visible, 0) << "control " << c;
    }
}

TEST_F(Shell, QuitTickedAfterGermanWritesEightLinesAndAsksInGerman) {
    Demarre(nullptr);
    GestionOptions(menu, barre::ITEM_ENREG_CONFIG, nullptr, Panel[panneau::PRINC]);
    GestionOptions(menu, barre::ITEM_ALLEMAND, nullptr, Panel[panneau::PRINC]);
    nom[0] = "__1 /data/sinus.arb";
    Quitte(VAL_GENERIC_POPUP_BTN1);
    EXPECT_EQ(Lire(repIni), "1\n2\n1 0\n***\n__1 /data/sinus.arb\n\n\n\n");
    ASSERT_EQ(seam.questions.size(), 1u);
    EXPECT_EQ(seam.questions[0],
              (std::vector<std::string>{"Beenden", "Wollen Sie ZEMPRA beenden?\n", "Ja", "Nein", ""}));
    // The callback only ends the loop: the windows stay until the loop has returned.
    EXPECT_GT(Panel[panneau::PRINC], 0);
    FermeAppli();
    EXPECT_EQ(Panel[panneau::PRINC], 0);
    EXPECT_EQ(gToolbar, 0);
}

// The folder of the last file chosen is where the file dialogs open at the next start.
TEST_F(Shell, FileDialogFolderIsRememberedBesideTheSettings) {
    Demarre(nullptr);
    DisplayPanel(Panel[panneau::PRINC]);
    SetFileSelectDirectory(tmp.path().toStdString());
    Quitte(VAL_GENERIC_POPUP_BTN1);
    FermeAppli();
    SetFileSelectDirectory("");
    Demarre(nullptr);
    LitFenetre();
    EXPECT_EQ(GetFileSelectDirectory(), tmp.path().toStdString());
    SetFileSelectDirectory("");
}

// Options > language: one signal, each folder relabels its own views (menus and toolbar, the connection
// button at the toolbar's end, the Undo item, the selection strip), in any order of changes.
TEST_F(Shell, LanguageChangeRelabelsEveryFoldersViews) {
    Demarre(nullptr);
    Document().select(10, 19);
    for (int l : {2, 0, 4, 1}) {
        SCOPED_TRACE(l);
        GestionOptions(menu, barre::ITEM_FRANCAIS + l, nullptr, Panel[panneau::PRINC]);
        EXPECT_EQ(langue, l);
        for (int k = 0; k < NB_LANGUES; ++k) EXPECT_EQ(Coche(barre::ITEM_FRANCAIS + k), k == l) << k;
        char t[256] = "";
        GetMenuBarAttribute(menu, barre::MENU_FICHIER, ATTR_MENU_NAME, t);
        EXPECT_STREQ(t, barre_fichier[l]);
        GetMenuBarAttribute(menu, barre::ITEM_ANNULER, ATTR_ITEM_NAME, t);
        EXPECT_STREQ(t, hist_annuler[l]);
        ASSERT_EQ(Toolbar_GetNumItems(gToolbar), 18);   // disconnected: the button ends it
        int genre = -1;
        std::string bulle;
        Toolbar_GetItemInfo(gToolbar, 18, &genre, &bulle, nullptr, nullptr, nullptr);
        EXPECT_EQ(genre, kToggleButton);
        EXPECT_EQ(bulle, panelCom[l]);
        std::string bandeau;
        GetCtrlVal(Panel[panneau::PRINC], princ::SELECTION, &bandeau);
        char attendu[128];
        std::snprintf(attendu, sizeof attendu, sel_bandeau[l], 10, 19, 10);
        EXPECT_EQ(bandeau, attendu);
    }
    Document().clearSelection();
}

// File > Exit chosen in the real menu: the menu's own key handling triggers the quit, the loop
// returns 0, and only then are the windows discarded (deleting them inside the menu's event
// handling corrupted the heap).
TEST_F(Shell, FileExitFromTheMenuEndsTheLoopBeforeTearDown) {
    Demarre(nullptr);
    DisplayPanel(Panel[panneau::PRINC]);
    seam.reponse = VAL_GENERIC_POPUP_BTN1;
    QMenu* fichier = nullptr;
    for (QMenu* m : GetPanelWidget(Panel[panneau::PRINC])->window()->findChildren<QMenu*>())
        if (m->property("menuId").toInt() == 2) fichier = m;
    ASSERT_NE(fichier, nullptr);
    QAction* sortie = nullptr;
    for (QAction* a : fichier->actions())
        if (a->property("itemId").toInt() == 9) sortie = a;
    ASSERT_NE(sortie, nullptr);
    QTimer::singleShot(0, fichier, [fichier, sortie] {
        fichier->popup(QPoint(10, 10));
        fichier->setActiveAction(sortie);
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(fichier, &entree);
    });
    QTimer::singleShot(10000, [] { QuitUserInterface(99); });
    EXPECT_EQ(RunUserInterface(), 0);
    ASSERT_EQ(seam.questions.size(), 1u);
    EXPECT_GT(Panel[panneau::PRINC], 0);
    FermeAppli();
    EXPECT_EQ(Panel[panneau::PRINC], 0);
    EXPECT_EQ(gToolbar, 0);
}

// The main window's place comes back at the next start; zempra.ini keeps its lines, the place has its own file.
TEST_F(Shell, MainWindowPlaceIsRememberedBesideTheSettings) {
    Demarre(nullptr);
    DisplayPanel(Panel[panneau::PRINC]);
    SetPanelSize(Panel[panneau::PRINC], 520, 700);
    SetPanelPos(Panel[panneau::PRINC], 40, 30);
    Quitte(VAL_GENERIC_POPUP_BTN1);
    EXPECT_EQ(Lire(repIni), "0\n1\n1 0\n***\n\n\n\n\n");
    FermeAppli();

    struct {
        const char* fichier;   // null: as the quit left it
        int haut, gauche, hauteur, largeur;
    } const cas[] = {{nullptr, 40, 30, 520, 700}, {"[principale]\nlargeur=abc\n", -1, -1, 640, 960}};
    for (const auto& c : cas) {
        if (c.fichier) Ecrire(CheminReglages("zempra-fenetre.ini"), c.fichier);
        Demarre(nullptr);
        LitFenetre();
        DisplayPanel(Panel[panneau::PRINC]);
        int v = 0, h = 0, l = 0, sHaut = 0, sGauche = 0, sH = 0, sL = 0;
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_HEIGHT, &h);
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_WIDTH, &l);
        ASSERT_EQ(GetScreenArea(Panel[panneau::PRINC], &sHaut, &sGauche, &sH, &sL), 0);
        int haut = 0, gauche = 0;
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_TOP, &haut);
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_LEFT, &gauche);
        if (c.haut >= 0) {
            EXPECT_EQ(haut, c.haut);
            EXPECT_EQ(gauche, c.gauche);
        } else {   // -1: no place kept, centred on the screen; the height read leaves out the menu bar and frame
            EXPECT_NEAR(haut - sHaut, sHaut + sH - (haut + h), 60);
            EXPECT_NEAR(gauche - sGauche, sGauche + sL - (gauche + l), 10);
        }
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_HEIGHT, &v);
        if (c.fichier)   // the layout's size, within the screen
            EXPECT_NE(v, 520);
        else
            EXPECT_EQ(v, c.hauteur);
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_WIDTH, &v);
        if (c.fichier)
            EXPECT_NE(v, 700);
        else
            EXPECT_EQ(v, c.largeur);
        FermeAppli();
    }
}

TEST_F(Shell, QuitUntickedKeepsSavedLanguageAndWritesRecentFilesEvenWhenAnsweredNo) {
    Demarre("1\n3\n1 2\n***\n__1 /a.arb\n");
    EXPECT_EQ(langue, 3);
    EXPECT_EQ(Impress[0], 1);
    EXPECT_EQ(Impress[1], 2);
    EXPECT_EQ(Coche(41), 1);
    GestionOptions(menu, barre::ITEM_ENREG_CONFIG, nullptr, Panel[panneau::PRINC]);
    GestionOptions(menu, barre::ITEM_FRANCAIS, nullptr, Panel[panneau::PRINC]);
    nom[1] = "__2 /b.arb";
    Quitte(VAL_GENERIC_POPUP_BTN2);
    EXPECT_EQ(Lire(repIni), "0\n3\n1 2\n***\n__1 /a.arb\n__2 /b.arb\n\n\n");
    EXPECT_EQ(seam.questions.at(0).at(0), "Quitter");
    // Answered no: still running; a second close writes again.
    EXPECT_GT(Panel[panneau::PRINC], 0);
    EXPECT_NE(gToolbar, 0);
    nom[2] = "__3 /c.arb";
    Quitte(VAL_GENERIC_POPUP_BTN2);
    EXPECT_EQ(Lire(repIni), "0\n3\n1 2\n***\n__1 /a.arb\n__2 /b.arb\n__3 /c.arb\n\n");
}

TEST_F(Shell, RecentLineWithoutUnderscoreGetsNoItemAndIsWrittenBack) {
    Demarre("0\n1\n0 0\n***\nplain.arb\n__2 /b.arb\n\n\n");
    EXPECT_EQ(fichierMenu[0], 0);
    EXPECT_GT(fichierMenu[1], 0);
    char texte[256] = "";
    GetMenuBarAttribute(menu, fichierMenu[1], ATTR_MENU_NAME, texte);
    EXPECT_STREQ(texte, "__2 /b.arb");
    // The recent item sits just above the separator 8, which stays a separator.
    QMenu* fichier = nullptr;
    for (QMenu* m : GetPanelWidget(Panel[panneau::PRINC])->window()->findChildren<QMenu*>())
        if (m->property("menuId").toInt() == 2) fichier = m;
    ASSERT_NE(fichier, nullptr);
    const QList<QAction*> actions = fichier->actions();
    int recent = -1, ancre = -1;
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->text() == "&2 /b.arb") recent = i;
        if (actions[i]->property("itemId").toInt() == 8) ancre = i;
    }
    ASSERT_GE(ancre, 1);
    EXPECT_EQ(recent, ancre - 1);
    EXPECT_TRUE(actions[ancre]->isSeparator());
    Quitte(VAL_GENERIC_POPUP_BTN2);
    EXPECT_EQ(Lire(repIni), "0\n1\n0 0\n***\nplain.arb\n__2 /b.arb\n\n\n");
}

TEST_F(Shell, QuitUntickedWithoutSeparatorRewritesWholeFile) {
    Demarre("0\n4\n3 4\nxxx\n");
    Quitte(VAL_GENERIC_POPUP_BTN2);
    EXPECT_EQ(Lire(repIni), "0\n4\n3 4\n***\n\n\n\n\n");
}

TEST_F(Shell, LongRecentLineIsKeptWhole) {
    // a path cut short would open another file or none
    const std::string longue = "__1 /" + std::string(200, 'x') + "/wave.arb";
    Demarre(("0\n1\n0 0\n***\n" + longue + "\n").c_str());
    EXPECT_EQ(nom[0], longue);
    FermeAppli();
    // longer than any path the system opens: no path, dropped (a 25 MB line once froze the menu)
    const std::string hors = "__1 /" + std::string(LONGUEUR_MAX_ENTREE, 'x');
    Demarre(("0\n1\n0 0\n***\n" + hors + "\n__2 /b.arb\n").c_str());
    EXPECT_EQ(nom[0], "");
    EXPECT_EQ(nom[1], "__2 /b.arb");
}

// A settings file that is not ours to replace (a FIFO, a link to nothing or to a device, a folder):
// kept as it is through the start and the quit, the defaults used, and one message that says why.
TEST_F(Shell, ASettingsFileThatCannotBeReadIsKeptAndToldOnce) {
    const QByteArray ini = QFile::encodeName(QString::fromStdString(repIni));
    const std::string fen = CheminReglages("zempra-fenetre.ini");
    struct Cas {
        const char* quoi;
        bool (*fait)(const char* chemin);
        mode_t genre;
        const char* raison;
    } const cas[] = {
        {"FIFO", [](const char* p) { return ::mkfifo(p, 0600) == 0; }, S_IFIFO, "not a regular file"},
        {"link to nothing", [](const char* p) { return ::symlink("absent.ini", p) == 0; }, S_IFLNK, "link to nothing"},
        {"link to /dev/zero", [](const char* p) { return ::symlink("/dev/zero", p) == 0; }, S_IFLNK,
         "not a regular file"},
        {"folder", [](const char* p) { return ::mkdir(p, 0700) == 0; }, S_IFDIR, "not a regular file"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ASSERT_TRUE(c.fait(ini.constData()));
        ASSERT_TRUE(c.fait(fen.c_str()));   // the window file too: QSettings must not open it
        langue = 3;
        seam.messages.clear();
        Demarre(nullptr);
        LitFenetre();
        EcritFenetre();
        EXPECT_EQ(langue, LANGUE_DEFAUT);
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_NE(seam.messages[0].text.find(repIni), std::string::npos);
        EXPECT_NE(seam.messages[0].text.find(c.raison), std::string::npos) << seam.messages[0].text;
        GestionOptions(menu, barre::ITEM_ENREG_CONFIG, nullptr, Panel[panneau::PRINC]);
        Quitte(VAL_GENERIC_POPUP_BTN1);
        FermeAppli();
        struct stat st {};
        ASSERT_EQ(::lstat(ini.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.genre);
        ASSERT_EQ(::lstat(fen.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.genre);
        seam.questions.clear();
        for (const char* p : {ini.constData(), fen.c_str()})
            if (::unlink(p) != 0) ::rmdir(p);
    }
}

// On a full disk the settings writers keep the old file whole, ticked or not.
TEST_F(Shell, FullDiskKeepsTheSettingsFile) {
    const std::string ancien = "0\n3\n1 2\n***\n__1 /a.arb\n\n\n\n";
    for (int coche : {1, 0}) {
        DisquePlein disque;
        if (!disque.ok()) GTEST_SKIP() << "a tmpfs needs root";
        dossierReglages = disque.chemin("");
        repIni = CheminReglages("zempra.ini");
        disque.ancien("zempra.ini", ancien);
        Demarre(nullptr);
        if (coche != Coche(barre::ITEM_ENREG_CONFIG))
            GestionOptions(menu, barre::ITEM_ENREG_CONFIG, nullptr, Panel[panneau::PRINC]);
        nom[2] = "__3 /" + std::string(3000, 'c') + ".arb";
        disque.remplit();
        Quitte(VAL_GENERIC_POPUP_BTN1);
        FermeAppli();
        EXPECT_EQ(Lire(repIni), ancien) << "ticked " << coche;
        EXPECT_EQ(disque.fichiers(), QStringList{"zempra.ini"});
        seam.questions.clear();
    }
}

// A settings file that cannot be written whole (disk full, folder read-only) is left byte for byte as
// it was, whether the quit writes it from scratch (ticked) or from the old text (unticked).
TEST_F(Shell, FailedSettingsWriteLeavesTheOldFile) {
    const std::string ancien = "0\n3\n1 2\n***\n__1 /a.arb\n__2 /b.arb\n\n\n";
    struct Cas {
        const char* quoi;
        bool (*prepare)(const std::string& dir);   // false: not possible here
        void (*remet)(const std::string& dir);
    } const cas[] = {
        {"disk full",
         [](const std::string&) {
             std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
             rlimit r{8, RLIM_INFINITY};
             return setrlimit(RLIMIT_FSIZE, &r) == 0;
         },
         [](const std::string&) {
             rlimit r{RLIM_INFINITY, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &r);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
        {"read-only folder", [](const std::string& d) { return geteuid() != 0 && chmod(d.c_str(), 0500) == 0; },
         [](const std::string& d) { chmod(d.c_str(), 0700); }},
    };
    for (const auto& c : cas) {
        for (int coche : {1, 0}) {
            Ecrire(repIni, ancien);
            Demarre(nullptr);
            if (coche != Coche(41)) GestionOptions(menu, 41, nullptr, Panel[9]);
            ASSERT_EQ(Coche(41), coche);
            nom[2] = "__3 /" + std::string(100, 'c') + ".arb";
            if (!c.prepare(directory)) {
                FermeAppli();
                continue;
            }
            Quitte(VAL_GENERIC_POPUP_BTN2);
            c.remet(directory);
            EXPECT_EQ(Lire(repIni), ancien) << c.quoi << ", ticked " << coche;
            EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"zempra.ini"}) << c.quoi;
            ASSERT_EQ(seam.questions.size(), 1u) << c.quoi;   // the quit goes on
            seam.questions.clear();
            FermeAppli();
        }
    }
}

struct CasAbime {
    const char* contenu;
    int langue, impress0, impress1, coche;
    const char* nom0;
};

class ShellAbime : public Shell, public ::testing::WithParamInterface<CasAbime> {};

TEST_P(ShellAbime, UnreadableValuesKeepStartValues) {
    const CasAbime& c = GetParam();
    langue = 2;
    Impress[0] = Impress[1] = 9;
    Demarre(c.contenu);
    EXPECT_EQ(langue, c.langue);
    EXPECT_EQ(Impress[0], c.impress0);
    EXPECT_EQ(Impress[1], c.impress1);
    EXPECT_EQ(Coche(41), c.coche);
    EXPECT_EQ(nom[0], c.nom0);
    EXPECT_EQ(Coche(35 + langue), 1);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, ShellAbime,
                         ::testing::Values(CasAbime{"garbage\n", 1, 1, 0, 0, ""}, CasAbime{"", 1, 1, 0, 0, ""},
                                           CasAbime{"\xff\xfe\0\n", 1, 1, 0, 0, ""},   // English, as with no file
                                           CasAbime{"1\n2\nzz\n***\n__1 a\n", 2, 1, 0, 1, ""},
                                           CasAbime{"0\n2\n5 6\n", 2, 5, 6, 0, ""},
                                           CasAbime{"0\n7\n0 0\n***\n__1 a\n", 1, 0, 0, 0, "__1 a"},
                                           CasAbime{"0\n-1\n0 0\n***\n", 1, 0, 0, 0, ""},
                                           CasAbime{"1\r\n4\r\n1 0\r\n***\r\n__1 a\r\n", 4, 1, 0, 1, "__1 a"}));

TEST_F(Shell, ResizeSnapsToMinimumAndAnchorsBottomStrip) {
    Demarre(nullptr);
    DisplayPanel(Panel[panneau::PRINC]);
    struct {
        int w, h, attendW, attendH;
    } const cas[] = {{500, 300, 660, 500}, {1000, 700, 1000, 700}, {900, 450, 900, 500}};
    for (const auto& c : cas) {
        SetPanelAttribute(Panel[panneau::PRINC], ATTR_WIDTH, c.w);
        SetPanelAttribute(Panel[panneau::PRINC], ATTR_HEIGHT, c.h);
        Sortir(Panel[panneau::PRINC], EVENT_PANEL_SIZE, nullptr, 0, 0);
        int w = 0, h = 0, v = 0;
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_WIDTH, &w);
        GetPanelAttribute(Panel[panneau::PRINC], ATTR_HEIGHT, &h);
        EXPECT_EQ(w, c.attendW);
        EXPECT_EQ(h, c.attendH);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::GRAPHE, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW);
        // The documents' tabs under the toolbar, the graph under them down to the playback bar.
        GetCtrlAttribute(Panel[panneau::PRINC], princ::ONGLETS, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW);
        int haut = 0, onglets = 0;
        GetCtrlAttribute(Panel[panneau::PRINC], princ::ONGLETS, ATTR_TOP, &haut);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::ONGLETS, ATTR_HEIGHT, &onglets);
        EXPECT_EQ(haut, 30);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::GRAPHE, ATTR_TOP, &v);
        EXPECT_EQ(v, haut + onglets);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::GRAPHE, ATTR_HEIGHT, &v);
        EXPECT_EQ(v, c.attendH - 182 - haut - onglets);
        // The overview strip: under the graph, the window's width.
        const int hauteurGraphe = v;
        GetCtrlAttribute(Panel[panneau::PRINC], princ::APERCU, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW);
        int apercu = 0;
        GetCtrlAttribute(Panel[panneau::PRINC], princ::APERCU, ATTR_TOP, &apercu);
        EXPECT_EQ(apercu, haut + onglets + hauteurGraphe + 2);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::LLIMITES, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW - 546);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::LIGNE, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW - 2);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::COMPARAISON, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW - 572);
        GetCtrlAttribute(Panel[panneau::PRINC], princ::ECRETAGE, ATTR_WIDTH, &v);
        EXPECT_EQ(v, c.attendW - 240);
        for (auto [ctrl, dessus] : {std::pair{20, 94}, {15, 87},  {13, 85},  {3, 80},   {16, 78},  {14, 67},  {4, 44},
                                    {17, 85},          {19, 30},  {18, 67},  {160, 40}, {65, 180}, {40, 137}, {41, 137},
                                    {42, 137},         {43, 137}, {44, 137}, {45, 137}, {60, 86},  {160, 40}}) {
            GetCtrlAttribute(Panel[panneau::PRINC], ctrl, ATTR_TOP, &v);
            EXPECT_EQ(v, c.attendH - dessus) << "control " << ctrl;
        }
    }
}

// At the smallest window the playback bar's fields, captions, channel and limits overlap neither each other nor
// the graph, the status line or the strip below.
TEST_F(Shell, PlaybackBarFitsTheSmallestWindow) {
    Demarre(nullptr);
    const int p = Panel[panneau::PRINC];
    DisplayPanel(p);
    SetPanelAttribute(p, ATTR_WIDTH, 660);
    SetPanelAttribute(p, ATTR_HEIGHT, 500);
    Sortir(p, EVENT_PANEL_SIZE, nullptr, 0, 0);
    QWidget* racine = GetPanelWidget(p);
    std::vector<QWidget*> barre;
    for (int c : {princ::LECTURE, princ::LFREQ, princ::LAMPL, princ::LOFFSET, princ::LCANAL, princ::LLIMITES})
        barre.push_back(GetCtrlWidget(p, c));
    for (const char* nom : {"playbackFrequencyLabel", "playbackAmplitudeLabel", "playbackOffsetLabel"})
        barre.push_back(racine->findChild<QWidget*>(nom));
    std::vector<QWidget*> autour;
    for (int c : {princ::GRAPHE, princ::APERCU, princ::STATUT, princ::LIGNE, princ::CADRE, princ::SELECTION})
        autour.push_back(GetCtrlWidget(p, c));
    for (size_t i = 0; i < barre.size(); ++i) {
        ASSERT_TRUE(barre[i]);
        const QRect r = barre[i]->geometry();
        EXPECT_TRUE(QRect(0, 0, 660, 500).contains(r)) << barre[i]->objectName().toStdString();
        for (size_t j = i + 1; j < barre.size(); ++j)
            EXPECT_FALSE(r.intersects(barre[j]->geometry()))
                << barre[i]->objectName().toStdString() << " / " << barre[j]->objectName().toStdString();
        for (QWidget* a : autour)
            EXPECT_FALSE(r.intersects(a->geometry()))
                << barre[i]->objectName().toStdString() << " / " << a->objectName().toStdString();
    }
}

// The bar shows the document's playback settings, sets them when typed (a value the channel cannot play refused,
// the reason on the status line), and the store-send dialog opens with them.
TEST_F(Shell, PlaybackBarEditsTheDocumentsSettings) {
    Demarre(nullptr);
    const int p = Panel[panneau::PRINC];
    const auto texte = [p](int c) {
        std::string t;
        GetCtrlVal(p, c, &t);
        return t;
    };
    DisplayPanel(p);   // shown, the fields keep the text set
    core::WaveformDocument& d = workspace().document();
    d.setPlayback({1000.0, 1.0, 0.0});
    EXPECT_EQ(texte(princ::LFREQ), "1 kHz");
    EXPECT_EQ(texte(princ::LAMPL), "1 Vpp");
    EXPECT_EQ(texte(princ::LOFFSET), "0 V");
    EXPECT_EQ(texte(princ::LLIMITES), "≤ 20 Vpp, ±10 V");

    UserSetCtrlVal(p, princ::LFREQ, "2.5k");
    EXPECT_EQ(d.playback().frequency, 2500.0);
    EXPECT_EQ(texte(princ::LFREQ), "2.5 kHz");
    UserSetCtrlVal(p, princ::LOFFSET, "-1.5");
    EXPECT_EQ(d.playback().offset, -1.5);

    // CH2 holds 6 Vpp: 8 V is refused there, kept as typed and marked; the settings stay.
    UserSetCtrlVal(p, princ::LCANAL, 1.0);
    EXPECT_EQ(texte(princ::LLIMITES), "≤ 6 Vpp, ±3 V");
    UserSetCtrlVal(p, princ::LAMPL, "8 V");
    EXPECT_EQ(d.playback().amplitude, 1.0);
    EXPECT_EQ(texte(princ::LAMPL), "8 V");
    int fond = 0;
    GetCtrlAttribute(p, princ::LAMPL, ATTR_TEXT_BGCOLOR, &fond);
    EXPECT_EQ(fond, 0xFFC8C8);
    const std::string statut = texte(princ::STATUT);
    EXPECT_NE(statut.find("CH2"), std::string::npos) << statut;
    // The bar never sends: a refusal says what the playback keeps and that nothing was sent.
    EXPECT_NE(statut.find("; playback stays at 1 Vpp, nothing was sent to the generator"), std::string::npos) << statut;
    char bulle[512] = "";
    GetCtrlAttribute(p, princ::LAMPL, ATTR_TOOLTIP_TEXT, bulle);
    EXPECT_EQ(std::string(bulle), statut);
    UserSetCtrlVal(p, princ::LAMPL, "2");
    EXPECT_EQ(d.playback().amplitude, 2.0);
    UserSetCtrlVal(p, princ::LFREQ, "2.5x");
    EXPECT_NE(texte(princ::STATUT).find("; playback stays at 2.5 kHz, nothing was sent"), std::string::npos)
        << texte(princ::STATUT);
    EXPECT_EQ(d.playback().frequency, 2500.0);
    UserSetCtrlVal(p, princ::LFREQ, "2.5k");

    PrepareEnvarb(Panel[panneau::ENVARB]);
    double v = 0;
    GetCtrlVal(Panel[panneau::ENVARB], envarb::FREQ, &v);
    EXPECT_EQ(v, 2500.0);
    GetCtrlVal(Panel[panneau::ENVARB], envarb::AMPL, &v);
    EXPECT_EQ(v, 2.0);
    GetCtrlVal(Panel[panneau::ENVARB], envarb::OFFSET, &v);
    EXPECT_EQ(v, -1.5);

    // Set elsewhere (the store-send dialog, an import): the bar follows.
    d.setPlayback({50.0, 0.5, 0.25});
    EXPECT_EQ(texte(princ::LFREQ), "50 Hz");
    EXPECT_EQ(texte(princ::LAMPL), "500 mVpp");
    EXPECT_EQ(texte(princ::LOFFSET), "250 mV");
}

TEST_F(Shell, ChoosingCurrentLanguageAgainKeepsItTicked) {
    Demarre(nullptr);
    GestionOptions(menu, barre::ITEM_ANGLAIS, nullptr, Panel[panneau::PRINC]);
    EXPECT_EQ(langue, 1);
    EXPECT_EQ(Coche(36), 1);
    GestionOptions(menu, barre::ITEM_ESPAGNOL, nullptr, Panel[panneau::PRINC]);
    EXPECT_EQ(Coche(36), 0);
    EXPECT_EQ(Coche(38), 1);
    EXPECT_EQ(langue, 3);
}

TEST_F(Shell, HelpOpensDocumentOfCurrentLanguage) {
    Demarre(nullptr);
    const std::string sep(1, QDir::separator().toLatin1());
    for (auto [item, code] : {std::pair{37, "de"}, {36, "gb"}, {35, "fr"}}) {
        GestionOptions(menu, item, nullptr, Panel[panneau::PRINC]);
        GestionAide(menu, barre::ITEM_SOMMAIRE, nullptr, Panel[panneau::PRINC]);
        ASSERT_FALSE(seam.documents.empty());
        EXPECT_EQ(seam.documents.back(), directory + sep + "help" + sep + "ZEMPRA_" + code + ".pdf");
    }
    EXPECT_TRUE(seam.messages.empty());
    // Without a viewer the user is told where the guide is.
    seam.lecteur = false;
    GestionAide(menu, barre::ITEM_SOMMAIRE, nullptr, Panel[panneau::PRINC]);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_NE(seam.messages[0].text.find(seam.documents.back()), std::string::npos) << seam.messages[0].text;
    seam.lecteur = true;
}

// The settings stay beside the executable only in a writable folder that also holds the program's files.
TEST(DossierReglages, BesideTheExecutableOnlyWhenPortableAndWritable) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string exe = tmp.path().toStdString() + "/bin";
    const std::string lecture = tmp.path().toStdString() + "/lecture";
    const std::string config = tmp.path().toStdString() + "/config/zempra";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(exe)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(lecture)));
    ASSERT_EQ(chmod(lecture.c_str(), 0500), 0);
    struct {
        const char* quoi;
        std::string exe, projet, attendu;
        bool sansRoot;   // a read-only mode stops only other users than root
    } const cas[] = {
        {"build tree", exe, exe, exe, false},
        {"same folder written with a trailing separator", exe + "/", exe, exe + "/", false},
        {"installed: files under share/", exe, tmp.path().toStdString() + "/share/zempra", config, false},
        {"portable copy in a read-only folder", lecture, lecture, config, true},
    };
    for (const auto& c : cas) {
        if (c.sansRoot && geteuid() == 0) continue;
        EXPECT_EQ(DossierReglagesPour(c.exe, c.projet, config), c.attendu) << c.quoi;
    }
    chmod(lecture.c_str(), 0700);
}

TEST(DateApropos, EnglishUsesMonthAbbreviationOthersDigits) {
    EXPECT_EQ(DateApropos(5, 2, 2014, 1), "05 Feb 2014");
    EXPECT_EQ(DateApropos(28, 12, 2026, 1), "28 Dec 2026");
    EXPECT_EQ(DateApropos(5, 2, 2014, 4), "05-02-2014");
    EXPECT_EQ(DateApropos(15, 11, 2026, 0), "15-11-2026");
}

TEST_F(Shell, AboutShowsBuildDateAndLinksTurnDarkMagenta) {
    Demarre(nullptr);
    const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
    Panel[panneau::APROPOS] = LoadPanel(0, uir.c_str(), panneau::APROPOS);
    ASSERT_GT(Panel[panneau::APROPOS], 0);
    GestionOptions(menu, barre::ITEM_FRANCAIS, nullptr, Panel[panneau::PRINC]);
    GestionAide(menu, barre::ITEM_APROPOS, nullptr, Panel[panneau::PRINC]);
    EXPECT_EQ(GetTopPopup(), Panel[panneau::APROPOS]);
    int visible = -1;
    GetCtrlAttribute(Panel[panneau::APROPOS], apropos::DATE, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    GetCtrlAttribute(Panel[panneau::APROPOS], apropos::ATTENTE, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    char date[256] = "";
    GetCtrlVal(Panel[panneau::APROPOS], apropos::DATE, date);
    EXPECT_EQ(std::string(date).size(), 10u);   // dd-mm-yyyy
    EXPECT_EQ(date[2], '-');

    Presentation(Panel[panneau::APROPOS], apropos::LIEN_SUPPORT, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(seam.adresses.empty());
    Presentation(Panel[panneau::APROPOS], apropos::LIEN_SUPPORT, EVENT_LEFT_CLICK, nullptr, 0, 0);
    ASSERT_EQ(seam.adresses.size(), 1u);
    EXPECT_EQ(seam.adresses[0], std::string(ZEMPRA_URL_SUPPORT) + "fr");
    int couleur = 0;
    GetCtrlAttribute(Panel[panneau::APROPOS], apropos::LIEN_SUPPORT, ATTR_TEXT_COLOR, &couleur);
    EXPECT_EQ(couleur, 0x800080);

    EXPECT_NE(QGuiApplication::modalWindow(), nullptr);
    Presentation(Panel[panneau::APROPOS], apropos::OK, EVENT_LEFT_CLICK, nullptr, 0, 0);
    EXPECT_EQ(GetPopupDepth(), 0);
    // Closing the About box leaves no window blocking the main window.
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

}   // namespace

namespace {

// In each language the About box links to the support page in that language and lists the libraries
// used with their licences under a heading of that language.
TEST_F(Shell, AboutSupportLinkAndLicencesInEachLanguage) {
    Demarre(nullptr);
    const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
    Panel[panneau::APROPOS] = LoadPanel(0, uir.c_str(), panneau::APROPOS);
    ASSERT_GT(Panel[panneau::APROPOS], 0);
    const char* const codes[NB_LANGUES] = {"fr", "en", "de", "es", "it"};
    for (int l = 0; l < NB_LANGUES; ++l) {
        SCOPED_TRACE(l);
        GestionOptions(menu, barre::ITEM_FRANCAIS + l, nullptr, Panel[panneau::PRINC]);
        GestionAide(menu, barre::ITEM_APROPOS, nullptr, Panel[panneau::PRINC]);
        seam.adresses.clear();
        Presentation(Panel[panneau::APROPOS], apropos::LIEN_SUPPORT, EVENT_LEFT_CLICK, nullptr, 0, 0);
        ASSERT_EQ(seam.adresses.size(), 1u);
        EXPECT_EQ(seam.adresses[0], std::string(ZEMPRA_URL_SUPPORT) + codes[l]);
        char droits[1024] = "";
        GetCtrlVal(Panel[panneau::APROPOS], apropos::DROITS, droits);
        const std::string t = droits;
        EXPECT_EQ(t.find("User interface"), std::string::npos) << t;
        EXPECT_NE(t.find(apropos_bibliotheques[l]), std::string::npos) << t;
        for (const char* lib : {"Qt 6 (LGPL-3.0)", "QCustomPlot (GPL-3.0+)", "muParser (MIT)", "FFTW 3 (GPL-2.0+)",
                                "libsndfile (LGPL-2.1+)", "matio (BSD-2-Clause)", "libusb (LGPL-2.1+)"})
            EXPECT_NE(t.find(lib), std::string::npos) << lib;
        Presentation(Panel[panneau::APROPOS], apropos::OK, EVENT_LEFT_CLICK, nullptr, 0, 0);
    }
    GestionOptions(menu, barre::ITEM_ANGLAIS, nullptr, Panel[panneau::PRINC]);
}

TEST_F(Shell, ConnectThroughOptionsAndQuitClosesConnectionFirst) {
    qputenv("ZEMPRA_VISA_SIM", "RQ7320");
    Demarre(nullptr);
    GestionOptions(menu, barre::ITEM_CONNEXION, nullptr, Panel[panneau::PRINC]);   // the dialog
    UserClickCtrl(Panel[panneau::CONNEXION], connexion::CONNECTER);                // its automatic entry
    EXPECT_EQ(G().Pcom(), 1);
    const int avant = Toolbar_GetNumItems(gToolbar);
    Quitte(VAL_GENERIC_POPUP_BTN2);
    EXPECT_EQ(G().Pcom(), 1);   // answered no: still connected
    Quitte(VAL_GENERIC_POPUP_BTN1);
    EXPECT_EQ(G().Pcom(), 0);
    EXPECT_GE(avant, 19);
    qunsetenv("ZEMPRA_VISA_SIM");
}

}   // namespace

namespace {

QAction* ActionMenu(int item) {
    for (QAction* a : GetPanelWidget(Panel[panneau::PRINC])->window()->findChildren<QAction*>())
        if (a->property("itemId").toInt() == item) return a;
    return nullptr;
}

// A menu choice runs its callback once the menu's own event is over: deliver it.
void Choisit(QAction* a) {
    a->trigger();
    QCoreApplication::processEvents();
}

// Choosing the items with the mouse (QAction triggered): each choice toggles the option once and
// moves the language check mark once.
TEST_F(Shell, MenuChoicesToggleCheckMarksOnce) {
    Demarre(nullptr);
    QAction* enreg = ActionMenu(41);
    ASSERT_NE(enreg, nullptr);
    Choisit(enreg);
    EXPECT_EQ(Coche(41), 1);
    Choisit(enreg);
    EXPECT_EQ(Coche(41), 0);
    QAction* allemand = ActionMenu(37);
    ASSERT_NE(allemand, nullptr);
    Choisit(allemand);
    EXPECT_EQ(langue, 2);
    EXPECT_EQ(Coche(37), 1);
    EXPECT_EQ(Coche(36), 0);
    Choisit(allemand);
    EXPECT_EQ(Coche(37), 1);
}

}   // namespace

// Documents and generators come and go; there is always a current one of each, and Trace() follows it.
TEST(Workspace, DocumentsAndGeneratorsComeAndGoWithOneAlwaysCurrent) {
    Workspace& w = workspace();
    core::WaveformDocument* premier = &w.document();
    std::vector<std::string> vu;
    auto c1 = QObject::connect(&w, &Workspace::documentAdded, [&](auto*) { vu.push_back("ajout"); });
    auto c2 = QObject::connect(&w, &Workspace::currentDocumentChanged, [&](auto*) { vu.push_back("courant"); });
    auto c3 = QObject::connect(&w, &Workspace::documentClosing, [&](auto*) { vu.push_back("fermeture"); });

    core::WaveformDocument& second = w.nouveauDocument();
    core::WaveformDocument& troisieme = w.nouveauDocument();
    EXPECT_EQ(&w.document(), &troisieme);
    EXPECT_EQ(Trace(), troisieme.data());
    EXPECT_EQ(w.indexDocument(&second), 1);
    w.choisitDocument(second);
    w.choisitDocument(second);   // no change, no signal
    w.fermeDocument(second);     // the current one: its right-hand neighbour follows
    EXPECT_EQ(&w.document(), &troisieme);
    EXPECT_EQ(w.indexDocument(&troisieme), 1);
    w.fermeDocument(troisieme);   // the last on the right: the left-hand one follows
    EXPECT_EQ(&w.document(), premier);
    EXPECT_EQ(vu, (std::vector<std::string>{"ajout", "courant", "ajout", "courant", "courant", "courant", "fermeture",
                                            "courant", "fermeture"}));

    w.fermeDocument(*premier);   // never none: a new empty one takes its place
    ASSERT_EQ(w.documents().size(), 1u);
    EXPECT_NE(&w.document(), premier);
    EXPECT_EQ(Trace(), w.document().data());
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);

    Generateur* g1 = &w.generateur();
    Generateur& g2 = w.ajouteGenerateur();
    EXPECT_EQ(&w.generateur(), &g2);
    w.choisitGenerateur(*g1);
    w.retireGenerateur(*g1);
    EXPECT_EQ(&w.generateur(), &g2);
    w.retireGenerateur(g2);   // the last one stays
    EXPECT_EQ(w.generateurs().size(), 1u);
    EXPECT_EQ(&w.generateur(), &g2);
}
