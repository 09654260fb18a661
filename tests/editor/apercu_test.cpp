// The overview strip: its span math, and the strip driven as a user drives it.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fenetre_editeur.h"
#include "common/seam.h"
#include "editor/apercu.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "langue/catalogue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

using apercu::Vue;

TEST(ApercuCalcul, PixelsAndPointsBothWays) {
    struct Cas {
        double point;
        int largeur;
        double pixel;
    } const cas[] = {
        {0, 960, 0},   {16383, 960, 960},   {16383 / 2.0, 960, 480},
        {16383, 1, 1}, {16383, 2000, 2000}, {16383 / 4.0, 400, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.point);
        EXPECT_DOUBLE_EQ(apercu::PixelDePoint(c.point, c.largeur), c.pixel);
        EXPECT_DOUBLE_EQ(apercu::PointDePixel(c.pixel, c.largeur), c.point);
    }
    EXPECT_EQ(apercu::PointDePixel(10, 0), 0.0);   // a strip not laid out yet
}

// The shaded span: the view, widened about its middle to kLargeurMin pixels at deep zoom, never past the ends.
TEST(ApercuCalcul, ShadedSpanIsTheViewAtLeastAFewPixelsWide) {
    const double min = apercu::PointDePixel(apercu::kLargeurMin, 1024);   // 64 points on a 1024-pixel strip
    struct Cas {
        const char* nom;
        Vue vue;
        int largeur;
        Vue bande;
    } const cas[] = {
        {"all in view", {0, 16383}, 1024, {0, 16383}},
        {"wide enough as it is", {1000, 3000}, 1024, {1000, 3000}},
        {"exactly the least width", {100, 100 + min}, 1024, {100, 100 + min}},
        {"16 points in the middle", {8000, 8016}, 1024, {8008 - min / 2, 8008 + min / 2}},
        {"16 points at the start", {0, 16}, 1024, {0, min}},
        {"16 points at the end", {16367, 16383}, 1024, {16383 - min, 16383}},
        {"a strip of 2 pixels", {8000, 8016}, 2, {0, 16383}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Vue b = apercu::Bande(c.vue, c.largeur);
        EXPECT_NEAR(b.debut, c.bande.debut, 1e-9);
        EXPECT_NEAR(b.fin, c.bande.fin, 1e-9);
    }
}

// Dragging keeps the view's width and stops at either end; centring likewise.
TEST(ApercuCalcul, DragAndCentreClampAtTheEnds) {
    struct Cas {
        const char* nom;
        Vue vue;
        double decalage;   // Deplace
        Vue deplacee;
        double centre;   // Centre
        Vue centree;
    } const cas[] = {
        {"inside", {1000, 2000}, 500, {1500, 2500}, 8000, {7500, 8500}},
        {"backwards", {1000, 2000}, -400, {600, 1600}, 500, {0, 1000}},
        {"past the start", {1000, 2000}, -5000, {0, 1000}, -300, {0, 1000}},
        {"past the end", {14000, 16000}, 5000, {14383, 16383}, 20000, {14383, 16383}},
        {"the whole range", {0, 16383}, 100, {0, 16383}, 10, {0, 16383}},
        {"deep zoom at the end", {16000, 16016}, 1000, {16367, 16383}, 16383, {16367, 16383}},
        {"fractional", {10.5, 26.5}, -20, {0, 16}, 8, {0, 16}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(apercu::Deplace(c.vue, c.decalage), c.deplacee);
        EXPECT_EQ(apercu::Centre(c.vue, c.centre), c.centree);
    }
}

// ---------------------------------------------------------------- the strip in the main window

RecordingSeam seam;

class Apercu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OuvreFenetreEditeur(&seam); }

    void SetUp() override {
        for (int i = 0; i < nbTab; ++i) Trace()[i] = std::round(8000.0 * std::sin(i * 0.0061));
        MinMax(Trace());
        ViderHistorique();
        ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
    }
    void TearDown() override { ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT); }

    static Vue Vu() {
        Vue v;
        GetAxisScalingMode(Panel[panneau::PRINC], princ::GRAPHE, VAL_XAXIS, nullptr, &v.debut, &v.fin);
        return v;
    }
    static Vue Ombre() {
        Vue v;
        GetGraphBand(Panel[panneau::PRINC], princ::APERCU, &v.debut, &v.fin);
        return v;
    }
    static int Largeur() {
        int w = 0;
        GetCtrlAttribute(Panel[panneau::PRINC], princ::APERCU, ATTR_WIDTH, &w);
        return w;
    }
    const int p = Panel[panneau::PRINC];
};

