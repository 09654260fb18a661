// File menu, loads, the selection panel and printing, through the engine as a user would.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "common/disque_plein.h"
#include "common/seam.h"
#include "core/document.h"
#include "driver/rq7310.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/selection.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }
// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

std::string Titre(int panel) {
    char t[256] = "";
    GetPanelAttribute(panel, ATTR_TITLE, t);
    return t;
}

// An error box's text: the file's path, then the error.
std::string Nomme(const std::string& chemin, const char* texte) {
    char t[2048];
    std::snprintf(t, sizeof t, fich_nomme[1], chemin.c_str(), texte);
    return t;
}

class FichierUi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char a0[] = "test_files";
        static char* argv[] = {a0, nullptr};
        InitUserInterface(&argc, argv);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        for (int p : {panneau::PRINC, panneau::TRACE})
            if (Panel[p] <= 0) Panel[p] = LoadPanel(0, uir.c_str(), p);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    }
    void SetUp() override {
        ASSERT_GT(Panel[panneau::PRINC], 0);
        ASSERT_GT(Panel[panneau::TRACE], 0);
        SetUiSeam(&seam);
        langue = 1;
        for (int i = 0; i < 4; ++i) {
            if (fichierMenu[i]) DiscardMenuItem(menu, fichierMenu[i]);
            fichierMenu[i] = 0;
            nom[i].clear();
        }
        Impress[0] = Impress[1] = 0;
        SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, "before");
        for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = k % 100;
    }
    void TearDown() override {
        while (GetPopupDepth() > 0) RemovePopup(0);
        SetUiSeam(nullptr);
    }
    std::string Chemin(const char* n) const { return QDir(dir.path()).filePath(n).toStdString(); }
    std::string Trc(const char* n, const std::vector<uint32_t>& mots, int extra = 0) const {
        std::string p = Chemin(n);
        std::ofstream f(p, std::ios::binary);
        f << std::string(34, 'h');
        for (uint32_t w : mots) {
            char b[4] = {char(w >> 24), char(w >> 16), char(w >> 8), char(w)};
            f.write(b, 4);
        }
        f << std::string(extra, 'x');
        return p;
    }
    static std::vector<uint32_t> Rampe(int n)   // sample i decodes to i
    {
        std::vector<uint32_t> v(n);
        for (int i = 0; i < n; ++i) v[i] = uint32_t(0x80000 + 16 * i);
        return v;
    }
    void Menu(int item) { GestionFichier(menu, item, nullptr, Panel[panneau::PRINC]); }
    bool TraceInchangee() const {
        for (int k = 0; k < NB_POINTS; ++k)
            if (Trace()[k] != k % 100) return false;
        return true;
    }
    RecordingSeam seam;
    QTemporaryDir dir;
};

TEST_F(FichierUi, SaveThenOpenArb) {
    Trace()[10] = 0.25;
    std::string p = Chemin("wave.arb");
    seam.fichiers = {p};
    Menu(barre::ITEM_ENREGISTRER);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(p)));
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - wave.arb");
    EXPECT_EQ(nom[0], "");   // a save leaves the list alone
    EXPECT_EQ(seam.titresDialogues.back(), toolb_enregist[1]);

    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 1;
    seam.fichiers = {p};
    Menu(barre::ITEM_OUVRIR);
    EXPECT_EQ(Trace()[10], 0.25);
    EXPECT_EQ(Trace()[11], 11);
    EXPECT_EQ(Ed().tabTemp[10], 1);   // the previous curve kept as backup
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - wave.arb");
    EXPECT_EQ(nom[0], "__1 " + p);
    EXPECT_GT(fichierMenu[0], 0);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(FichierUi, FailedSavesSayWhyAndChangeNothing) {
    struct Cas {
        std::string path;
        const char* const* texte;
    } cas[] = {
        {Chemin("wave.txt"), fich_format},
        {Chemin("no/such/dir/wave.arb"), fich_pbopen},
    };
    for (const auto& c : cas) {
        seam.messages.clear();
        seam.fichiers = {c.path};
        Menu(barre::ITEM_ENREGISTRER);
        ASSERT_EQ(seam.messages.size(), size_t(1)) << c.path;
        EXPECT_EQ(seam.messages[0].title, erreur[1]);
        EXPECT_EQ(seam.messages[0].text, Nomme(c.path, c.texte[1]));
        EXPECT_EQ(Titre(Panel[panneau::PRINC]), "before");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.path)));
    }
}

