// What would not play as drawn (clipping marks and count), Fit to output, Fit vertically and a point
// dragged at deep zoom, driven as a user drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/lectures_editeur.h"
#include "common/seam.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

RecordingSeam seam;

std::vector<std::pair<int, int>> Ombres() {
    std::vector<std::pair<int, int>> r;
    GetGraphShading(Panel[panneau::PRINC], princ::GRAPHE, &r);
    return r;
}

std::pair<double, double> AxeY() {
    double a = 0, b = 0;
    GetAxisScalingMode(Panel[panneau::PRINC], princ::GRAPHE, VAL_LEFT_YAXIS, nullptr, &a, &b);
    return {a, b};
}

// A full-scale sine, one period.
void Sinus(double amplitude) {
    for (int i = 0; i < nbTab; ++i) Trace()[i] = std::round(amplitude * std::sin(2 * std::numbers::pi * i / nbTab));
}

class Sortie_ : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitUserInterface(nullptr, nullptr);
        langue = 1;
        for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW, panneau::ENVARB})
            if (Panel[n] <= 0) Panel[n] = LoadPanel(0, ZEMPRA_BIN_DIR "/zempra.uir", n);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        editeurCourant().Attache();
        for (int c : {princ::SOURISX, princ::SOURISY, princ::OK, princ::QUITTER, princ::MSGMODIF, princ::MSGSEG})
            SetCtrlAttribute(Panel[panneau::PRINC], c, ATTR_VISIBLE, 0);
        SetPanelSize(Panel[panneau::PRINC], 800, 1280);
        DisplayPanel(Panel[panneau::PRINC]);
    }

    void SetUp() override {
        SetUiSeam(&seam);
        seam = RecordingSeam();
        Editeur& e = editeurCourant();
        e.typeDessin = 2;
        e.start = 0;
        Document().setPlayback({1000.0, 10.0, 0.0});
        Sinus(8000);
        MinMax(Trace());
        ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT);
        EffaceSelection();
        ViderHistorique();
    }

    void TearDown() override {
        if (editeurCourant().autoEchelle()) editeurCourant().AutoEchelle(false);
        ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT);
        Document().setPlayback({});
        EffaceSelection();
        SetUiSeam(nullptr);
    }
};

// 10 V peak to peak on CH1 (±10 V, no generator open): the offset raised on the store-send panel puts
// the sine's top past 10 V; the marks and the count follow the offset and the edits.
TEST_F(Sortie_, ClippingMarkedAndCountedAfterRaisingTheOffset) {
    EXPECT_EQ(Texte(princ::ECRETAGE), "");
    EXPECT_TRUE(Ombres().empty());

    const int envarb = Panel[panneau::ENVARB];
    PrepareEnvarb(envarb);
    UserSetCtrlVal(envarb, envarb::OFFSET, 6.0);   // the amplitude, refused beside it, stays the document's
    ASSERT_EQ(Document().playback().offset, 6.0);
    ASSERT_EQ(Document().playback().amplitude, 10.0);
    // 6 + 5 * code / 8191 > 10 from code 6553 on: one run around the crest.
    int n = 0, premier = -1, dernier = -1;
    for (int i = 0; i < nbTab; ++i)
        if (Trace()[i] >= 6553) {
            ++n;
            if (premier < 0) premier = i;
            dernier = i;
        }
    ASSERT_GT(n, 100);
    EXPECT_EQ(Ombres(), (std::vector<std::pair<int, int>>{{premier, dernier}}));
    const std::string compte =
        "Clipping: " + std::to_string(n) + " points (0 past the codes, " + std::to_string(n) + " past ±10 V)";
    EXPECT_EQ(Texte(princ::ECRETAGE), compte);
    char bulle[256] = "";
    GetCtrlAttribute(Panel[panneau::PRINC], princ::ECRETAGE, ATTR_TOOLTIP_TEXT, bulle);
    EXPECT_STREQ(bulle, "Output limits: ±10 V, those of CH1 (no generator open)");

    // Fit to output: nothing past the limits, one step; undone, the marks are back.
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_AJUSTE_SORTIE);
    EXPECT_EQ(Texte(princ::ECRETAGE), "");
    EXPECT_TRUE(Ombres().empty());
    EXPECT_EQ(NbEtapes(), 1);
    EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), "__Undo Fit to output");
    double max = -1e9;
    for (int i = 0; i < nbTab; ++i) max = std::max(max, Trace()[i]);
    EXPECT_LE(std::trunc(max), 6552.0);
    EXPECT_GE(max, 6551.0);   // the least scaling that fits
    UserPressKeys(Panel[panneau::PRINC], "Ctrl+Z");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
    EXPECT_EQ(Texte(princ::ECRETAGE), compte);

    // Lowered again: no mark.
    UserSetCtrlVal(envarb, envarb::OFFSET, 0.0);
    EXPECT_EQ(Texte(princ::ECRETAGE), "");
    EXPECT_TRUE(Ombres().empty());
}

