// View > Compare with... against another open document: the faint trace under the curve and the figures in
// the strip follow edits of either side and the view's units; the reference closing ends the comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/fenetre_editeur.h"
#include "common/seam.h"
#include "editor/comparaison.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

RecordingSeam seam;
const char* const etape[NB_LANGUES] = {"test", "test", "test", "test", "test"};

Editeur& Ed() { return editeurCourant(); }
Comparaison& Cmp() { return Ed().comparaison(); }

std::string Bandeau() {
    std::string s;
    GetCtrlVal(Panel[panneau::PRINC], princ::COMPARAISON, &s);
    return s;
}

int Coche() {
    int c = 0;
    GetMenuBarAttribute(menu, barre::ITEM_COMPARER, ATTR_CHECKED, &c);
    return c;
}

std::vector<double> Faible() {
    std::vector<double> y;
    int couleur = 0;
    EXPECT_EQ(GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Cmp().plot(), nullptr, &y, &couleur), 0);
    return y;
}

void Remplit(core::WaveformDocument& d, double v) {
    d.beginEdit(etape);
    for (int i = 0; i < core::kPoints; ++i) d.data()[i] = v;
    d.endEdit();
    d.flush();
}

Reference Doc(core::WaveformDocument& d) {
    Reference r;
    r.genre = Reference::Document;
    r.document = &d;
    return r;
}

class Comparer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OuvreFenetreEditeur(&seam); }

    void SetUp() override {
        workspace().setLangue(1);
        a = &workspace().document();
        b = &workspace().nouveauDocument();   // made current: the first one is chosen again
        b->setTitle("REF");
        workspace().choisitDocument(*a);
        a->setPlayback({});
        Remplit(*a, 0);
        ViderHistorique();
    }

    void TearDown() override {
        Cmp().Arrete();
        if (workspace().indexDocument(b) >= 0) workspace().fermeDocument(*b);
        workspace().choisitDocument(*a);
        Ed().Attache();
        Ed().ChoisitUnites(false);
        a->setPlayback({});
    }

    core::WaveformDocument* a = nullptr;
    core::WaveformDocument* b = nullptr;
};

// The reference drawn under the curve, the figures after an edit of the reference and after one of the
// document itself, and cursor 1 left on the curve.
TEST_F(Comparer, TraceAndFiguresFollowEditsOfEitherSide) {
    Remplit(*b, -100);
    Cmp().Compare(Doc(*b));
    ASSERT_TRUE(Cmp().active());
    ASSERT_GT(Cmp().plot(), 0);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 2);
    EXPECT_EQ(Faible(), std::vector<double>(core::kPoints, -100.0));
    EXPECT_EQ(Bandeau(), "Compared with REF\nMax. difference: 100 codes (0.61 %)\nRMS difference: 100 codes");
    EXPECT_EQ(Coche(), 1);

    // A spike in the reference: the faint trace and the figures follow at once.
    b->beginEdit(etape);
    b->data()[5000] = 3900;
    b->endEdit();
    b->flush();
    EXPECT_EQ(Faible()[5000], 3900.0);
    EXPECT_EQ(Cmp().ecart().point, 5000);
    EXPECT_DOUBLE_EQ(Cmp().ecart().max, 3900.0);
    EXPECT_NEAR(Cmp().ecart().rms, std::sqrt((100.0 * 100 * (core::kPoints - 1) + 3900.0 * 3900) / core::kPoints),
                1e-9);
    EXPECT_EQ(Bandeau(), "Compared with REF\nMax. difference: 3900 codes (23.81 %)\nRMS difference: 104.5 codes");

    // The document itself made equal to the reference.
    a->beginEdit(etape);
    std::copy(b->data(), b->data() + core::kPoints, a->data());
    a->endEdit();
    a->flush();
    EXPECT_EQ(Bandeau(), "Compared with REF\nMax. difference: 0 codes (0.00 %)\nRMS difference: 0 codes");
    // Renamed, it is named anew.
    b->setTitle("REF2");
    EXPECT_EQ(Bandeau().substr(0, 19), "Compared with REF2\n");

    // A press on the faint trace, away from the curve: cursor 1 goes to the curve, never to the reference.
    Remplit(*a, 0);
    Remplit(*b, 4000);
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 8000.0, 4000.0, false);
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 8000.0, 4000.0);
    int plot = 0, index = -1;
    GetGraphCursorIndex(Panel[panneau::PRINC], princ::GRAPHE, 1, &plot, &index);
    EXPECT_NE(plot, Cmp().plot());
    double x = 0, y = 1;
    GetGraphCursor(Panel[panneau::PRINC], princ::GRAPHE, 1, &x, &y);
    EXPECT_EQ(y, 0.0);

    // Chosen off: the faint trace and the figures go, the item is unticked.
    Cmp().Arrete();
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    EXPECT_EQ(Bandeau(), "");
    EXPECT_EQ(Coche(), 0);
}

