// The view in volts / seconds: read-outs, axes and the point table at the document's playback settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/fenetre_editeur.h"
#include "common/seam.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/unites.h"
#include "langue/catalogue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/ini.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// Checks that switching the editor window between codes and volts changes how the trace is shown
// and not the trace itself, and that volts typed in the point table are stored as codes. The tests
// share one window, opened once for the suite; they act through its menu items and controls, then
// read back texts, axis labels, check marks and stored settings. SetUp rebuilds the same
// three-point trace and playback settings before each test, and the expected figures follow from
// these or from a later setPlayback. TearDown goes back to codes and language 1, since the window
// outlives each test.
RecordingSeam seam;

Editeur& Ed() { return editeurCourant(); }

std::string Texte(int control) {
    std::string s;
    GetCtrlVal(Panel[panneau::PRINC], control, &s);
    return s;
}

struct Axe {
    std::string titre;
    std::vector<std::string> graduations;
};

Axe Lit(int axe) {
    Axe a;
    GetGraphAxisLabels(Panel[panneau::PRINC], princ::GRAPHE, axe, &a.titre, &a.graduations);
    return a;
}

void Langue(int l) { workspace().setLangue(l); }

// Compares whole labels, so "0" is not found in "0.4"; a negated call shows that a label of the
// other unit is gone.
bool Montre(const Axe& a, const char* graduation) {
    return std::find(a.graduations.begin(), a.graduations.end(), graduation) != a.graduations.end();
}

// Reads the value through the settings file instead of asking VueEnVolts(), so a choice that
// changed the view without being stored would show up.
std::string ReglagesLus(const char* cle) {
    return ReglagesFichier(CheminFenetre()).value(cle).toString().toStdString();
}

class Unites : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OuvreFenetreEditeur(&seam); }

    // Popups are removed first because a failed ASSERT leaves its test at once, possibly with the
    // table still open over the window.
    void SetUp() override {
        Langue(1);
        while (GetPopupDepth() > 0) RemovePopup(0);
        Clear1D(Trace(), nbTab);
        // 1 kHz: a point lasts 1/16.384 MHz = 61.035 ns; 2 Vpp around 0.5 V: code 8191 plays 1.5 V.
        Document().setPlayback({1000.0, 2.0, 0.5});
        Trace()[100] = 8191;
        Trace()[200] = -8192;
        Trace()[300] = 41;
        // Trace() was written directly, so the extremes are worked out again after the last write:
        // 8191 at point 100, -8192 at point 200.
        MinMax(Trace());
        seam.messages.clear();
    }

    void TearDown() override {
        UserSelectMenuItem(menu, barre::ITEM_CODES);
        Langue(1);
    }
};

int Coche(int item) {
    int c = 0;
    GetMenuBarAttribute(menu, item, ATTR_CHECKED, &c);
    return c;
}