TEST_F(FichierUi, BadArbLeavesTheWaveformAndSaysSo) {
    std::string court = Chemin("short.arb");
    std::ofstream(court, std::ios::binary) << std::string(1000, 'a');
    struct Cas {
        std::string path;
        const char* const* texte;
    } cas[] = {{court, fich_format}, {Chemin("gone.arb"), fich_pbopen}};
    for (const auto& c : cas) {
        seam.messages.clear();
        OuvertureArb(c.path);
        ASSERT_EQ(seam.messages.size(), size_t(1));
        EXPECT_EQ(seam.messages[0].text, Nomme(c.path, c.texte[1]));
        EXPECT_TRUE(TraceInchangee());
        EXPECT_EQ(Titre(Panel[panneau::PRINC]), "before");
        EXPECT_EQ(nom[0], "");
    }
}

// A FIFO, a folder or a device given a waveform or configuration name: refused at once, never opened
// for a blocking read; a folder is said to be one.
TEST_F(FichierUi, OnlyRegularFilesAreRead) {
    struct Genre {
        const char* quoi;
        bool (*cree)(const std::string&);
    } const genres[] = {
        {"fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"folder", [](const std::string& p) { return QDir().mkdir(QString::fromStdString(p)); }},
        {"device", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }},
    };
    for (const auto& g : genres) {
        for (const char* ext : {".arb", ".trc", ".cfg"}) {
            const std::string p = Chemin((std::string(g.quoi) + ext).c_str());
            ASSERT_TRUE(g.cree(p)) << p;
            seam.messages.clear();
            if (std::strcmp(ext, ".cfg") == 0) {
                EXPECT_EQ(LitConfig(p), CFG_ERR_FORMAT) << p;
                continue;
            }
            if (std::strcmp(ext, ".arb") == 0)
                OuvertureArb(p);
            else
                OuvertureTrace(p);
            ASSERT_EQ(seam.messages.size(), size_t(1)) << p;
            char dossier[1024];
            std::snprintf(dossier, sizeof dossier, fich_dossier[1], p.c_str());
            EXPECT_EQ(seam.messages[0].text, std::strcmp(g.quoi, "folder") == 0 ? dossier : Nomme(p, fich_format[1]))
                << p;
            EXPECT_TRUE(TraceInchangee()) << p;
            EXPECT_EQ(GetPopupDepth(), 0) << p;
            EXPECT_EQ(nom[0], "") << p;
        }
    }
    // a link to a regular file is read as the file
    Trace()[3] = 0.5;
    ASSERT_EQ(EcritArb(Chemin("real.arb"), Trace()), ARB_OK);
    Trace()[3] = 3;
    ASSERT_EQ(symlink(Chemin("real.arb").c_str(), Chemin("link.arb").c_str()), 0);
    seam.messages.clear();
    OuvertureArb(Chemin("link.arb"));
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(Trace()[3], 0.5);
}

