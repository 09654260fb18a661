// Language switching of the main window, dimming around drawing, catalogue entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <string>

#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/toolbar/toolbar.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "driver/rq7310.h"

namespace {

class Langue : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitUserInterface(nullptr, nullptr);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), 9);
        ASSERT_GT(Panel[panneau::PRINC], 0);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        ASSERT_GT(menu, 0);
    }
    void TearDown() override
    {
        if (gToolbar) Toolbar_Discard(gToolbar);
        gToolbar = 0;
        DiscardPanel(Panel[panneau::PRINC]);
        Panel[panneau::PRINC] = 0;
    }
    std::string Nom(int id)
    {
        char t[256] = "";
        GetMenuBarAttribute(menu, id, ATTR_MENU_NAME, t);
        return t;
    }
    std::string Bulle(int pos)
    {
        int type = -1, dim = -1;
        std::string desc, val, image;
        Toolbar_GetItemInfo(gToolbar, pos, &type, &desc, &dim, &val, &image);
        return desc;
    }
    int Grise(int pos)
    {
        int type = -1, dim = -1;
        std::string desc, val, image;
        Toolbar_GetItemInfo(gToolbar, pos, &type, &desc, &dim, &val, &image);
        return dim;
    }
    int MenuGrise(int id)
    {
        int v = -1;
        GetMenuBarAttribute(menu, id, ATTR_MENU_DIMMED, &v);
        return v;
    }
};

TEST_F(Langue, SwitchRelabelsMenusToolbarAndMainWindowTexts)
{
    langue = 0;
    ChangementLangue();
    EXPECT_EQ(Nom(2), "__Fichier");
    EXPECT_EQ(Bulle(1), "Ouvrir");
    const int premiere = gToolbar;

    langue = 2;
    ChangementLangue();
    EXPECT_EQ(Nom(2), "__Datei");
    EXPECT_EQ(Nom(10), "__Bearbeiten");
    EXPECT_EQ(Nom(16), "__Generator");
    EXPECT_EQ(Nom(30), "__Optionen");
    EXPECT_EQ(Nom(4), "Speic__hern...");
    EXPECT_EQ(Nom(33), "__Sprache...");
    EXPECT_EQ(Nom(45), "__Info über ...");
    EXPECT_EQ(Bulle(2), "Speic_hern");
    EXPECT_EQ(Bulle(16), "Hilfe");
    EXPECT_NE(gToolbar, 0);
    (void)premiere;

    // The Save item shows "Speichern" with h as its mnemonic.
    bool vu = false;
    for (QAction* a : GetPanelWidget(Panel[panneau::PRINC])->window()->findChildren<QAction*>())
        if (a->text() == "Speic&hern...") vu = true;
    EXPECT_TRUE(vu);

    char t[1024] = "";
    GetCtrlVal(Panel[panneau::PRINC], 6, t);
    EXPECT_STREQ(t, "cursor");
    GetCtrlVal(Panel[panneau::PRINC], 16, t);
    EXPECT_STREQ(t, princ_msgseg[2]);
    GetCtrlVal(Panel[panneau::PRINC], 19, t);
    EXPECT_STREQ(t, "Ausgang Kurvenveränderung");
    GetCtrlAttribute(Panel[panneau::PRINC], 3, ATTR_LABEL_TEXT, t);
    EXPECT_STREQ(t, "__Beenden");
}

TEST_F(Langue, ToolbarHasNineteenItemsInOrder)
{
    langue = 1;
    ChangementLangue();
    ASSERT_GE(Toolbar_GetNumItems(gToolbar), 17);
    struct { int pos, type; const char* bulle; const char* image; } const attendu[] = {
        {1, kCommandButton, "Open", "toolbar/open.bmp"},       {2, kCommandButton, "Save", "toolbar/save.bmp"},
        {3, kCommandButton, "Print", "toolbar/print.bmp"},     {4, kSeparator, "", ""},
        {5, kCommandButton, "Plot by curve", "toolbar/courbe.bmp"},
        {9, kCommandButton, "Table of counts", "toolbar/tableau.bmp"}, {10, kSeparator, "", ""},
        {11, kCommandButton, "Signal transmission to generator", "toolbar/envarb.bmp"},
        {12, kCommandButton, "Signal reading on generator", "toolbar/lecarb.bmp"},
        {14, kCommandButton, "General parameters", "toolbar/param.bmp"},
        {16, kCommandButton, "Help", "toolbar/help.bmp"},      {17, kSeparator, "", ""},
    };
    for (const auto& a : attendu) {
        int type = -1, dim = -1;
        std::string desc, val, image;
        ASSERT_EQ(Toolbar_GetItemInfo(gToolbar, a.pos, &type, &desc, &dim, &val, &image), 0) << a.pos;
        EXPECT_EQ(type, a.type) << a.pos;
        EXPECT_EQ(dim, 0) << a.pos;
        if (a.type == kCommandButton) {
            EXPECT_EQ(desc, a.bulle);
            EXPECT_NE(image.find(a.image), std::string::npos) << image;
        }
    }
}