TEST_F(Unites, ReadOutsInEachUnitAndLanguage) {
    struct Cas {
        int item, langue;
        const char *maxX, *maxY, *minX, *minY, *mesureA;
    } const cas[] = {
        {barre::ITEM_CODES, 1, "X = 100", "Y = 8191", "X = 200", "Y = -8192", "A = 300 : 0.5050 V"},
        {barre::ITEM_VOLTS, 1, "6.104 µs", "1.5 V", "12.21 µs", "-500.1 mV", "A = 18.31 µs : 505 mV"},
        {barre::ITEM_VOLTS, 0, "6,104 µs", "1,5 V", "12,21 µs", "-500,1 mV", "A = 18,31 µs : 505 mV"},
        {barre::ITEM_CODES, 0, "X = 100", "Y = 8191", "X = 200", "Y = -8192", "A = 300 : 0,5050 V"},
    };
    UserSelectMenuItem(menu, barre::ITEM_MESURE);
    Document().setMarker(0, 300);
    // Offset 0.5 V and 1 V of swing for 8191 codes: -8192 gives 0.5 - 8192 / 8191 = -0.5001 V, and
    // 41 gives 0.5 + 41 / 8191 = 0.505 V. Point 300 lies at 300 * 61.035 ns = 18.31 µs. Language 0
    // expects decimal commas, in codes too, where the marker's voltage is still shown.
    for (const Cas& c : cas) {
        Langue(c.langue);
        UserSelectMenuItem(menu, c.item);
        EXPECT_EQ(Coche(barre::ITEM_VOLTS), c.item == barre::ITEM_VOLTS);
        EXPECT_EQ(Coche(barre::ITEM_CODES), c.item == barre::ITEM_CODES);
        EXPECT_EQ(Texte(princ::MAXX), c.maxX);
        EXPECT_EQ(Texte(princ::MAXY), c.maxY);
        EXPECT_EQ(Texte(princ::MINX), c.minX);
        EXPECT_EQ(Texte(princ::MINY), c.minY);
        EXPECT_EQ(Texte(princ::MESUREA), c.mesureA);
    }
    // The cursor's read-out follows its point in the units chosen, and a new playback setting at once.
    Langue(1);
    Ed().cursX = 300;
    UserSelectMenuItem(menu, barre::ITEM_VOLTS);
    EXPECT_EQ(Texte(princ::CURSX), "18.31 µs");
    // No menu item is picked after this, so the read-outs must refresh by themselves. At 2 kHz a
    // point lasts half as long, so 300 points make 9.155 µs, and the highest code now plays 0 + 1
    // / 2 = 0.5 V.
    Document().setPlayback({2000.0, 1.0, 0.0});
    EXPECT_EQ(Texte(princ::CURSX), "9.155 µs");
    EXPECT_EQ(Texte(princ::MAXY), "500 mV");
    UserSelectMenuItem(menu, barre::ITEM_MESURE);
}

TEST_F(Unites, AxesShowSecondsAndVoltsAndBack) {
    // Labels in codes, kept to compare at the end: the way back must restore them although the
    // playback settings have changed meanwhile.
    const Axe x0 = Lit(VAL_XAXIS), y0 = Lit(VAL_LEFT_YAXIS);
    EXPECT_EQ(x0.titre, "");
    EXPECT_EQ(y0.titre, "");
    ASSERT_FALSE(x0.graduations.empty());
    EXPECT_EQ(x0.graduations.front(), "0");

    UserSelectMenuItem(menu, barre::ITEM_VOLTS);
    // One period of 1 ms on x; -0.5 .. 1.5 V on y.
    const Axe x = Lit(VAL_XAXIS), y = Lit(VAL_LEFT_YAXIS);
    EXPECT_EQ(x.titre, "Time (ms)");
    EXPECT_EQ(y.titre, "Voltage (V)");
    EXPECT_TRUE(Montre(x, "0") && Montre(x, "0.4") && Montre(x, "0.8") && !Montre(x, "8000"));
    EXPECT_TRUE(Montre(y, "-0.5") && Montre(y, "0") && Montre(y, "1") && !Montre(y, "8000"));
    // The prefix follows the playback settings; the titles the language.
    Document().setPlayback({50e3, 0.2, 0.0});
    Langue(0);
    // At 50 kHz a period is 20 µs, and 0.2 Vpp around 0 reaches 100 mV, hence the smaller
    // prefixes.
    EXPECT_EQ(Lit(VAL_XAXIS).titre, "Temps (µs)");
    EXPECT_EQ(Lit(VAL_LEFT_YAXIS).titre, "Tension (mV)");

    UserSelectMenuItem(menu, barre::ITEM_CODES);
    Langue(1);
    const Axe x1 = Lit(VAL_XAXIS), y1 = Lit(VAL_LEFT_YAXIS);
    EXPECT_EQ(x1.titre, "");
    EXPECT_EQ(x1.graduations, x0.graduations);
    EXPECT_EQ(y1.graduations, y0.graduations);
}