// On the selection only, or everything without one; a waveform that already plays as drawn is left
// alone (no step); an offset past the limits by itself is told, nothing changed.
TEST_F(Sortie_, FitToOutputSelectionWholeAndRefusal) {
    Document().setPlayback({1000.0, 20.0, 5.0});   // codes above 4095 pass +10 V
    Selectionne(1000, 5000);
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_AJUSTE_SORTIE);
    for (int i = 0; i < nbTab; ++i) {
        if (i < 1000 || i > 5000) {
            ASSERT_EQ(Trace()[i], avant[i]) << i;
        } else {
            ASSERT_LE(std::trunc(Trace()[i]), 4095) << i;
            ASSERT_NEAR(Trace()[i], avant[i] * 4095 / 8000, 1e-9) << i;
        }
    }
    EXPECT_FALSE(Ombres().empty());   // outside the selection, still clipped

    EffaceSelection();
    UserSelectMenuItem(menu, barre::ITEM_AJUSTE_SORTIE);
    EXPECT_TRUE(Ombres().empty());
    EXPECT_EQ(NbEtapes(), 2);
    const std::vector<double> ajuste = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_AJUSTE_SORTIE);   // fits already
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), ajuste));
    EXPECT_EQ(NbEtapes(), 2);

    Document().setPlayback({1000.0, 1.0, 10.5});
    UserSelectMenuItem(menu, barre::ITEM_AJUSTE_SORTIE);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text,
              "The offset alone (10.5 V) is beyond the output's limits (±10 V): no scaling brings the waveform in. "
              "Lower the offset.");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), ajuste));
    EXPECT_EQ(NbEtapes(), 2);
}