TEST_F(FichierUi, TraceImportPickAnInterval) {
    std::string p = Trc("scope.trc", Rampe(20000), 2);
    seam.fichiers = {p};
    Menu(barre::ITEM_OUVRIR);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
    EXPECT_EQ(nom[0], "__1 " + p);   // recorded as soon as decoded
    EXPECT_TRUE(TraceInchangee());
    EXPECT_EQ(Titre(Panel[panneau::TRACE]), "ZEMPRA version 2.0 - scope.trc");
    int s = -1, w = -1;
    double mn, mx;
    GetCtrlVal(Panel[panneau::TRACE], trace::DEBUT, &s);
    GetCtrlVal(Panel[panneau::TRACE], trace::LARGEUR, &w);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(w, 20000);
    GetCtrlAttribute(Panel[panneau::TRACE], trace::LARGEUR, ATTR_MAX_VALUE, &mx);
    EXPECT_EQ(mx, 20000);
    GetCtrlAttribute(Panel[panneau::TRACE], trace::DEBUT, ATTR_MAX_VALUE, &mx);
    EXPECT_EQ(mx, 19998);
    int mode;
    GetAxisScalingMode(Panel[panneau::TRACE], trace::GRAPHE, VAL_XAXIS, &mode, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 19999);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::TRACE], trace::GRAPHE), 1);

    UserSetCtrlVal(Panel[panneau::TRACE], trace::DEBUT, 19998.0);   // start to n-2: the width gives way
    GetCtrlVal(Panel[panneau::TRACE], trace::LARGEUR, &w);
    EXPECT_EQ(w, 2);
    UserSetCtrlVal(Panel[panneau::TRACE], trace::LARGEUR, 20000.0);   // whole width: the start gives way
    GetCtrlVal(Panel[panneau::TRACE], trace::DEBUT, &s);
    EXPECT_EQ(s, 0);
    UserSetCtrlVal(Panel[panneau::TRACE], trace::DEBUT, 1000.0);
    UserSetCtrlVal(Panel[panneau::TRACE], trace::LARGEUR, 8192.0);
    GetAxisScalingMode(Panel[panneau::TRACE], trace::GRAPHE, VAL_XAXIS, &mode, &mn, &mx);
    EXPECT_EQ(mn, 1000);
    EXPECT_EQ(mx, 1000 + 8191);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::TRACE], trace::GRAPHE), 1);

    UserClickCtrl(Panel[panneau::TRACE], trace::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(Trace()[0], 1000);
    EXPECT_EQ(Trace()[2], 1000);
    EXPECT_EQ(Trace()[3], 1001);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - scope.trc");
    void* ouverte = nullptr;   // the panel's trace gone with it
    GetCtrlCallbackData(Panel[panneau::TRACE], trace::OK, &ouverte);
    EXPECT_EQ(ouverte, nullptr);
}

TEST_F(FichierUi, TraceQuitAndRecentEntryReimports) {
    std::string p = Trc("q.trc", Rampe(100));
    OuvertureTrace(p);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
    UserClickCtrl(Panel[panneau::TRACE], trace::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_TRUE(TraceInchangee());
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "before");
    ASSERT_EQ(nom[0], "__1 " + p);
    // the y axis fits each trace: samples 0..99, then a trace reaching 20000 (kept as is)
    int mode;
    double mn, mx;
    GetAxisScalingMode(Panel[panneau::TRACE], trace::GRAPHE, VAL_LEFT_YAXIS, &mode, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 99);
    std::string haute = Trc("haute.trc", {0x80000, 0x80000 + 16 * 20000});
    OuvertureTrace(haute);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
    GetAxisScalingMode(Panel[panneau::TRACE], trace::GRAPHE, VAL_LEFT_YAXIS, &mode, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 20000);
    UserClickCtrl(Panel[panneau::TRACE], trace::QUITTER);
    EXPECT_TRUE(TraceInchangee());
    ASSERT_EQ(nom[1], "__2 " + p);
    ASSERT_GT(fichierMenu[1], 0);
    Menu(fichierMenu[1]);   // recent entry: the import again
    EXPECT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
}

TEST_F(FichierUi, TraceOfOneSampleRefused) {
    std::string p = Trc("one.trc", Rampe(1), 3);
    OuvertureTrace(p);
    EXPECT_EQ(GetPopupDepth(), 0);
    ASSERT_EQ(seam.messages.size(), size_t(1));
    EXPECT_EQ(seam.messages[0].text, Nomme(p, fich_format[1]));
    OuvertureTrace(Chemin("missing.trc"));   // missing: silent
    EXPECT_EQ(seam.messages.size(), size_t(1));
    EXPECT_EQ(GetPopupDepth(), 0);
}

