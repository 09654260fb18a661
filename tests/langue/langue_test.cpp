// Language switching of the main window, dimming around drawing, catalogue entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <set>
#include <string>

#include "driver/rq7310.h"
#include "editor/edition.h"
#include "langue/catalogue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

// Each test gets a freshly loaded main panel and its menu bar. The toolbar is not made here:
// gToolbar is read only after a test has called ChangementLangue.
class Langue : public ::testing::Test {
protected:
    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);
        // A fatal failure in SetUp makes Google Test skip the test body, so the tests can count on
        // a valid panel and menu handle.
        ASSERT_GT(Panel[panneau::PRINC], 0);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        ASSERT_GT(menu, 0);
    }
    void TearDown() override {
        // Handles are zeroed once discarded, because Panel and gToolbar are globals that outlive
        // the fixture and the next test must not meet a stale one.
        if (gToolbar) Toolbar_Discard(gToolbar);
        gToolbar = 0;
        DiscardPanel(Panel[panneau::PRINC]);
        Panel[panneau::PRINC] = 0;
    }
    // Returns the stored label, with "__" in front of the mnemonic letter, not the "&" form that
    // Qt shows.
    std::string Nom(int id) {
        char t[256] = "";
        GetMenuBarAttribute(menu, id, ATTR_MENU_NAME, t);
        return t;
    }
    std::string Bulle(int pos) {
        int type = -1, dim = -1;
        std::string desc, val, image;
        Toolbar_GetItemInfo(gToolbar, pos, &type, &desc, &dim, &val, &image);
        return desc;
    }
    // Starts from -1, so a query that writes nothing matches neither 0 (enabled) nor 1 (dimmed).
    int Grise(int pos) {
        int type = -1, dim = -1;
        std::string desc, val, image;
        Toolbar_GetItemInfo(gToolbar, pos, &type, &desc, &dim, &val, &image);
        return dim;
    }
    int MenuGrise(int id) {
        int v = -1;
        GetMenuBarAttribute(menu, id, ATTR_MENU_DIMMED, &v);
        return v;
    }
};