// The reference document closed: the comparison ends, the strip says so until the next edit.
TEST_F(Comparer, ClosingTheReferenceStopsComparingAndSaysSoOnce) {
    Remplit(*b, 50);
    Cmp().Compare(Doc(*b));
    ASSERT_TRUE(Cmp().active());
    workspace().fermeDocument(*b);
    EXPECT_FALSE(Cmp().active());
    EXPECT_EQ(Cmp().plot(), 0);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    EXPECT_EQ(Bandeau(), "Comparison stopped: REF was closed.");
    EXPECT_EQ(Coche(), 0);
    workspace().setLangue(3);   // told in the language of the moment
    EXPECT_EQ(Bandeau(), "Comparación terminada: REF se ha cerrado.");
    workspace().setLangue(1);
    Remplit(*a, 10);
    EXPECT_EQ(Bandeau(), "");
}

// Each document has its own comparison: the other one shows none, and its own comes back with it.
TEST_F(Comparer, EachDocumentComparesOnItsOwn) {
    Remplit(*b, 7);
    Cmp().Compare(Doc(*b));
    Cmp().Compare(Doc(*a));   // itself: nothing to compare with
    EXPECT_FALSE(Cmp().active());
    Cmp().Compare(Doc(*b));
    workspace().choisitDocument(*b);
    Ed().Attache();
    MinMax(Trace());
    EXPECT_FALSE(Cmp().active());
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);
    EXPECT_EQ(Bandeau(), "");
    EXPECT_EQ(Coche(), 0);
    workspace().choisitDocument(*a);
    Ed().Attache();
    MinMax(Trace());
    EXPECT_TRUE(Cmp().active());
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 2);
    EXPECT_EQ(Coche(), 1);
    EXPECT_EQ(Bandeau().substr(0, 35), "Compared with REF\nMax. difference: ");
}

// In volts / seconds: a reference played at other settings is drawn at the volts it gives, in this
// document's codes, and the strip adds the differences in volts, each side at its own settings.
TEST_F(Comparer, InVoltsTheReferenceShowsTheVoltsItGives) {
    a->setPlayback({1000.0, 2.0, 0.0});
    b->setPlayback({1000.0, 1.0, 0.0});
    Remplit(*a, 8191);   // 1 V
    Remplit(*b, 8191);   // 0.5 V
    Cmp().Compare(Doc(*b));
    EXPECT_EQ(Faible()[0], 8191.0);   // codes / points: the codes as they are
    EXPECT_EQ(Bandeau(), "Compared with REF\nMax. difference: 0 codes (0.00 %)\nRMS difference: 0 codes");

    Ed().ChoisitUnites(true);
    EXPECT_NEAR(Faible()[0], 4095.5, 1e-9);
    EXPECT_EQ(Bandeau(),
              "Compared with REF\nMax. difference: 0 codes (0.00 %) = 500 mV\n"
              "RMS difference: 0 codes = 500 mV");
    b->setPlayback({1000.0, 2.0, 0.0});   // the reference's settings followed too
    EXPECT_NEAR(Faible()[0], 8191.0, 1e-9);
    EXPECT_EQ(Bandeau(), "Compared with REF\nMax. difference: 0 codes (0.00 %) = 0 V\nRMS difference: 0 codes = 0 V");
    Ed().ChoisitUnites(false);
    EXPECT_EQ(Bandeau(), "Compared with REF\nMax. difference: 0 codes (0.00 %)\nRMS difference: 0 codes");
}

}   // namespace