TEST_F(FichierUi, RecentMenuHoldsFourNewestFirst) {
    std::vector<std::string> p;
    for (const char* n : {"a.arb", "b.arb", "c.arb", "d.arb", "e.arb"}) {
        p.push_back(Chemin(n));
        std::ofstream(p.back(), std::ios::binary) << std::string(131072, '\0');
        OuvertureArb(p.back());
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_GT(fichierMenu[i], 0);
        char label[2048] = "";
        GetMenuBarAttribute(menu, fichierMenu[i], ATTR_ITEM_NAME, label);
        EXPECT_EQ(std::string(label), "__" + std::to_string(i + 1) + " " + p[4 - i]);
    }
    Menu(fichierMenu[2]);   // c.arb moves to the top
    EXPECT_EQ(nom[0], "__1 " + p[2]);
    EXPECT_EQ(nom[1], "__2 " + p[4]);
    EXPECT_EQ(nom[2], "__3 " + p[3]);
    EXPECT_EQ(nom[3], "__4 " + p[1]);
}

TEST_F(FichierUi, PrintToPdfRemembersTheTwoSettings) {
    Impress[0] = VAL_PORTRAIT;
    Impress[1] = VAL_GRAYSCALE;
    seam.pdf = Chemin("page.pdf");
    seam.imprimer = true;
    seam.orientation = VAL_LANDSCAPE;
    seam.couleur = VAL_COLOR;
    Menu(barre::ITEM_IMPRIMER);
    EXPECT_EQ(seam.orientationVue, VAL_PORTRAIT);   // the remembered ones preset the dialog
    EXPECT_EQ(seam.couleurVue, VAL_GRAYSCALE);
    EXPECT_GT(QFileInfo(QString::fromStdString(seam.pdf)).size(), 1000);
    EXPECT_EQ(Impress[0], VAL_LANDSCAPE);
    EXPECT_EQ(Impress[1], VAL_COLOR);

    seam.imprimer = false;   // cancelled: kept
    seam.orientation = VAL_PORTRAIT;
    Menu(barre::ITEM_IMPRIMER);
    EXPECT_EQ(Impress[0], VAL_LANDSCAPE);
}