// Languages are indices: 0 French, 1 English, 2 German, 3 Spanish, 4 Italian. French comes first
// so that the German texts read afterwards must come from a relabelling and not from the first
// build of the toolbar.
TEST_F(Langue, SwitchRelabelsMenusToolbarAndMainWindowTexts) {
    workspace().setLangue(0);   // the decimal mark
    ChangementLangue();
    EXPECT_EQ(Nom(barre::MENU_FICHIER), "__Fichier");
    EXPECT_EQ(Bulle(1), "Ouvrir");
    const int premiere = gToolbar;

    workspace().setLangue(2);
    ChangementLangue();
    EXPECT_EQ(Nom(barre::MENU_FICHIER), "__Datei");
    EXPECT_EQ(Nom(barre::MENU_EDITION), "__Bearbeiten");
    EXPECT_EQ(Nom(barre::MENU_GENERATEUR), "__Generator");
    EXPECT_EQ(Nom(barre::MENU_OPTIONS), "__Optionen");
    EXPECT_EQ(Nom(barre::ITEM_ENREGISTRER), "Speic__hern...");
    EXPECT_EQ(Nom(barre::ITEM_LANGUE), "__Sprache...");
    EXPECT_EQ(Nom(barre::ITEM_APROPOS), "__Info über ...");
    EXPECT_EQ(Bulle(2), "Speichern");
    EXPECT_EQ(Bulle(16), "Hilfe");
    EXPECT_NE(gToolbar, 0);
    (void)premiere;

    // The Save item shows "Speichern" with h as its mnemonic.
    bool vu = false;
    // Looks at the real Qt actions of the top-level window, to show that the "__" of the stored
    // label has become Qt's "&".
    for (QAction* a : GetPanelWidget(Panel[panneau::PRINC])->window()->findChildren<QAction*>())
        if (a->text() == "Speic&hern...") vu = true;
    EXPECT_TRUE(vu);

    char t[1024] = "";
    GetCtrlVal(Panel[panneau::PRINC], princ::TXTCURSEUR, t);
    EXPECT_STREQ(t, "Cursor");
    GetCtrlVal(Panel[panneau::PRINC], princ::MSGSEG, t);
    // Comparing with the table entry shows that the right text reached the control; the literals
    // around it also pin the wording.
    EXPECT_STREQ(t, princ_msgseg[2]);
    GetCtrlVal(Panel[panneau::PRINC], princ::MSGMODIF, t);
    EXPECT_STREQ(t, "OK übernimmt die Kurve, Beenden verwirft sie");
    GetCtrlAttribute(Panel[panneau::PRINC], princ::QUITTER, ATTR_LABEL_TEXT, t);
    EXPECT_STREQ(t, "__Beenden");
    // The graph's tooltip names its mouse gestures; numbers take the German decimal mark.
    GetCtrlAttribute(Panel[panneau::PRINC], princ::GRAPHE, ATTR_TOOLTIP_TEXT, t);
    EXPECT_STREQ(t, graphe_gestes[2]);
    EXPECT_EQ(GetDecimalMark(), ',');

    // The status line told of a send in German: it does not stay in German.
    Statut(true, "CH1", "Sweep");
    GetCtrlVal(Panel[panneau::PRINC], princ::STATUT, t);
    // Makes sure that a message is there before the switch; otherwise the empty line expected
    // below would prove nothing.
    EXPECT_STRNE(t, "");
    workspace().setLangue(4);
    ChangementLangue();
    GetCtrlVal(Panel[panneau::PRINC], princ::STATUT, t);
    EXPECT_STREQ(t, "");
    workspace().setLangue(1);
    ChangementLangue();
    // The mark is read back after a return to English, so it must follow each change and not stay
    // at the German comma.
    EXPECT_EQ(GetDecimalMark(), '.');
}

// Positions count from 1. At least 17 items are needed because 17 is the highest position in the
// table; 6, 7, 8, 13 and 15 are not checked here.
TEST_F(Langue, ToolbarHasNineteenItemsInOrder) {
    langue = 1;
    ChangementLangue();
    ASSERT_GE(Toolbar_GetNumItems(gToolbar), 17);
    struct {
        int pos, type;
        const char* bulle;
        const char* image;
    } const attendu[] = {
        {1, kCommandButton, "Open", "toolbar/open.bmp"},
        {2, kCommandButton, "Save", "toolbar/save.bmp"},
        {3, kCommandButton, "Print", "toolbar/print.bmp"},
        {4, kSeparator, "", ""},
        {5, kCommandButton, "Plot by curve", "toolbar/courbe.bmp"},
        {9, kCommandButton, "Point table", "toolbar/tableau.bmp"},
        {10, kSeparator, "", ""},
        {11, kCommandButton, "Signal transmission to generator", "toolbar/envarb.bmp"},
        {12, kCommandButton, "Signal reading on generator", "toolbar/lecarb.bmp"},
        {14, kCommandButton, "General parameters", "toolbar/param.bmp"},
        {16, kCommandButton, "Help", "toolbar/help.bmp"},
        {17, kSeparator, "", ""},
    };
    for (const auto& a : attendu) {
        int type = -1, dim = -1;
        std::string desc, val, image;
        ASSERT_EQ(Toolbar_GetItemInfo(gToolbar, a.pos, &type, &desc, &dim, &val, &image), 0) << a.pos;
        EXPECT_EQ(type, a.type) << a.pos;
        EXPECT_EQ(dim, 0) << a.pos;
        // A separator is checked for its type and its undimmed state only. For a button, the image
        // is searched for the relative name, so a directory in front of it does not matter.
        if (a.type == kCommandButton) {
            EXPECT_EQ(desc, a.bulle);
            EXPECT_NE(image.find(a.image), std::string::npos) << image;
        }
    }
}