// Few points in view: a press on a point and a drag move that point only, one step; at full view, or
// away from the point, the same gesture moves nothing.
TEST_F(Sortie_, DragAPointAtDeepZoom) {
    const int p = Panel[panneau::PRINC];
    const std::vector<double> avant = Vecteur(Trace());
    const int x = 8200;
    const double y = Trace()[x];
    UserGraphPress(p, princ::GRAPHE, x, y, false);
    UserGraphDrag(p, princ::GRAPHE, x, y + 1000);
    UserGraphRelease(p, princ::GRAPHE, x, y + 1000);
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));   // whole view: a click
    EXPECT_EQ(NbEtapes(), 0);

    for (int i = 0; i < 7; ++i) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);   // 128 points in view
    UserGraphPress(p, princ::GRAPHE, x, y + 3, false);                      // a few codes off: still the point
    UserGraphDrag(p, princ::GRAPHE, x + 0.4, y + 500);
    UserGraphDrag(p, princ::GRAPHE, x + 3, y + 1003);   // the point stays the one pressed
    EXPECT_EQ(Texte(princ::CURSX), "X = 8200");
    EXPECT_EQ(Texte(princ::CURSY), "Y = " + std::to_string(int(y + 1000)));
    UserGraphRelease(p, princ::GRAPHE, x + 3, y + 1003);
    std::vector<double> attendu = avant;
    attendu[x] = y + 1000;
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), attendu));
    EXPECT_EQ(NbEtapes(), 1);
    EXPECT_EQ(TexteItem(barre::ITEM_ANNULER), "__Undo Move a point");

    // Past the codes: limited.
    UserGraphPress(p, princ::GRAPHE, x, y + 1000, false);
    UserGraphDrag(p, princ::GRAPHE, x, 9000);
    UserGraphRelease(p, princ::GRAPHE, x, 9000);
    EXPECT_EQ(Trace()[x], 8191.0);
    EXPECT_EQ(NbEtapes(), 2);

    // Away from the curve: no drag.
    UserGraphPress(p, princ::GRAPHE, x + 10, Trace()[x + 10] - 2000, false);
    UserGraphDrag(p, princ::GRAPHE, x + 10, 0);
    UserGraphRelease(p, princ::GRAPHE, x + 10, 0);
    EXPECT_EQ(Trace()[x + 10], avant[x + 10]);
    EXPECT_EQ(NbEtapes(), 2);

    // A release lost (the window lost the mouse): the next press closes that drag's step first.
    UserGraphPress(p, princ::GRAPHE, x - 5, Trace()[x - 5], false);
    UserGraphDrag(p, princ::GRAPHE, x - 5, Trace()[x - 5] + 300);
    UserGraphPress(p, princ::GRAPHE, x - 6, Trace()[x - 6], false);
    UserGraphDrag(p, princ::GRAPHE, x - 6, Trace()[x - 6] - 300);
    UserGraphRelease(p, princ::GRAPHE, x - 6, Trace()[x - 6] - 300);
    EXPECT_EQ(Trace()[x - 5], avant[x - 5] + 300);
    EXPECT_EQ(Trace()[x - 6], avant[x - 6] - 300);
    EXPECT_EQ(NbEtapes(), 4);

    for (int i = 0; i < 4; ++i) UserPressKeys(p, "Ctrl+Z");
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
}

// Fit vertically (Ctrl+Shift+F): the y axis follows the values in view, zoomed or not; again: full scale.
TEST_F(Sortie_, FitVerticallyFollowsTheValuesInView) {
    const int p = Panel[panneau::PRINC];
    Sinus(3000);
    MinMax(Trace());
    UserPressKeys(p, "Ctrl+Shift+F");
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_AUTO_Y, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 1);
    auto [a, b] = AxeY();
    EXPECT_NEAR(a, -3300, 1);   // 5 % of the span on each side
    EXPECT_NEAR(b, 3300, 1);

    // Zoomed on the crest: the values there.
    for (int i = 0; i < 6; ++i) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    double x0 = 0, x1 = 0;
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &x0, &x1);
    double lo = 1e9, hi = -1e9;
    for (int i = int(std::ceil(x0)); i <= int(x1); ++i) {
        lo = std::min(lo, Trace()[i]);
        hi = std::max(hi, Trace()[i]);
    }
    std::tie(a, b) = AxeY();
    EXPECT_LE(a, lo);
    EXPECT_GE(b, hi);
    EXPECT_LT(b - a, 0.5 * (hi - lo) + 2 * 8 + (hi - lo));   // a margin, not the full scale
    // An edit in view: followed.
    Trace()[int(x0 + x1) / 2] = hi + 1000;
    MinMax(Trace());
    EXPECT_GE(AxeY().second, hi + 1000);

    // A point dragged past the view: the axis holds still under the mouse, then takes it in.
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);   // 128 points in view
    const int x = int(x0 + x1) / 2 + 3;
    const auto avant = AxeY();
    UserGraphPress(p, princ::GRAPHE, x, Trace()[x], false);
    UserGraphDrag(p, princ::GRAPHE, x, avant.second + 2000);
    EXPECT_EQ(AxeY(), avant);
    UserGraphRelease(p, princ::GRAPHE, x, avant.second + 2000);
    EXPECT_EQ(Trace()[x], std::nearbyint(avant.second + 2000));
    EXPECT_GE(AxeY().second, Trace()[x]);

    UserPressKeys(p, "Ctrl+Shift+F");
    GetMenuBarAttribute(menu, barre::ITEM_AUTO_Y, ATTR_CHECKED, &coche);
    EXPECT_EQ(coche, 0);
    EXPECT_EQ(AxeY(), std::make_pair(-8192.0, 8191.0));
}

}   // namespace