// Printing to a file goes through the save routine: on a full disk the old file stays whole, the
// user is told, and the settings are not taken.
TEST_F(FichierUi, PrintToFileOnAFullDiskKeepsTheOldFile) {
    DisquePlein disque;
    if (!disque.ok()) GTEST_SKIP() << "a tmpfs needs root";
    disque.ancien("page.pdf", "old page");
    disque.remplit();
    Impress[0] = VAL_PORTRAIT;
    seam.pdf = disque.chemin("page.pdf");
    seam.imprimer = true;
    seam.orientation = VAL_LANDSCAPE;
    seam.messages.clear();
    Menu(barre::ITEM_IMPRIMER);
    QFile f(QString::fromStdString(seam.pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old page");
    EXPECT_EQ(disque.fichiers(), QStringList{"page.pdf"});
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(Impress[0], VAL_PORTRAIT);
}

// Titles show the file's name as it is written.
TEST_F(FichierUi, TitlesKeepTheFilesOwnCase) {
    ASSERT_EQ(EcritArb(Chemin("Test1.arb"), Trace()), ARB_OK);
    seam.fichiers = {Chemin("Test1.arb")};
    Menu(barre::ITEM_OUVRIR);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - Test1.arb");
    OuvertureTrace(Trc("Scope_A.TRC", Rampe(100)));
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
    EXPECT_EQ(Titre(Panel[panneau::TRACE]), "ZEMPRA version 2.0 - Scope_A.TRC");
    UserClickCtrl(Panel[panneau::TRACE], trace::OK);
    EXPECT_EQ(Titre(Panel[panneau::PRINC]), "ZEMPRA version 2.0 - Scope_A.TRC");
}

// A folder or an empty file chosen to open or import: said so, with its path; nothing else happens.
TEST_F(FichierUi, FoldersAndEmptyFilesAreSaidToBeSo) {
    struct Cas {
        const char* nom;
        bool dossier;
        int item;
    } const cas[] = {
        {"x.csv", true, barre::ITEM_IMPORTER},     {"y.arb", true, barre::ITEM_OUVRIR},
        {"vide.arb", false, barre::ITEM_OUVRIR},   {"vide.trc", false, barre::ITEM_OUVRIR},
        {"vide.csv", false, barre::ITEM_IMPORTER}, {"vide.npy", false, barre::ITEM_OUVRIR},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string p = Chemin(c.nom);
        if (c.dossier)
            ASSERT_TRUE(QDir().mkdir(QString::fromStdString(p)));
        else
            std::ofstream(p, std::ios::binary);
        seam.messages.clear();
        seam.fichiers = {p};
        Menu(c.item);
        char attendu[1024];
        std::snprintf(attendu, sizeof attendu, (c.dossier ? fich_dossier : fich_vide)[1], p.c_str());
        ASSERT_EQ(seam.messages.size(), size_t(1));
        EXPECT_EQ(seam.messages[0].title, erreur[1]);
        EXPECT_EQ(seam.messages[0].text, attendu);
        EXPECT_EQ(GetPopupDepth(), 0);
        EXPECT_TRUE(TraceInchangee());
        EXPECT_EQ(Titre(Panel[panneau::PRINC]), "before");
        EXPECT_EQ(nom[0], "");
    }
}

// File dialogs open in the user's documents folder (the home folder without one), then in the folder of
// the last file chosen, whichever dialog chose it; a folder gone since sends them back to the documents.
TEST_F(FichierUi, FileDialogsOpenInTheDocumentsThenTheLastFolderUsed) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir maison;
    qputenv("HOME", maison.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    SetFileSelectDirectory("");
    seam.fichiers = {""};   // cancelled
    Menu(barre::ITEM_OUVRIR);
    ASSERT_EQ(seam.dossiersDialogues.size(), size_t(1));
    EXPECT_EQ(seam.dossiersDialogues.back(), maison.path().toStdString());
    ASSERT_TRUE(QDir(maison.path()).mkdir("Documents"));
    const std::string documents = QDir(maison.path()).filePath("Documents").toStdString();
    seam.fichiers = {""};
    Menu(barre::ITEM_IMPORTER);
    EXPECT_EQ(seam.dossiersDialogues.back(), documents);

    ASSERT_TRUE(QDir(dir.path()).mkdir("ondes"));
    const std::string ondes = Chemin("ondes");
    ASSERT_EQ(EcritArb(ondes + "/w.arb", Trace()), ARB_OK);
    seam.fichiers = {ondes + "/w.arb"};
    Menu(barre::ITEM_OUVRIR);
    seam.fichiers = {""};
    Menu(barre::ITEM_ENREGISTRER);
    EXPECT_EQ(seam.dossiersDialogues.back(), ondes);
    EXPECT_EQ(GetFileSelectDirectory(), ondes);
    ASSERT_TRUE(QDir(QString::fromStdString(ondes)).removeRecursively());
    seam.fichiers = {""};
    Menu(barre::ITEM_EXPORTER);
    EXPECT_EQ(seam.dossiersDialogues.back(), documents);

    SetFileSelectDirectory("");
    qputenv("HOME", home);
    if (!xdg.isNull()) qputenv("XDG_CONFIG_HOME", xdg);
}

// Output of a poppler tool on a file ("" when it cannot run).
std::string Poppler(const char* outil, const QStringList& args) {
    QProcess p;
    p.start(outil, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return "";
    return p.readAllStandardOutput().toStdString();
}

// The printed page: its text names the waveform's file and the axes in the chosen language, shows the read-outs
// and the generator; the graph is drawn, not pasted as a picture; the page follows the orientation chosen.
TEST_F(FichierUi, PrintedPageIsSearchableTextAndVectors) {
    struct Cas {
        int langue, orientation;
        const char *axeX, *axeY, *generateur;   // generateur: nullptr when not connected
    };
    const Cas cas[] = {
        {1, VAL_LANDSCAPE, "Point number", "Value", nullptr},
        {0, VAL_PORTRAIT, "Numéro de point", "Valeur", "Générateur : RQ7320"},
        {2, VAL_LANDSCAPE, "Punktnummer", "Wert", nullptr},
        {3, VAL_PORTRAIT, "Número de punto", "Valor", nullptr},
        {4, VAL_LANDSCAPE, "Numero di punto", "Valore", "Generatore: RQ7320"},
    };
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = k % 1000 - 500;
    ASSERT_EQ(EcritArb(Chemin("rampe.arb"), Trace()), ARB_OK);
    OuvertureArb(Chemin("rampe.arb"));
    SetCtrlVal(Panel[panneau::PRINC], princ::CURSX, "X = 1234");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        langue = c.langue;
        if (c.generateur) {
            setenv("ZEMPRA_VISA_SIM", "RQ7320", 1);
            ASSERT_TRUE(InitConnexion(G()));
        }
        const std::string pdf = Chemin(("page" + std::to_string(c.langue) + ".pdf").c_str());
        seam.pdf = pdf;
        seam.imprimer = true;
        seam.orientation = c.orientation;
        Menu(barre::ITEM_IMPRIMER);
        if (c.generateur) {
            CloseConnexion(G());
            unsetenv("ZEMPRA_VISA_SIM");
        }
        const QString f = QString::fromStdString(pdf);
        const std::string texte = Poppler("pdftotext", {"-enc", "UTF-8", f, "-"});
        ASSERT_FALSE(texte.empty()) << "pdftotext (poppler-utils) found no text";
        for (const char* attendu : {"rampe.arb", c.axeX, c.axeY, "X = 1234", "Y = 499", "Y = -500"})
            EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << " in:\n" << texte;
        if (c.generateur)
            EXPECT_NE(texte.find(c.generateur), std::string::npos) << texte;
        else
            EXPECT_EQ(texte.find("RQ7320"), std::string::npos) << texte;
        // pdfimages lists a header line and a rule, then one line per picture.
        const std::string images = Poppler("pdfimages", {"-list", f});
        EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
        const std::string info = Poppler("pdfinfo", {f});
        double l = 0, h = 0;
        const size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &l, &h), 2) << info;
        EXPECT_EQ(l > h, c.orientation == VAL_LANDSCAPE) << info;
    }
}