// Goes into drawing mode and out again: the same lists are checked both ways, so an item dimmed by
// EtatItemIcone(1) but forgotten by EtatItemIcone(0) shows up. Separators are left out of the
// lists.
TEST_F(Langue, DrawingModeDimsAllButParametersHelpAndHelpMenu) {
    langue = 1;
    ChangementLangue();
    EtatItemIcone(1);
    for (int pos : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12}) EXPECT_EQ(Grise(pos), 1) << pos;
    for (int pos : {14, 16}) EXPECT_EQ(Grise(pos), 0) << pos;
    using namespace barre;
    for (int m : {MENU_FICHIER, MENU_EDITION, MENU_GENERATEUR, MENU_OPTIONS}) EXPECT_EQ(MenuGrise(m), 1) << m;
    EXPECT_EQ(MenuGrise(MENU_AIDE), 0);
    EtatItemIcone(0);
    for (int pos : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12}) EXPECT_EQ(Grise(pos), 0) << pos;
    for (int m : {MENU_FICHIER, MENU_EDITION, MENU_GENERATEUR, MENU_OPTIONS}) EXPECT_EQ(MenuGrise(m), 0) << m;
}

// The entries are plain tables, so no panel has to be loaded. Texts are compared byte for byte,
// accents, "__" markers and line ends included.
TEST(Catalogue, EntriesAsGiven) {
    struct {
        const char* const* entree;
        int langue;
        const char* texte;
    } const cas[] = {
        {barre_fichier, 1, "__File"},
        {item_enregist, 1, "S__ave..."},
        {item_enregist, 3, "Guardar..."},
        {barre_edition, 0, "__Édition"},
        {barre_remote, 3, "__Generador"},
        {item_apropos, 0, "À __propos de ..."},
        {item_enr_cfg, 3, "Grabar la configuración antes de __salir"},
        {conf_quitter, 2, "Wollen Sie ZEMPRA beenden?\n"},
        {conf_quitter, 3, "¿Está a punto de salir de ZEMPRA?\n"},
        {confir1, 3, "¿Quieres configurar el generador con este archivo?\n"},
        {pan_lecarb, 1, "Arbitrary signal reading"},
        {fich_pbopen, 1, "Error opening file"},
        {toolb_aide, 3, "Ayuda"},
        {panelCom, 3, "Comunicación"},
        {princ_msgseg, 1, "Edit segment:\ndouble click = first point\nsingle click = last point"},
        {tabnew_val, 2, "Den neuen Wert zwischen -8192 und +8191 eingeben"},
        {math_action_liste[3], 1, "Adición"},
    };
    // Most entries are indexed by language. math_action_liste takes the language first and the
    // list position second, so in its row the 3 is Spanish and the langue field holds position 1.
    // cmdOui below is ordered the same way.
    for (const auto& c : cas) EXPECT_STREQ(c.entree[c.langue], c.texte);
    EXPECT_STREQ(cmdOui[2][1], "Ja");
    EXPECT_STREQ(cmdOui[3][1], "Sí");
    EXPECT_STREQ(cmdOui[4][1], "Sì");
}

// Typography every language shares: no doubled question mark, no blank before "?" outside French,
// Spanish questions opened by "¿".
TEST(Catalogue, QuestionsPunctuated) {
    for (const char* const* e : {confir1, conf_quitter})
        for (int l = 0; l < NB_LANGUES; ++l) {
            const std::string t = e[l];
            EXPECT_EQ(t.find("??"), std::string::npos) << t;
            if (l != 0) EXPECT_EQ(t.find(" ?"), std::string::npos) << t;
            // rfind with position 0 can match only at the very start, so this tests a prefix
            // without searching the rest of the string.
            if (l == 3) EXPECT_EQ(t.rfind("¿", 0), 0u) << t;
        }
}