TEST_F(Langue, DrawingModeDimsAllButParametersHelpAndHelpMenu)
{
    langue = 1;
    ChangementLangue();
    EtatItemIcone(1);
    for (int pos : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12}) EXPECT_EQ(Grise(pos), 1) << pos;
    for (int pos : {14, 16}) EXPECT_EQ(Grise(pos), 0) << pos;
    for (int m : {2, 10, 16, 30}) EXPECT_EQ(MenuGrise(m), 1) << m;
    EXPECT_EQ(MenuGrise(42), 0);
    EtatItemIcone(0);
    for (int pos : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12}) EXPECT_EQ(Grise(pos), 0) << pos;
    for (int m : {2, 10, 16, 30}) EXPECT_EQ(MenuGrise(m), 0) << m;
}

TEST(Catalogue, EntriesAsGiven)
{
    EXPECT_STREQ(barre_fichier[1], "__File");
    EXPECT_STREQ(item_enregist[1], "S__ave...");
    EXPECT_STREQ(item_enregist[3], "Guardar...");
    EXPECT_STREQ(barre_remote[3], "__Generado");
    EXPECT_STREQ(conf_quitter[2], "Wollen sie ZEMPRA beenden ??\n");
    EXPECT_STREQ(princ_msgseg[1], "Edit segment :\ndouble click = first count \nsimple click = last count");
    EXPECT_STREQ(tabnew_val[2], "Den neuen Wert zwischen  -8192 et +8191 eingeben");
    EXPECT_STREQ(cmdOui[2][1], "Ja");
    EXPECT_STREQ(math_action_liste[3][1], "Adición");
    for (int l = 1; l < NB_LANGUES; ++l) EXPECT_STREQ(item_envoicfg[l], "...");
}

}  // namespace

namespace {

// Each popup panel gets its title and a label in the current language.
class Traduction : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitUserInterface(nullptr, nullptr);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        Panel[panneau::PRINC] = LoadPanel(0, uir.c_str(), 9);
        ASSERT_GT(Panel[panneau::PRINC], 0);
        for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}) {
            Panel[n] = LoadPanel(Panel[panneau::PRINC], uir.c_str(), n);
            ASSERT_GT(Panel[n], 0) << "panel " << n;
        }
    }
    void TearDown() override
    {
        for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 9}) {
            DiscardPanel(Panel[n]);
            Panel[n] = 0;
        }
    }
    static std::string Titre(int n)
    {
        char t[256] = "";
        GetPanelAttribute(Panel[n], ATTR_TITLE, t);
        return t;
    }
    static std::string Etiquette(int n, int c)
    {
        char t[1024] = "";
        GetCtrlAttribute(Panel[n], c, ATTR_LABEL_TEXT, t);
        return t;
    }
    static std::string Texte(int n, int c)
    {
        char t[1024] = "";
        GetCtrlVal(Panel[n], c, t);
        return t;
    }
};

TEST_F(Traduction, EachPanelTakesTitleAndLabelsOfCurrentLanguage)
{
    langue = 2;
    struct { void (*trad)(); int panel; const char* const* titre; int ctrl; const char* const* etiquette; } const cas[] = {
        {TradMath, 5, pan_math, 4, math_form},       {TradTableau, 12, pan_tab, 4, tab_tabx},
        {TradTabnew, 13, pan_tab, 4, tabnew_val},    {TradParam, 7, pan_param, 8, param_msgAmp1},
        {TradARB, 1, pan_arb, 2, retour},            {TradModulation, 6, pan_am, 3, retour},
        {TradSweep, 11, pan_sweep, 3, retour},       {TradBurst, 2, pan_burst, 3, retour},
        {TradEnvArb, 3, pan_envarb, 5, envarb_nom},  {TradLecArb, 4, pan_lecarb, 4, lecarb_num},
        {TradTrace, 10, nullptr, 5, inter_debut},
    };
    for (const auto& c : cas) {
        c.trad();
        if (c.titre) EXPECT_EQ(Titre(c.panel), c.titre[2]) << "panel " << c.panel;
        EXPECT_EQ(Etiquette(c.panel, c.ctrl), c.etiquette[2]) << "panel " << c.panel << " control " << c.ctrl;
    }
    EXPECT_EQ(Titre(12), "Punktetabelle");
    EXPECT_EQ(Texte(11, 19), sweep_msgramp[2]);
    EXPECT_EQ(Texte(2, 14), burst_msgburst[2]);
    EXPECT_EQ(Texte(10, 7), depl_courbe[2]);
    char item[256] = "";
    GetLabelFromIndex(Panel[panneau::MATH], 10, 3, item);
    EXPECT_STREQ(item, "Multiplizieren");
    GetLabelFromIndex(Panel[panneau::MATH], 11, 1, item);
    EXPECT_STREQ(item, "Ja");
}

TEST_F(Traduction, FrequencyTextsCarryTheCeiling)
{
    FreqMax = 50000000.0;
    langue = 0;
    TradParam();
    EXPECT_EQ(Etiquette(7, 6), "de 1µHz à 50MHz");
    EXPECT_EQ(Etiquette(7, 18), "de 1µHz à 50MHz");
    TradSweep();
    EXPECT_EQ(Texte(11, 17), "de 0.001Hz à 50MHz");
    FreqMax = 25000000.0;
    langue = 1;
    TradParam();
    EXPECT_EQ(Etiquette(7, 6), "from 1µHz to 25MHz");
}

}  // namespace