// The strip shades what the main graph shows, through every way the view changes.
TEST_F(Apercu, ShadedSpanFollowsTheZoom) {
    EXPECT_EQ(Ombre(), (Vue{0, 16383}));
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    EXPECT_EQ(Ombre(), Vu());
    EXPECT_NEAR(Vu().fin - Vu().debut, 16383 / 2.0, 1e-9);
    UserGraphWheel(p, princ::GRAPHE, 2000, 0, 3, 0);
    EXPECT_EQ(Ombre(), Vu());
    // Deep zoom: 16 points in view, the span still a few pixels wide about them.
    for (int i = 0; i < 12; ++i) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    const Vue v = Vu(), o = Ombre();
    ASSERT_NEAR(v.fin - v.debut, 16, 1e-9);
    EXPECT_NEAR(apercu::PixelDePoint(o.fin - o.debut, Largeur()), apercu::kLargeurMin, 1e-9);
    EXPECT_NEAR((o.debut + o.fin) / 2, (v.debut + v.fin) / 2, 1e-9);
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
    EXPECT_EQ(Ombre(), (Vue{0, 16383}));
}

// Dragging the span pans the main graph, stopped at the ends; a click centres the view; nothing is edited.
TEST_F(Apercu, DragPansAndClickCentresWithoutAnEdit) {
    for (int i = 0; i < 4; ++i) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);   // 1/16 of the points
    const Vue depart = Vu();
    const double largeur = depart.fin - depart.debut, milieu = (depart.debut + depart.fin) / 2;
    const std::vector<double> avant(Trace(), Trace() + nbTab);

    // Pressed on the span and dragged 1000 points to the right, then far past the end.
    UserGraphPress(p, princ::APERCU, milieu, 0, false);
    EXPECT_EQ(Vu(), depart);   // a press on the span does not move it
    UserGraphDrag(p, princ::APERCU, milieu + 1000, 0);
    EXPECT_NEAR(Vu().debut, depart.debut + 1000, 1e-9);
    EXPECT_EQ(Ombre(), Vu());
    UserGraphDrag(p, princ::APERCU, milieu + 20000, 0);
    EXPECT_NEAR(Vu().fin, 16383, 1e-9);
    EXPECT_NEAR(Vu().fin - Vu().debut, largeur, 1e-9);
    UserGraphRelease(p, princ::APERCU, milieu + 20000, 0);
    EXPECT_NEAR(Vu().fin, 16383, 1e-9);

    // A click off the span centres the view there; dragging on from it pans from there, stopped at the start.
    UserGraphPress(p, princ::APERCU, 3000, 0, false);
    EXPECT_NEAR((Vu().debut + Vu().fin) / 2, 3000, 1e-9);
    UserGraphDrag(p, princ::APERCU, -5000, 0);
    EXPECT_NEAR(Vu().debut, 0, 1e-9);
    UserGraphRelease(p, princ::APERCU, -5000, 0);

    // A click on the span, without a drag, centres it there too.
    UserGraphPress(p, princ::APERCU, 200, 0, false);
    UserGraphRelease(p, princ::APERCU, 200, 0);
    EXPECT_NEAR(Vu().debut, 0, 1e-9);   // 200 is less than half the width: stopped at the start
    UserGraphPress(p, princ::APERCU, largeur / 2 + 300, 0, false);
    UserGraphRelease(p, princ::APERCU, largeur / 2 + 300, 0);
    EXPECT_NEAR((Vu().debut + Vu().fin) / 2, largeur / 2 + 300, 1e-9);

    // The zoom kept its limits: fitting shows all again; no undo step, the points untouched.
    EXPECT_EQ(std::vector<double>(Trace(), Trace() + nbTab), avant);
    EXPECT_FALSE(Document().canUndo());
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
    EXPECT_EQ(Vu(), (Vue{0, 16383}));
}

// The outline: the smallest and largest code of each column, following an edit and a drawing.
TEST_F(Apercu, OutlineFollowsEdits) {
    auto* g = static_cast<QCustomPlot*>(GetCtrlWidget(p, princ::APERCU));
    ASSERT_EQ(g->graphCount(), 1);
    const auto extremes = [g] {
        double lo = 1e9, hi = -1e9;
        for (auto it = g->graph(0)->data()->constBegin(); it != g->graph(0)->data()->constEnd(); ++it) {
            lo = std::min(lo, it->value);
            hi = std::max(hi, it->value);
        }
        return std::pair{lo, hi};
    };
    EXPECT_EQ(g->graph(0)->data()->size(), 2 * apercu::kColonnes);
    EXPECT_EQ(extremes(), (std::pair{-8000.0, 8000.0}));
    // One point changed, in the column of points 4096..4111: that column reaches it.
    DebutModif(etape_point);
    Trace()[4100] = 8191;
    FinModif();
    MinMax(Trace());
    EXPECT_EQ(extremes().second, 8191.0);
    double colonne = -1e9;
    for (auto it = g->graph(0)->data()->constBegin(); it != g->graph(0)->data()->constEnd(); ++it)
        if (it->key > 4096 && it->key < 4111) colonne = std::max(colonne, it->value);
    EXPECT_EQ(colonne, 8191.0);
    UserSelectMenuItem(menu, barre::ITEM_ANNULER);
    MinMax(Trace());
    EXPECT_EQ(extremes(), (std::pair{-8000.0, 8000.0}));
}

}   // namespace