// With the measuring cursors shown, the page prints their read-outs beside their A and B lines; without
// them, neither.
TEST_F(FichierUi, PrintedPageCarriesTheMeasuringReadOuts) {
    Document().setPlayback({1000.0, 2.0, 0.0});
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = 0;
    Trace()[1000] = 8191;
    MinMax(Trace());
    PlaceCurseurMesure(0, 1000);
    PlaceCurseurMesure(1, 5096);
    for (bool mesure : {true, false}) {
        SCOPED_TRACE(mesure);
        ActiveMesure(mesure);
        const std::string pdf = Chemin(mesure ? "avec.pdf" : "sans.pdf");
        seam.pdf = pdf;
        seam.imprimer = true;
        Menu(barre::ITEM_IMPRIMER);
        const std::string texte = Poppler("pdftotext", {"-enc", "UTF-8", QString::fromStdString(pdf), "-"});
        ASSERT_FALSE(texte.empty()) << "pdftotext (poppler-utils) found no text";
        for (const char* t : {"A = 1000 : 1.0000 V", "B = 5096 : 0.0000 V", "ΔN = 4096", "1/Δt = 4 kHz"})
            EXPECT_EQ(texte.find(t) != std::string::npos, mesure) << t << " in:\n" << texte;
    }
    ActiveMesure(false);
    PlaceCurseurMesure(0, -1);
    PlaceCurseurMesure(1, -1);
}

}   // namespace