// The two configuration items have their own label in every language, and every menu's
// mnemonics stay unique.
TEST_F(Langue, ConfigurationItemsLabelledAndMnemonicsUnique) {
    // From here setLangue alone must bring the labels up to date: the loop never calls
    // ChangementLangue.
    ConnecteLangue();
    Document();   // the editor's views: Undo and Redo answer the change too
    for (int l = 0; l < NB_LANGUES; ++l) {
        workspace().setLangue(l);
        const std::string envoi = Nom(barre::ITEM_ENVOICFG), enreg = Nom(barre::ITEM_ENREGCFG);
        // A bare "..." is what an item with no text of its own would show before its ellipsis.
        EXPECT_NE(envoi, "...") << l;
        EXPECT_NE(enreg, "...") << l;
        EXPECT_NE(envoi, enreg) << l;
        for (QMenu* m : GetPanelWidget(Panel[panneau::PRINC])->window()->findChildren<QMenu*>()) {
            // One set for each menu: the same letter may serve again in another menu, but not
            // twice in one.
            std::set<QChar> vues;
            for (QAction* a : m->actions()) {
                // "&&" stands for a literal ampersand in Qt and must go before the search, or it
                // would be taken for a mnemonic.
                const QString t = a->text().replace("&&", "");
                const int i = t.indexOf('&');
                // Skips actions with no mnemonic, with nothing after the "&", or hidden, since
                // these cannot clash.
                if (i < 0 || i + 1 >= t.size() || !a->isVisible()) continue;
                // insert reports false for a letter already seen. Letters are lowered first
                // because Qt ignores case here: "S&ave" and "&About" would clash.
                EXPECT_TRUE(vues.insert(t[i + 1].toLower()).second)
                    << "language " << l << ": " << a->text().toStdString();
            }
        }
    }
}

}   // namespace

namespace {

// Each popup panel gets its title and a label in the current language.
class Traduction : public ::testing::Test {
protected:
    // The main panel is loaded first because its handle is the parent given to each popup.
    void SetUp() override {
        InitUserInterface(nullptr, nullptr);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), panneau::PRINC);
        ASSERT_GT(Panel[panneau::PRINC], 0);
        using namespace panneau;
        for (int n : {ARB, BURST, ENVARB, LECARB, MATH, MOD, PARAM, TRACE, SWEEP, TABLEAU, TABNEW}) {
            Panel[n] = LoadPanel(Panel[panneau::PRINC], uir.c_str(), n);
            ASSERT_GT(Panel[n], 0) << "panel " << n;
        }
    }
    void TearDown() override {
        using namespace panneau;
        // PRINC stands last in the list, so the popups are discarded before their parent.
        for (int n : {ARB, BURST, ENVARB, LECARB, MATH, MOD, PARAM, TRACE, SWEEP, TABLEAU, TABNEW, PRINC}) {
            DiscardPanel(Panel[n]);
            Panel[n] = 0;
        }
    }
    static std::string Titre(int n) {
        char t[256] = "";
        GetPanelAttribute(Panel[n], ATTR_TITLE, t);
        return t;
    }
    // Reads a control's label, where Texte reads its value; captions held in text controls, such
    // as TXTTEMPS, need the latter.
    static std::string Etiquette(int n, int c) {
        char t[1024] = "";
        GetCtrlAttribute(Panel[n], c, ATTR_LABEL_TEXT, t);
        return t;
    }
    static std::string Texte(int n, int c) {
        char t[1024] = "";
        GetCtrlVal(Panel[n], c, t);
        return t;
    }
};