TEST_F(Unites, TableTakesVoltsTypedAndRefusesBeyondTheCodes) {
    Document().setPlayback({1000.0, 1.0, 0.0});
    UserSelectMenuItem(menu, barre::ITEM_VOLTS);
    UserSelectMenuItem(menu, barre::ITEM_TABLEAU);
    const int tab = Panel[panneau::TABLEAU], nouv = Panel[panneau::TABNEW];
    ASSERT_EQ(GetTopPopup(), tab);
    char ligne[256] = "";
    GetLabelFromIndex(tab, tableau::LISTE, 100, ligne);
    EXPECT_STREQ(ligne, "  100 :  6.10352 µs :      500 mV");

    struct Cas {
        const char* tape;
        bool pris;
        double code;       // stored in the working copy when taken
        const char* dit;   // part of the reason when refused
    } const cas[] = {
        {"2.5m", true, 41, ""},         // 2.5 mV * 8191 / 0.5 V = 40.955
        {"-250 mV", true, -4096, ""},   // -4095.5, to the nearest
        {"0.5", true, 8191, ""},        // the highest code, exactly
        {"600m", false, 0, "beyond the codes"},
        {"-0.6 V", false, 0, "beyond the codes"},
        {"3 Hz", false, 0, "is not a voltage"},
        {"abc", false, 0, "is not a voltage"},
    };
    // With 1 Vpp around 0, code = volts * 8191 / 0.5. So 600m would need code 9829, past 8191,
    // while a bare 0.5 is read as volts and lands exactly on the limit.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        seam.messages.clear();
        // An accepted case changes the working copy, so each case starts again from 41, the code
        // behind the 2.50275 mV expected below.
        Ed().tabTemp[300] = 41;
        SetCtrlIndex(tab, tableau::LISTE, 300);
        UserClickCtrl(tab, tableau::LISTE);
        ASSERT_EQ(GetTopPopup(), nouv);
        std::string montre;
        GetCtrlVal(nouv, tabnew::VAL, &montre);
        EXPECT_EQ(montre, "2.50275 mV");   // the point's value, in volts
        const double avant = Ed().tabTemp[300];
        UserSetCtrlVal(nouv, tabnew::VAL, c.tape);
        UserClickCtrl(nouv, tabnew::OK);
        if (c.pris) {
            EXPECT_TRUE(seam.messages.empty());
            EXPECT_EQ(GetTopPopup(), tab);
            EXPECT_EQ(Ed().tabTemp[300], c.code);
        } else {
            ASSERT_EQ(seam.messages.size(), 1u);
            EXPECT_NE(seam.messages[0].text.find(c.dit), std::string::npos) << seam.messages[0].text;
            EXPECT_EQ(GetTopPopup(), nouv);   // stays, with what was typed
            EXPECT_EQ(Ed().tabTemp[300], avant);
            // A refusal leaves the entry popup open; it is closed here so that the next case
            // starts from the table.
            UserClickCtrl(nouv, tabnew::QUITTER);
        }
    }
    Ed().tabTemp[300] = 41;
    UserClickCtrl(tab, tableau::OK);
    // Going through volts must not cost precision: point 100, listed as 500 mV, is still exactly
    // 8191 after OK.
    EXPECT_EQ(Trace()[300], 41.0);
    EXPECT_EQ(Trace()[100], 8191.0);
}

TEST_F(Unites, ChoiceIsRememberedInTheWindowSettings) {
    UserSelectMenuItem(menu, barre::ITEM_VOLTS);
    EXPECT_TRUE(VueEnVolts());
    EXPECT_EQ(ReglagesLus("vue/unites"), "volts");
    UserSelectMenuItem(menu, barre::ITEM_CODES);
    EXPECT_FALSE(VueEnVolts());
    EXPECT_EQ(ReglagesLus("vue/unites"), "codes");
}

}   // namespace