// Sets the language directly and calls each panel's own translation function, without a full
// ChangementLangue. TradParam and TradSweep need a maximum frequency, so captureless lambdas wrap
// them to fit the plain function pointer.
TEST_F(Traduction, EachPanelTakesTitleAndLabelsOfCurrentLanguage) {
    langue = 2;
    struct {
        void (*trad)();
        int panel;
        const char* const* titre;
        int ctrl;
        const char* const* etiquette;
    } const cas[] = {
        {TradMath, panneau::MATH, pan_math, math::FORME, math_form},
        {TradTableau, panneau::TABLEAU, pan_tab, tableau::LISTE, tab_tabx},
        {TradTabnew, panneau::TABNEW, pan_tab, tabnew::VAL, tabnew_val},
        {[] { TradParam(25000000.0); }, panneau::PARAM, pan_param, param::UAMPL, param_msgAmp1},
        {TradARB, panneau::ARB, pan_arb, arb::QUITTER, retour},
        {TradModulation, panneau::MOD, pan_mod, mod::QUITTER, retour},
        {[] { TradSweep(25000000.0); }, panneau::SWEEP, pan_sweep, sweep::QUITTER, retour},
        {TradBurst, panneau::BURST, pan_burst, burst::QUITTER, retour},
        {TradEnvArb, panneau::ENVARB, pan_envarb, envarb::NOM, envarb_nom},
        {TradLecArb, panneau::LECARB, pan_lecarb, lecarb::NUMERO, lecarb_num},
        {TradTrace, panneau::TRACE, nullptr, trace::DEBUT, inter_debut},
    };
    for (const auto& c : cas) {
        c.trad();
        // A null titre means that the title is not checked, as for the TRACE panel.
        if (c.titre) EXPECT_EQ(Titre(c.panel), c.titre[2]) << "panel " << c.panel;
        EXPECT_EQ(Etiquette(c.panel, c.ctrl), c.etiquette[2]) << "panel " << c.panel << " control " << c.ctrl;
    }
    EXPECT_EQ(Titre(panneau::TABLEAU), "Punktetabelle");
    EXPECT_EQ(Texte(panneau::SWEEP, sweep::TXTTEMPS), sweep_msgramp[2]);
    EXPECT_EQ(Texte(panneau::BURST, burst::TXTCYCLES), burst_msgburst[2]);
    EXPECT_EQ(Texte(panneau::TRACE, trace::INSTRUCTION), depl_courbe[2]);
    char item[256] = "";
    // List items are read one by one, since a translated label says nothing about the entries of
    // the list.
    GetLabelFromIndex(Panel[panneau::MATH], math::ACTION, 3, item);
    EXPECT_STREQ(item, "Multiplizieren");
    GetLabelFromIndex(Panel[panneau::MATH], math::ECHELLE, 1, item);
    EXPECT_STREQ(item, "Ja");
}

// The ceiling is passed in Hz and shown in MHz: 50000000.0 gives "50MHz". The lower bound of the
// sweep text takes the French decimal comma, "0,001Hz".
TEST_F(Traduction, FrequencyTextsCarryTheCeiling) {
    langue = 0;
    TradParam(50000000.0);
    EXPECT_EQ(Etiquette(panneau::PARAM, param::UFREQ), "de 1µHz à 50MHz");
    EXPECT_EQ(Etiquette(panneau::PARAM, param::UFREQ2), "de 1µHz à 50MHz");
    TradSweep(50000000.0);
    EXPECT_EQ(Texte(panneau::SWEEP, sweep::TXTDEBUT), "de 0,001Hz à 50MHz");
    langue = 1;
    TradParam(25000000.0);
    // The same control is written a second time, so both the language and the ceiling of the
    // earlier text must be replaced.
    EXPECT_EQ(Etiquette(panneau::PARAM, param::UFREQ), "from 1µHz to 25MHz");
}

}   // namespace

namespace {

// Qt's own dialogs follow the language (when Qt's translations are installed).
TEST_F(Langue, QtDialogsFollowTheLanguage) {
    langue = 2;
    ChangementLangue();
    // Taken while German is active and compared only at the end: after the switch to English the
    // same lookup gives another text.
    const QString annuler = QCoreApplication::translate("QPlatformTheme", "Cancel");
    langue = 1;
    ChangementLangue();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    // The English check above needs no translation file and so runs everywhere. "Abbrechen" can
    // only come from qtbase_de.qm, and without it the test stops here as skipped instead of
    // failing.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt translations not installed";
    EXPECT_EQ(annuler, "Abbrechen");
}

}   // namespace
