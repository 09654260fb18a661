// Formulas, spectrum and loop seam: the evaluator on small spans, then the panels driven as a user does.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/seam.h"
#include "core/document.h"
#include "core/formule.h"
#include "core/frequences.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "langue/messages.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// The presenter of the workspace's document, as the program makes it.
Editeur& Ed() { return editeurCourant(); }

// Both ends of the span belong to it, so points 5 to 7 give three values and v[0] belongs to point
// `first`, not to point 0. The size needs last >= first.
std::vector<double> Evalue(const std::string& expr, int first, int last, ResultatFormule* r = nullptr) {
    std::vector<double> v(last - first + 1);
    const ResultatFormule res = EvalueFormule(expr, first, last, v.data());
    if (r) *r = res;
    // Without `r` a refused formula fails the calling test here, with its message. A caller that
    // passes `r` expects to judge the result itself, so the check is satisfied whatever came back.
    EXPECT_TRUE(r || res.Ok()) << expr << ": " << TexteErreurFormule(res, 1);
    return v;
}

TEST(Formule, ValuesOnASmallSpan) {
    const double pi = std::acos(-1.0);
    // t is (point - first) / count: four points give 0, 0.25, 0.5 and 0.75, never 1. n is the
    // absolute point number. In the two-point triangle row t is 0 and 0.5, so the phases are 0.125
    // and 0.625: halfway up the first rise (0.5) and halfway down to the trough (-0.5).
    struct Cas {
        const char* expr;
        int first, last;
        std::vector<double> attendu;
    } const cas[] = {
        {"t", 0, 3, {0, 0.25, 0.5, 0.75}},
        {"t", 100, 103, {0, 0.25, 0.5, 0.75}},   // t counts from the span's first point
        {"n", 5, 7, {5, 6, 7}},
        {"t + n", 42, 42, {42}},   // one point: t = 0
        {"square(t)", 0, 3, {1, 1, -1, -1}},
        {"square(t - 1)", 0, 3, {1, 1, -1, -1}},   // period 1, negative phases too
        {"triangle(t)", 0, 3, {0, 1, 0, -1}},
        {"triangle(t + 0.125)", 0, 1, {0.5, -0.5}},
        {"sawtooth(t)", 0, 3, {-1, -0.5, 0, 0.5}},
        {"sawtooth(2*t)", 0, 3, {-1, 0, -1, 0}},
        {"t < 0.5 ? 100 : -100", 0, 3, {100, 100, -100, -100}},
        {"n < 3 ? 1 : (n > 4 ? 7 : 2)", 2, 5, {1, 2, 2, 7}},
        {"pi", 0, 0, {pi}},
        {"e", 0, 0, {std::exp(1.0)}},
        {"2^10 + sqrt(16) - abs(-3) + sign(-4) + rint(2.6)", 0, 0, {1024 + 4 - 3 - 1 + 3}},
        {"min(n, 6) + max(n, 6)", 5, 7, {11, 12, 13}},
        {"exp(0) + log(e) + 8191*sin(2*pi*t)", 0, 3, {2 + 0, 2 + 8191, 2 + 0, 2 - 8191}},
    };
    for (const Cas& c : cas) {
        const std::vector<double> v = Evalue(c.expr, c.first, c.last);
        // An assertion rather than an expectation: the loop below indexes both vectors with the
        // same i, so differing sizes must end the test first.
        ASSERT_EQ(v.size(), c.attendu.size()) << c.expr;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.attendu[i], 1e-9) << c.expr << " at " << i;
    }
    // Across the whole buffer t stays below 1.
    const std::vector<double> t = Evalue("t", 0, NB_POINTS - 1);
    // With as many points as the buffer holds, the last one is one step short of a full period.
    // That keeps sin(2*pi*t) periodic, with no point repeated when the buffer loops.
    EXPECT_EQ(t.back(), double(NB_POINTS - 1) / NB_POINTS);
}

// ts and f: seconds from the span's first point and the playback frequency they are counted at.
TEST(Formule, SecondsAndPlaybackFrequency) {
    const double pi = std::acos(-1.0);
    // ts is (point - first) / (f * number of points in the buffer). At 1000 Hz with 16384 points
    // one step is 1/16384e3 s, which is why ts * f * 16384 counts 0, 1, 2, 3 at any frequency,
    // here 50 Hz.
    struct Cas {
        const char* expr;
        int first, last;
        double f;   // Hz; 0: the default, a new document's 1000 Hz
        std::vector<double> attendu;
    } const cas[] = {
        {"f", 0, 1, 2500, {2500, 2500}},
        {"f", 0, 0, 0, {1000}},
        {"ts", 0, 2, 1000, {0, 1 / 16384e3, 2 / 16384e3}},
        {"ts", 300, 301, 1000, {0, 1 / 16384e3}},   // from the span's first point, as t
        {"ts * f * 16384", 10, 13, 50, {0, 1, 2, 3}},
        {"1e6 * ts", 0, 1, 0, {0, 1e6 / 16384e3}},
        {"1/f", 0, 0, 4, {0.25}},
    };
    for (const Cas& c : cas) {
        std::vector<double> v(size_t(c.last - c.first + 1));
        // A row with f = 0 leaves the argument off altogether instead of passing 0, so that the
        // default of the parameter is what gets tested.
        const ResultatFormule r = c.f > 0 ? EvalueFormule(c.expr, c.first, c.last, v.data(), c.f)
                                          : EvalueFormule(c.expr, c.first, c.last, v.data());
        ASSERT_TRUE(r.Ok()) << c.expr;
        for (size_t i = 0; i < v.size(); ++i) {
            // A step of ts is only about 6e-8, so the 1e-9 used for t would hide an error of more
            // than one percent. The tolerance is relative, and the small absolute part remains for
            // expected values of 0, where the relative part vanishes.
            EXPECT_NEAR(v[i], c.attendu[i], 1e-15 + 1e-12 * std::fabs(c.attendu[i])) << c.expr << " at " << i;
        }
    }
    // One period of the output over the whole buffer, whatever the frequency.
    for (double f : {1.0, 1000.0, 12.5e6}) {
        std::vector<double> v(NB_POINTS);
        // f cancels out in f*ts, leaving point / NB_POINTS, so the same sine is expected at 1 Hz
        // and at 12.5 MHz.
        ASSERT_TRUE(EvalueFormule("sin(2*pi*f*ts)", 0, NB_POINTS - 1, v.data(), f).Ok());
        // Steps of 997 do not divide the buffer evenly, so the few points looked at fall at
        // scattered phases rather than on the same zeros and peaks.
        for (int i = 0; i < NB_POINTS; i += 997) EXPECT_NEAR(v[i], std::sin(2 * pi * i / NB_POINTS), 1e-9) << f;
    }
}

// The first call must itself succeed, since no result is passed to it. If the assigned 3 stayed in
// the parser's variable, the second call would give 3 at each point instead of 0, 1, 2, 3.
TEST(Formule, AnAssignmentDoesNotLeakIntoTheNextEvaluation) {
    Evalue("n = 3", 0, 3);
    EXPECT_EQ(Evalue("n", 0, 3), (std::vector<double>{0, 1, 2, 3}));
}

TEST(Formule, SyntaxErrorsNameWhatAndWhere) {
    // Positions count from 0. The first row is 15 characters long and its unclosed parenthesis is
    // reported at 15, one past the last character. A position of -1 and an empty token mean that
    // the exact value is not checked for that row.
    struct Cas {
        const char* expr;
        ErreurFormule erreur;
        int position;
        const char* jeton;
    } const cas[] = {
        {"8191*sin(2*pi*t", ErreurFormule::Parenthese, 15, ""},
        {"t)", ErreurFormule::Parenthese, 1, ")"},
        {"3 +* 4", ErreurFormule::Inattendu, 3, "*"},
        {"2 3", ErreurFormule::Inattendu, 2, "3"},
        {"foo(t) + 1", ErreurFormule::Inconnu, 0, "foo"},
        {"t + x", ErreurFormule::Inconnu, 4, "x"},
        {"sin(1, 2)", ErreurFormule::Arguments, -1, "sin"},
        {"t +", ErreurFormule::Fin, -1, ""},
        {"1 : 2", ErreurFormule::Conditionnel, -1, ""},
        {"", ErreurFormule::Vide, 0, ""},
        {"   ", ErreurFormule::Vide, 0, ""},
    };
    for (const Cas& c : cas) {
        const ResultatFormule r = VerifieFormule(c.expr);
        EXPECT_EQ(r.erreur, c.erreur) << c.expr;
        if (c.position >= 0) EXPECT_EQ(r.position, c.position) << c.expr;
        EXPECT_GE(r.position, 0) << c.expr;
        // Equality with the length is allowed because an error can lie at the end of the text,
        // where something more was expected.
        EXPECT_LE(r.position, int(std::strlen(c.expr))) << c.expr;
        if (*c.jeton) EXPECT_EQ(r.jeton, c.jeton) << c.expr;
        // The message gives the position counted from 1 in every language.
        if (c.erreur != ErreurFormule::Vide)
            for (int l = 0; l < 5; ++l)
                EXPECT_NE(TexteErreurFormule(r, l).find(std::to_string(r.position + 1)), std::string::npos)
                    << c.expr << " in language " << l;
    }
    // After an error the parser takes the next formula afresh.
    EXPECT_EQ(Evalue("n", 1, 2), (std::vector<double>{1, 2}));
}

TEST(Formule, NonFiniteValuesAreRefusedAtTheirPoint) {
    // `point` is an absolute point number. In sqrt(0.4 - t) over 100 to 103, t is 0, 0.25, 0.5,
    // 0.75: the root first turns negative inside at t = 0.5, which is point 102. The last row
    // overflows to infinity only in the branch taken from t = 0.5 on, at point 2.
    struct Cas {
        const char* expr;
        int first, last, point;
    } const cas[] = {
        {"1/(n-5)", 0, 10, 5},
        {"sqrt(0.4 - t)", 100, 103, 102},
        {"log(t)", 7, 9, 7},
        {"t < 0.5 ? 1 : 1e308*10", 0, 3, 2},
    };
    for (const Cas& c : cas) {
        ResultatFormule r;
        // Passing &r keeps Evalue from failing the test on the refusal that is wanted here.
        Evalue(c.expr, c.first, c.last, &r);
        EXPECT_EQ(r.erreur, ErreurFormule::NonFini) << c.expr;
        EXPECT_EQ(r.point, c.point) << c.expr;
        // The point is looked for in the message as it is stored, without the +1 that character
        // positions get in syntax errors.
        for (int l = 0; l < 5; ++l)
            EXPECT_NE(TexteErreurFormule(r, l).find(std::to_string(c.point)), std::string::npos) << l;
    }
}

// ---------------------------------------------------------------- spectrum and seam, without panels

TEST(Spectre, PureSinePeaksAtItsHarmonic) {
    // Levels are relative to an amplitude of 8191, which reads 0 dB: a tenth of it gives -20 dB
    // and half of it 20*log10(0.5) = -6.0206 dB. With 16384 points, 8191 is the last harmonic
    // below half the number of points, so the upper end of the line range is covered too.
    struct Cas {
        int harmonique;
        double amplitude, db;
    } const cas[] = {{1, 8191, 0.0}, {3, 8191, 0.0}, {100, 8191.0 / 10, -20.0}, {8191, 8191.0 / 2, -6.0206}};
    std::vector<double> onde(NB_POINTS), db(NB_RAIES);
    for (const Cas& c : cas) {
        for (int i = 0; i < NB_POINTS; ++i)
            onde[i] = c.amplitude * std::sin(2.0 * std::acos(-1.0) * c.harmonique * i / NB_POINTS);
        // Each sine makes a whole number of periods in the buffer, so its energy falls into a
        // single line. That is what allows the strict -150 dB limit on the other lines below.
        CalculeSpectre(onde.data(), db.data());
        const int pic = int(std::max_element(db.begin(), db.end()) - db.begin());
        EXPECT_EQ(pic, c.harmonique);
        EXPECT_NEAR(db[pic], c.db, 0.01) << c.harmonique;
        for (int k = 0; k < NB_RAIES; ++k)
            if (k != pic) EXPECT_LT(db[k], -150.0) << "harmonic " << c.harmonique << ", bin " << k;
    }
    // DC counts once; silence sits on the floor.
    std::fill(onde.begin(), onde.end(), -8191.0);
    // The value is negative on purpose: a level comes from a magnitude, so the sign must not
    // matter. A sine shares its amplitude between two mirrored lines and is doubled to make up for
    // it; doubling DC as well would read about +6 dB here.
    CalculeSpectre(onde.data(), db.data());
    EXPECT_NEAR(db[0], 0.0, 1e-9);
    std::fill(onde.begin(), onde.end(), 0.0);
    CalculeSpectre(onde.data(), db.data());
    // The logarithm of zero is minus infinity, so silent lines must be given the floor value
    // instead. The maximum being exactly the floor proves that no line lies above it.
    EXPECT_EQ(*std::max_element(db.begin(), db.end()), SPECTRE_PLANCHER);
}

// ---------------------------------------------------------------- the panels

RecordingSeam seam;

std::string Texte(int panel, int control) {
    std::string s;
    GetCtrlVal(panel, control, &s);
    return s;
}

int Grise(int panel, int control) {
    // Starts at -1, so that an attribute which was not written matches neither 0 nor 1 and the
    // comparison in the test fails.
    int d = -1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, &d);
    return d;
}

// A copy, not a view: tests keep it across edits and undo steps that rewrite the trace in place.
std::vector<double> Vecteur(const double* b) { return std::vector<double>(b, b + nbTab); }

// Compares representations and not values, so it is stricter than ==: 0.0 and -0.0 differ here.
// The sizes are compared first because memcmp reads a.size() elements from both.
bool MemesBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The panels and the document are shared by the tests of a suite, so values left in the fields
// carry over from one test to the next. A test must therefore set each field it depends on, and
// several put a field back at their end. SetUp resets only the popups, the spectrum window, the
// trace and the history.
class Panneaux : public ::testing::Test {
protected:
    static inline QTemporaryDir* dossier = nullptr;
    static inline std::string ancien;

    // Runs once for each suite built on this fixture, so the derived class loads the panels again
    // and Panel then holds the new handles. The menu bar is read from the main panel and hence
    // after the loading loop.
    static void SetUpTestSuite() {
        InitUserInterface(nullptr, nullptr);
        SetUiSeam(&seam);
        // The texts compared in the tests are those of this language, so another value here would
        // break each comparison of a status line.
        langue = 1;
        dossier = new QTemporaryDir;   // settings written there
        // Saved before the global is overwritten below; TearDownTestSuite puts it back.
        ancien = dossierReglages;
        dossierReglages = dossier->path().toStdString();
        for (int n : {panneau::PRINC, panneau::FORMULE, panneau::SPECTRE, panneau::ENVARB, panneau::MATH})
            Panel[n] = LoadPanel(0, ZEMPRA_BIN_DIR "/zempra.uir", n);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
        Ed().Attache();
        SetPanelSize(Panel[panneau::PRINC], 800, 1280);
        DisplayPanel(Panel[panneau::PRINC]);
    }
    // The settings path is restored before the temporary directory is deleted, since deleting the
    // QTemporaryDir removes the directory from disk. The pointer is cleared because a later suite
    // sharing these statics creates its own.
    static void TearDownTestSuite() {
        HidePanel(Panel[panneau::SPECTRE]);
        dossierReglages = ancien;
        delete dossier;
        dossier = nullptr;
    }
    // A failed ASSERT leaves a test at once, perhaps with a popup still open, so popups are
    // removed until none is left; otherwise the next test would not find its own panel on top.
    void SetUp() override {
        while (GetPopupDepth() > 0) RemovePopup(0);
        HidePanel(Panel[panneau::SPECTRE]);
        Clear1D(Trace(), nbTab);
        Ed().typeDessin = 2;
        MinMax(Trace());
        // Last, so that each test starts with an empty history and NbEtapes() counts only the
        // steps it makes itself.
        ViderHistorique();
    }
    // Initialised when the test object is built, which gtest does for each test after
    // SetUpTestSuite, so the handle is that of a loaded panel.
    const int f = Panel[panneau::FORMULE];
};

// Types into the expression field as a keyboard does: one key at a time, at the end of the text.
void Tape(int panel, const QString& texte) {
    auto* e = static_cast<QLineEdit*>(GetCtrlWidget(panel, formule::EXPR));
    e->setFocus();
    e->end(false);
    for (QChar c : texte) {
        const int cle = c == QChar('\b') ? Qt::Key_Backspace : 0;
        QKeyEvent appui(QEvent::KeyPress, cle, Qt::NoModifier, cle ? QString() : QString(c));
        QCoreApplication::sendEvent(e, &appui);
    }
}

TEST_F(Panneaux, TypingAMistakeDimsOkAndCorrectingItPreviewsAgain) {
    // The field is emptied before the panel opens, so the formula found afterwards was put there
    // by the opening.
    SetCtrlVal(f, formule::EXPR, "");
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    ASSERT_EQ(GetTopPopup(), f);
    EXPECT_EQ(Texte(f, formule::EXPR), "8191*sin(2*pi*t)");   // nothing remembered yet
    EXPECT_EQ(Grise(f, formule::OK), 0);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 2);   // curve and preview

    SetCtrlVal(f, formule::EXPR, "");
    Tape(f, "4000*square(2*t");
    EXPECT_EQ(Grise(f, formule::OK), 1);
    // The text typed so far has 15 characters and its parenthesis is open, so the error is at
    // position 15 counted from 0, shown as character 16.
    EXPECT_NE(Texte(f, formule::ETAT).find("character 16"), std::string::npos) << Texte(f, formule::ETAT);
    EXPECT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 1);   // no preview of a wrong formula
    // The click must have no effect: the popup is still the top one afterwards, whereas an
    // accepted OK closes it.
    UserClickCtrl(f, formule::OK);                                          // dimmed: refused
    EXPECT_EQ(GetTopPopup(), f);

    Tape(f, ")");
    EXPECT_EQ(Grise(f, formule::OK), 0);
    EXPECT_EQ(Texte(f, formule::ETAT), "Values from -4000 to 4000");
    std::vector<double> x, y;
    int couleur = 0;
    ASSERT_EQ(GetNumGraphPlots(Panel[panneau::PRINC], princ::GRAPHE), 2);
    ASSERT_EQ(GetPlotData(Panel[panneau::PRINC], princ::GRAPHE, Ed().plotmath, &x, &y, &couleur), 0);
    ASSERT_EQ(y.size(), size_t(nbTab));
    // square(2*t) has two periods over the span. At t = 0 the phase is 0, in the high half, giving
    // 4000; a quarter of the way along 2*t is 0.5, where the low half starts, giving -4000.
    EXPECT_EQ(y[0], 4000.0);
    EXPECT_EQ(y[nbTab / 4], -4000.0);
    EXPECT_EQ(couleur, VAL_MAGENTA);
    EXPECT_EQ(Vecteur(Trace()), std::vector<double>(nbTab, 0.0));   // only a preview so far
}

TEST_F(Panneaux, OkIsOneUndoStepOverTheSpanAndTheFormulaIsRemembered) {
    // A trace that is not flat, so that the undo has something to restore and an edit outside
    // points 10 to 13 would show.
    for (int i = 0; i < nbTab; ++i) Trace()[i] = i % 7;
    MinMax(Trace());
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    UserSetCtrlVal(f, formule::FIRST, 10.0);
    UserSetCtrlVal(f, formule::LAST, 13.0);
    UserSetCtrlVal(f, formule::ACTION, 1.0);   // add
    UserSetCtrlVal(f, formule::EXPR, "1000*n");
    UserClickCtrl(f, formule::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    std::vector<double> attendu = avant;
    // The formula adds 10000 to 13000 to small values, so each of the four points passes the top
    // of the range and ends at 8191.
    for (int i = 10; i <= 13; ++i) attendu[i] = std::min(8191.0, avant[i] + 1000.0 * i);
    EXPECT_EQ(Vecteur(Trace()), attendu);
    EXPECT_EQ(NbEtapes(), 1);
    Annuler();
    EXPECT_EQ(Vecteur(Trace()), avant);

    // Remembered, newest first, without duplicates, after a fresh start of the panel.
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    UserSetCtrlVal(f, formule::EXPR, "n/2");
    UserClickCtrl(f, formule::OK);
    // Emptied so that the text seen at the next opening can only come from the remembered
    // formulas, not from what was left in the field.
    SetCtrlVal(f, formule::EXPR, "");
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    // The same formula as the first one, used again: it moves to the front instead of being listed
    // twice, hence two entries below and not three.
    UserSetCtrlVal(f, formule::EXPR, "1000*n");
    UserClickCtrl(f, formule::OK);
    SetCtrlVal(f, formule::EXPR, "");
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    EXPECT_EQ(Texte(f, formule::EXPR), "1000*n");
    int nombre = 0;
    GetNumListItems(f, formule::RECENTES, &nombre);
    ASSERT_EQ(nombre, 2);
    char texte[1024] = "";
    GetLabelFromIndex(f, formule::RECENTES, 1, texte);
    EXPECT_STREQ(texte, "n/2");
    // Choosing one puts it in the field and previews it.
    UserSetCtrlVal(f, formule::ACTION, 0.0);
    UserSetCtrlVal(f, formule::LAST, 14.0);
    UserSetCtrlVal(f, formule::RECENTES, 1.0);
    EXPECT_EQ(Texte(f, formule::EXPR), "n/2");
    // The first point is still 10 from the start of the test and the last was just set to 14, so
    // n/2 runs from 5 to 7.
    EXPECT_EQ(Texte(f, formule::ETAT), "Values from 5 to 7");
    UserClickCtrl(f, formule::QUITTER);
}

TEST_F(Panneaux, ValuesAreLimitedOrScaledAndNonFiniteOnesRefused) {
    // With echelle 0 values are clipped to the uneven range -8192..8191. With 1 they are
    // multiplied so that the largest magnitude becomes 8191, without any shift, so the sine ends
    // at -8191 and not -8192.
    struct Cas {
        int echelle;
        const char* expr;
        double max, min;
        bool ecrete;   // the preview says that points were clipped
    } const cas[] = {
        {0, "20000*sin(2*pi*t)", 8191, -8192, true},
        {1, "20000*sin(2*pi*t)", 8191, -8191, false},
        {1, "-0.5 + t", 8191 * 0.5 / 0.5, -8191, false},
        {0, "8000*sin(2*pi*t)", 8000, -8000, false},
    };
    for (const Cas& c : cas) {
        Clear1D(Trace(), nbTab);
        UserSelectMenuItem(menu, barre::ITEM_FORMULE);
        UserSetCtrlVal(f, formule::FIRST, 0.0);
        UserSetCtrlVal(f, formule::LAST, nbTab - 1.0);
        UserSetCtrlVal(f, formule::ACTION, 0.0);
        UserSetCtrlVal(f, formule::ECHELLE, double(c.echelle));
        UserSetCtrlVal(f, formule::EXPR, c.expr);
        EXPECT_EQ(Texte(f, formule::ETAT).find("points clipped to -8192..8191") != std::string::npos, c.ecrete)
            << Texte(f, formule::ETAT);
        UserClickCtrl(f, formule::OK);
        // The tolerance of one code is needed by the ramp row. Over 16384 points -0.5 + t stops at
        // 0.5 - 1/16384; scaled by 8191/0.5 = 16382 that is about 8190.0, almost a full code below
        // the 8191 expected.
        EXPECT_NEAR(*std::max_element(Trace(), Trace() + nbTab), c.max, 1.0) << c.expr;
        EXPECT_NEAR(*std::min_element(Trace(), Trace() + nbTab), c.min, 1.0) << c.expr;
    }
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    UserSetCtrlVal(f, formule::EXPR, "100/(n-300)");
    EXPECT_EQ(Grise(f, formule::OK), 1);
    EXPECT_EQ(Texte(f, formule::ETAT), "Infinite or undefined value at point 300");
    // Point 300, where the divisor is zero, is now outside the span, so the same formula becomes
    // acceptable without being retyped.
    UserSetCtrlVal(f, formule::FIRST, 301.0);
    EXPECT_EQ(Grise(f, formule::OK), 0);
    UserSetCtrlVal(f, formule::LAST, 200.0);   // last before first
    EXPECT_EQ(Grise(f, formule::OK), 1);
    UserClickCtrl(f, formule::QUITTER);
    // The recording seam is shared and these tests do not empty it. Refusals are told in the
    // panel's status line and by the dimmed button, so no message box may have been recorded.
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Panneaux, SpectrumFollowsEditsAndTheStoreSendFrequency) {
    const int s = Panel[panneau::SPECTRE];
    for (int i = 0; i < nbTab; ++i) Trace()[i] = 8191.0 * std::sin(2.0 * std::acos(-1.0) * 5 * i / nbTab);
    MinMax(Trace());
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    std::vector<double> x, y;
    // The one curve of the spectrum graph: its highest point.
    auto pic = [&] {
        x.clear();
        y.clear();
        // Reads the points from the plot widget itself, so the test sees what is drawn and not
        // what was computed. It returns -1 unless there is exactly one graph, which also catches a
        // redraw that adds a curve instead of replacing it.
        auto* g = static_cast<QCustomPlot*>(GetCtrlWidget(s, spectre::GRAPHE));
        if (g->graphCount() != 1) return -1;
        for (auto it = g->graph(0)->data()->constBegin(); it != g->graph(0)->data()->constEnd(); ++it) {
            x.push_back(it->key);
            y.push_back(it->value);
        }
        return y.empty() ? -1 : int(std::max_element(y.begin(), y.end()) - y.begin());
    };
    EXPECT_EQ(pic(), 5);
    // x was filled by the pic() call just above; it must be called again after each change before
    // x or y is read.
    EXPECT_EQ(x[5], 5.0);
    EXPECT_EQ(GetNumGraphPlots(s, spectre::GRAPHE), 1);

    // An edit through the formula panel, then its undo: the spectrum follows each.
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    // The fields keep what earlier tests left in them, so action, scale and span are all set
    // before the formula.
    UserSetCtrlVal(f, formule::ACTION, 0.0);
    UserSetCtrlVal(f, formule::ECHELLE, 0.0);
    UserSetCtrlVal(f, formule::FIRST, 0.0);
    UserSetCtrlVal(f, formule::LAST, nbTab - 1.0);
    UserSetCtrlVal(f, formule::EXPR, "8191*cos(2*pi*12*t)");
    UserClickCtrl(f, formule::OK);
    EXPECT_EQ(pic(), 12);
    Annuler();
    EXPECT_EQ(pic(), 5);

    // The settings are copied, changed and set back as a whole, so amplitude and offset keep their
    // values.
    core::Playback lecture = Document().playback();
    lecture.frequency = 1000.0;
    Document().setPlayback(lecture);
    UserSetCtrlVal(s, spectre::UNITE, 1.0);
    EXPECT_EQ(pic(), 5);
    EXPECT_EQ(x[5], 5000.0);
    EXPECT_NE(Texte(s, spectre::FREQ).find("1000 Hz"), std::string::npos);
    EXPECT_EQ(GetNumGraphPlots(s, spectre::GRAPHE), 1);
    UserSetCtrlVal(s, spectre::UNITE, 0.0);
    UserClickCtrl(s, spectre::QUITTER);
}

TEST_F(Panneaux, SeamWarningFollowsTheThresholdAndSmoothingIsUndoneBitForBit) {
    const int s = Panel[panneau::SPECTRE];
    // The fractions make the values non-integers, so that the bit-for-bit comparison after the
    // undo would notice any rounding.
    for (int i = 0; i < nbTab; ++i) Trace()[i] = -4000.0 + i * 0.49 + (i % 3) * 0.3;
    // The ramp ends near 4028, so without this the step back to -4000 would be almost the full
    // scale. Starting at 4000 leaves about 28 codes, or 28/8191 = 0.34 %: between the two
    // thresholds tried below.
    Trace()[0] = 4000.0;
    MinMax(Trace());
    const std::vector<double> avant = Vecteur(Trace());
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    UserSetCtrlVal(s, spectre::SEUIL, 5.0);
    const Joint j = MesureJoint(Trace(), nbTab);
    char attendu[200];
    std::snprintf(attendu, sizeof attendu, "Step from the last to the first point: %+d codes (%.2f %% of full scale)",
                  int(std::lround(j.saut)), j.pourcent);
    EXPECT_EQ(Texte(s, spectre::SAUT), attendu);
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Seam within the threshold");   // about 0.3 %
    UserSetCtrlVal(s, spectre::SEUIL, 0.1);
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Warning: the loop jumps at the seam");

    UserSetCtrlVal(s, spectre::POINTS, 50.0);
    UserClickCtrl(s, spectre::LISSER);
    // At least twenty times smaller than before, which here means under about 1.4 codes.
    EXPECT_LT(std::fabs(MesureJoint(Trace(), nbTab).saut), std::fabs(j.saut) / 20);
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Seam within the threshold");
    // Only the 50 points before the seam may move. Everything earlier, the first point of the loop
    // included, must be exactly as it was.
    EXPECT_TRUE(std::equal(Trace(), Trace() + nbTab - 50, avant.begin()));
    EXPECT_EQ(NbEtapes(), 1);
    Annuler();
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Warning: the loop jumps at the seam");
    // Redo followed by undo: the step has to restore the exact bits a second time, not only right
    // after the edit.
    Retablir();
    Annuler();
    EXPECT_TRUE(MemesBits(Vecteur(Trace()), avant));

    // The threshold and the points are remembered.
    UserClickCtrl(s, spectre::QUITTER);
    // Both fields are overwritten while the window is closed, so the 0.1 and 50 read after
    // reopening must come from what was remembered.
    SetCtrlVal(s, spectre::SEUIL, 3.0);
    SetCtrlVal(s, spectre::POINTS, 7);
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    double seuil = 0.0;
    int points = 0;
    GetCtrlVal(s, spectre::SEUIL, &seuil);
    GetCtrlVal(s, spectre::POINTS, &points);
    EXPECT_EQ(seuil, 0.1);
    EXPECT_EQ(points, 50);
    UserClickCtrl(s, spectre::QUITTER);
}

// A half-cycle sine meets itself without a step but with its slope reversed: the window says so,
// shows both slopes, and Smooth seam with the window's own defaults clears the warning in one step.
TEST_F(Panneaux, SlopeBreakAtTheSeamIsToldAndDefaultSmoothingClearsIt) {
    const int s = Panel[panneau::SPECTRE];
    // The slope is 8000*pi/16384, about 1.53 codes per point, rising at the start and falling at
    // the end. The last point rounds to 2 and the first is 0, a step of some 0.02 %, far below the
    // 1 % threshold, so only the slope can raise the warning.
    for (int i = 0; i < nbTab; ++i) Trace()[i] = std::nearbyint(8000.0 * std::sin(std::acos(-1.0) * i / nbTab));
    MinMax(Trace());
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    UserSetCtrlVal(s, spectre::SEUIL, 1.0);   // the layout's defaults
    UserSetCtrlVal(s, spectre::POINTS, 64.0);
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Warning: the slope breaks at the seam");
    const Joint j = MesureJoint(Trace(), nbTab);
    char attendu[200];
    std::snprintf(attendu, sizeof attendu, "Slope before / after the seam: %+.2f / %+.2f codes per point", j.penteAvant,
                  j.penteApres);
    EXPECT_EQ(Texte(s, spectre::PENTE), attendu);
    EXPECT_NE(Texte(s, spectre::PENTE).find("-1.5"), std::string::npos);   // down into the seam, up out of it
    // The history is emptied here so that the single step counted below is the smoothing.
    ViderHistorique();
    UserClickCtrl(s, spectre::LISSER);
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Seam within the threshold");
    EXPECT_EQ(NbEtapes(), 1);
    Annuler();
    EXPECT_EQ(Texte(s, spectre::ALERTE), "Warning: the slope breaks at the seam");
    UserClickCtrl(s, spectre::QUITTER);
}

// ---------------------------------------------------------------- spectrum measurements and markers

// The number written after `cle` in `texte` ('.' as the decimal mark); NaN when `cle` is absent.
double Apres(const std::string& texte, const std::string& cle) {
    // strtod skips blanks and stops at the first character that is not part of the number, so a
    // unit may follow directly. The first match counts, so the key has to be unique up to its
    // number. A NaN makes EXPECT_NEAR and EXPECT_LT fail, so an absent label is not passed over.
    const size_t i = texte.find(cle);
    return i == std::string::npos ? std::nan("") : std::strtod(texte.c_str() + i + cle.size(), nullptr);
}

// Tones (line, amplitude in codes) into the document, shown at once.
void Tons(std::initializer_list<std::pair<int, double>> tons) {
    for (int i = 0; i < nbTab; ++i) {
        Trace()[i] = 0.0;
        for (auto [raie, a] : tons) Trace()[i] += a * std::sin(2.0 * std::acos(-1.0) * raie * i / nbTab);
    }
    MinMax(Trace());
}

TEST_F(Panneaux, SpectrumReadsDistortionNoiseSpursAndCrestFactor) {
    const int s = Panel[panneau::SPECTRE];
    core::Playback lecture = Document().playback();
    lecture.frequency = 1000.0;
    Document().setPlayback(lecture);
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    // 8000 instead of 8191 leaves room for the added tones without clipping. Its level is
    // 20*log10(8000/8191) = -0.20 dB, the figure found in the texts below.
    const double A = 8000.0, nan = std::nan("");
    // Square wave: odd harmonics at 1/k, so THD over 3, 5, 7, 9 is sqrt(1/9 + 1/25 + 1/49 + 1/81).
    const double thdCarre = 10.0 * std::log10(1.0 / 9 + 1.0 / 25 + 1.0 / 49 + 1.0 / 81);
    struct Cas {
        const char* nom;
        std::function<void()> onde;
        const char* fondamentale;
        double thd, snr, sfdr, crete;   // NaN: not checked
    } const cas[] = {
        {"sine with 1 % third harmonic",
         [&] {
             Tons({{7, A}, {21, A / 100}});
         },
         "Fundamental: harmonic 7 (7 kHz), -0.20 dB of full scale", -40.0, nan, 40.0, nan},
        {"spur 60 dB down, not a harmonic",
         [&] {
             Tons({{7, A}, {21, A / 10000}, {1001, A / 1000}});
         },
         nullptr, -80.0, 60.0, 60.0, nan},
        {"pure sine",
         [&] {
             Tons({{3, A}});
         },
         "Fundamental: harmonic 3 (3 kHz)", nan, nan, nan, std::sqrt(2.0)},
        {"square wave",
         [&] {
             // The fundamental of a square wave is 4/pi times its height, so it reads
             // 20*log10(1.273) = 2.10 dB, above full scale. The next line is a third of it, so
             // SFDR is 20*log10(3) = 9.54 dB, and peak equals RMS, so the crest factor is 1.
             for (int i = 0; i < nbTab; ++i) Trace()[i] = i < nbTab / 2 ? 8191.0 : -8191.0;
             MinMax(Trace());
         },
         "Fundamental: harmonic 1 (1 kHz), 2.10 dB", thdCarre, nan, 20.0 * std::log10(3.0), 1.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The window is already open, so changing the trace is enough to refresh the read-outs
        // fetched next.
        c.onde();
        const std::string m = Texte(s, spectre::MESURES);
        if (c.fondamentale) {
            // rfind with start 0 can match only at the beginning, so this compares a prefix and
            // leaves the rest of the line free.
            EXPECT_EQ(Texte(s, spectre::FONDAMENTALE).rfind(c.fondamentale, 0), 0u) << Texte(s, spectre::FONDAMENTALE);
        }
        const std::tuple<const char*, double, double> lectures[] = {
            {"THD ", c.thd, 0.1}, {"SNR ", c.snr, 0.1}, {"SFDR ", c.sfdr, 0.1}, {"Crest factor ", c.crete, 0.001}};
        for (auto [cle, attendu, tolerance] : lectures) {
            if (!std::isnan(attendu)) {
                EXPECT_NEAR(Apres(m, cle), attendu, tolerance) << m;
            }
        }
    }
    // The 1 % case as a percentage, with the harmonics counted.
    Tons({{7, A}, {21, A / 100}});
    EXPECT_NE(Texte(s, spectre::MESURES).find("(1 %, 9 harmonics)"), std::string::npos) << Texte(s, spectre::MESURES);

    // Nothing to measure: said, and every value a dash.
    Clear1D(Trace(), nbTab);
    MinMax(Trace());
    EXPECT_EQ(Texte(s, spectre::FONDAMENTALE), "No fundamental: every line but DC is zero");
    EXPECT_EQ(Texte(s, spectre::MESURES),
              "THD \u2014 (\u2014, 0 harmonics) · SNR \u2014 · SFDR \u2014 · Crest factor \u2014");

    // The read-outs follow an undo as the spectrum does.
    Tons({{5, A}});
    ViderHistorique();
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    UserSetCtrlVal(f, formule::FIRST, 0.0);
    UserSetCtrlVal(f, formule::LAST, nbTab - 1.0);
    UserSetCtrlVal(f, formule::ECHELLE, 0.0);
    UserSetCtrlVal(f, formule::ACTION, 1.0);   // add 10 % of the second harmonic
    UserSetCtrlVal(f, formule::EXPR, "800*sin(2*pi*10*t)");
    UserClickCtrl(f, formule::OK);
    // 800 against 8000 is a ratio of 0.1, hence -20 dB. After the undo only rounding remains
    // beside the fundamental, far below -100 dB.
    EXPECT_NEAR(Apres(Texte(s, spectre::MESURES), "THD "), -20.0, 0.1);
    Annuler();
    EXPECT_LT(Apres(Texte(s, spectre::MESURES), "THD "), -100.0);
    // The action is put back to replace because the panel's fields outlive this test.
    UserSetCtrlVal(f, formule::ACTION, 0.0);
    UserClickCtrl(s, spectre::QUITTER);
}

TEST_F(Panneaux, SpectrumMarkersGiveTheirDifferenceAndSnapToPeaks) {
    const int s = Panel[panneau::SPECTRE];
    core::Playback lecture = Document().playback();
    lecture.frequency = 1000.0;
    Document().setPlayback(lecture);
    const double A = 8000.0;
    Tons({{7, A}, {21, A / 100}, {1001, A / 1000}});
    // -1 stands for no marker. It is set before the window opens, so that markers left by another
    // test do not show up in the first text.
    SetCtrlVal(s, spectre::MARQUEUR1, -1);
    SetCtrlVal(s, spectre::MARQUEUR2, -1);
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    UserSetCtrlVal(s, spectre::UNITE, 0.0);
    UserSetCtrlVal(s, spectre::ETENDUE, 64.0);
    EXPECT_EQ(Texte(s, spectre::ECART), "Click the spectrum to place marker 1, Ctrl+click for marker 2");
    double x = 0.0;
    GetGraphMarker(s, spectre::GRAPHE, 1, &x);
    EXPECT_TRUE(std::isnan(x));

    // A click places marker 1, a Ctrl+click marker 2, each on its line.
    UserGraphPress(s, spectre::GRAPHE, 7.3, -20.0, false);
    UserGraphRelease(s, spectre::GRAPHE, 7.3, -20.0);
    UserGraphPress(s, spectre::GRAPHE, 20.8, -20.0, false, VAL_CTRL_KEY);
    UserGraphRelease(s, spectre::GRAPHE, 20.8, -20.0);
    int m1 = -1, m2 = -1;
    GetCtrlVal(s, spectre::MARQUEUR1, &m1);
    GetCtrlVal(s, spectre::MARQUEUR2, &m2);
    EXPECT_EQ(m1, 7);
    EXPECT_EQ(m2, 21);
    GetGraphMarker(s, spectre::GRAPHE, 2, &x);
    EXPECT_EQ(x, 21.0);
    std::string e = Texte(s, spectre::ECART);
    EXPECT_EQ(e.rfind("1: 7 kHz, -0.20 dB · 2: 21 kHz, -40.20 dB · Δf = 14 kHz, ΔdB = ", 0), 0u) << e;
    EXPECT_NEAR(Apres(e, "ΔdB = "), -40.0, 0.01);

    // In hertz the markers stay on their lines; typed numbers move them (marker 2 before marker 1: Δf < 0).
    UserSetCtrlVal(s, spectre::UNITE, 1.0);
    GetGraphMarker(s, spectre::GRAPHE, 2, &x);
    EXPECT_EQ(x, 21000.0);
    UserSetCtrlVal(s, spectre::MARQUEUR2, 3.0);
    e = Texte(s, spectre::ECART);
    EXPECT_NE(e.find("Δf = -4 kHz"), std::string::npos) << e;
    EXPECT_LT(Apres(e, "ΔdB = "), -100.0);

    // Over the whole spectrum a click lands on the strongest line near it: the spur, not the floor.
    UserSetCtrlVal(s, spectre::UNITE, 0.0);
    UserSetCtrlVal(s, spectre::ETENDUE, 8192.0);
    // The click is nine lines away from the tone at 1001. Going to the nearest line, as in the
    // narrow view, would give 1010 and its empty floor; with the whole spectrum in view the search
    // reaches further.
    UserGraphPress(s, spectre::GRAPHE, 1010.0, -100.0, false, VAL_CTRL_KEY);
    UserGraphRelease(s, spectre::GRAPHE, 1010.0, -100.0);
    GetCtrlVal(s, spectre::MARQUEUR2, &m2);
    EXPECT_EQ(m2, 1001);
    EXPECT_NEAR(Apres(Texte(s, spectre::ECART), "ΔdB = "), -60.0, 0.01);

    // Taken off: the strip gives the other one and asks again.
    UserSetCtrlVal(s, spectre::MARQUEUR1, -1.0);
    GetGraphMarker(s, spectre::GRAPHE, 1, &x);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_EQ(Texte(s, spectre::ECART),
              "2: 1.001 MHz, -60.20 dB · Click the spectrum to place marker 1, Ctrl+click for marker 2");
    // The narrow range is restored for the tests that open this window later.
    UserSetCtrlVal(s, spectre::ETENDUE, 64.0);
    UserClickCtrl(s, spectre::QUITTER);
}

TEST_F(Panneaux, SpectrumAsStemsIsRemembered) {
    const int s = Panel[panneau::SPECTRE];
    Tons({{5, 8191.0}});
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    UserSetCtrlVal(s, spectre::UNITE, 0.0);
    UserSetCtrlVal(s, spectre::AFFICHAGE, 1.0);
    auto* g = static_cast<QCustomPlot*>(GetCtrlWidget(s, spectre::GRAPHE));
    ASSERT_EQ(g->graphCount(), 1);
    // Three points a line: from the floor (below the axis) up to its level and back.
    auto d = g->graph(0)->data();
    ASSERT_EQ(d->size(), 3 * NB_RAIES);
    const auto at = [&](int i) { return *(d->constBegin() + i); };
    EXPECT_EQ(at(15).key, 5.0);
    EXPECT_EQ(at(15).value, SPECTRE_PLANCHER);
    EXPECT_EQ(at(16).key, 5.0);
    EXPECT_NEAR(at(16).value, 0.0, 0.01);
    EXPECT_EQ(at(17).value, SPECTRE_PLANCHER);
    double bas = 0.0, haut = 0.0;
    GetAxisScalingMode(s, spectre::GRAPHE, VAL_LEFT_YAXIS, nullptr, &bas, &haut);
    // The floor must lie below the visible axis, so that the stems run out of the bottom of the
    // graph and their return paths along the floor stay out of sight.
    EXPECT_LT(SPECTRE_PLANCHER, bas);
    EXPECT_LT(at(19).value, -150.0);   // line 6: nothing

    // Kept for the next opening.
    UserClickCtrl(s, spectre::QUITTER);
    // Set to the other value while the window is closed, so that the 1 read after reopening must
    // have been remembered.
    SetCtrlVal(s, spectre::AFFICHAGE, 0);
    UserSelectMenuItem(menu, barre::ITEM_SPECTRE);
    int affichage = 0;
    GetCtrlVal(s, spectre::AFFICHAGE, &affichage);
    EXPECT_EQ(affichage, 1);
    // The graph is asked for again through the widget instead of reusing `d`, which was taken
    // before the window was closed and drawn anew.
    EXPECT_EQ(g->graph(0)->data()->size(), 3 * NB_RAIES);
    UserSetCtrlVal(s, spectre::AFFICHAGE, 0.0);
    EXPECT_EQ(g->graph(0)->data()->size(), NB_RAIES);
    UserClickCtrl(s, spectre::QUITTER);
}

// ---------------------------------------------------------------- formula and models in volts

// Playback settings for a test, put back after it.
class EnVolts : public Panneaux {
protected:
    void SetUp() override {
        Panneaux::SetUp();
        avant = Document().playback();
        // The fields are frequency, peak-to-peak amplitude and offset. A level of v volts is
        // stored as (v - 0.5) * 8191 codes; a difference of v volts as v * 8191.
        Document().setPlayback({1000.0, 2.0, 0.5});   // 2 V peak to peak around 0.5 V: 1 V is 8191 codes
        Ed().ChoisitUnites(true);                     // the panels' units follow the view's when they open
    }
    void TearDown() override {
        Ed().ChoisitUnites(false);
        Document().setPlayback(avant);
    }
    core::Playback avant;
    const int m = Panel[panneau::MATH];
};

TEST_F(EnVolts, FormulaResultInVoltsIsStoredAsItsCodes) {
    // Replace stores a level: 1 V gives (1 - 0.5) * 8191 = 4095.5, kept unrounded. Add and
    // subtract use a difference: 0.25 V is 2047.75 codes whatever the offset. Replacing with 2.5 V
    // gives 2 * 8191 = 16382, clipped to 8191.
    struct Cas {
        int action;   // 0 replace, 1 add, 2 subtract, 3 multiply (a factor: no unit)
        const char* expr;
        double avant, attendu;   // codes at every point of the span, before and after
        bool ecrete;
    } const cas[] = {
        {0, "1.5", 0, 8191, false},   // the top of the range
        {0, "0.5", 1000, 0, false},   // the offset
        {0, "-0.5", 0, -8191, false},
        {0, "1", 0, 4095.5, false},
        {1, "0.25", 1000, 1000 + 2047.75, false},   // a change of level: the offset not counted
        {2, "0.25", 1000, 1000 - 2047.75, false},
        {3, "2", 1000, 2000, false},
        {0, "2.5", 0, 8191, true},   // 16382 codes: clipped, and said so
    };
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    UserSetCtrlVal(f, formule::FIRST, 100.0);
    UserSetCtrlVal(f, formule::LAST, 199.0);
    UserSetCtrlVal(f, formule::ECHELLE, 0.0);
    UserSetCtrlVal(f, formule::UNITE, 1.0);
    // Closing without OK leaves the span and scale in the fields, so the loop below has to set
    // only the action and the formula.
    UserClickCtrl(f, formule::QUITTER);
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.expr) + ", action " + std::to_string(c.action));
        for (int i = 0; i < nbTab; ++i) Trace()[i] = c.avant;
        MinMax(Trace());
        UserSelectMenuItem(menu, barre::ITEM_FORMULE);
        UserSetCtrlVal(f, formule::ACTION, double(c.action));
        UserSetCtrlVal(f, formule::EXPR, c.expr);
        // A factor has no unit, so the ring is dimmed for multiplication and available for the
        // three other actions.
        EXPECT_EQ(Grise(f, formule::UNITE), c.action == 3 ? 1 : 0);
        EXPECT_EQ(Texte(f, formule::ETAT).find("points clipped") != std::string::npos, c.ecrete)
            << Texte(f, formule::ETAT);
        UserClickCtrl(f, formule::OK);
        // Points 99 and 200 are the neighbours of the span: they must keep their value, while both
        // ends, 100 and 199, are written.
        EXPECT_EQ(Trace()[99], c.avant);
        EXPECT_EQ(Trace()[100], c.attendu);
        EXPECT_EQ(Trace()[199], c.attendu);
        EXPECT_EQ(Trace()[200], c.avant);
    }
    // The preview's values in volts; a one-period sine from ts and f.
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    UserSetCtrlVal(f, formule::ACTION, 0.0);
    UserSetCtrlVal(f, formule::FIRST, 0.0);
    UserSetCtrlVal(f, formule::LAST, nbTab - 1.0);
    UserSetCtrlVal(f, formule::EXPR, "0.5 + sin(2*pi*f*ts)");
    // The sine swings by 1 V around 0.5 V. Over the whole trace f*ts equals t, so this is one
    // period whose codes are 8191 times the sine once the offset is taken off.
    EXPECT_EQ(Texte(f, formule::ETAT), "Values from -500 mV to 1.5 V");
    UserClickCtrl(f, formule::OK);
    for (int i : {0, nbTab / 4, nbTab / 2 + 100, 3 * nbTab / 4})
        EXPECT_NEAR(Trace()[i], 8191 * std::sin(2 * std::acos(-1.0) * i / nbTab), 1e-6) << i;

    // No playback amplitude: volts have no codes.
    Document().setPlayback({1000.0, 0.0, 0.5});
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    EXPECT_EQ(Texte(f, formule::ETAT), "The playback amplitude is 0: volts cannot be turned into codes");
    EXPECT_EQ(Grise(f, formule::OK), 1);
    UserSetCtrlVal(f, formule::UNITE, 0.0);
    EXPECT_EQ(Grise(f, formule::OK), 0);
    UserClickCtrl(f, formule::QUITTER);
}

// The formula's and the models' unit rings take the view's units each time their panel opens; a choice made in
// an open panel stays while it is open. The models' fields are converted with their ring: the model stays.
TEST_F(EnVolts, UnitRingsFollowTheViewEachTimeAPanelOpens) {
    const struct {
        int panel, item, ring;
    } panneaux[] = {{f, barre::ITEM_FORMULE, formule::UNITE}, {m, barre::ITEM_MATH, math::UNITE}};
    const auto anneau = [](int panel, int ring) {
        int u = -1;
        GetCtrlVal(panel, ring, &u);
        return u;
    };
    for (const auto& c : panneaux) {
        SCOPED_TRACE(c.item);
        // Each pass ends with the user choosing the opposite unit. In the repeated passes a ring
        // that merely kept its last value would be wrong at the next opening, so both directions
        // prove that it is read from the view.
        for (bool volts : {false, false, true, true}) {   // each open after the opposite choice
            Ed().ChoisitUnites(volts);
            UserSelectMenuItem(menu, c.item);
            EXPECT_EQ(anneau(c.panel, c.ring), volts ? 1 : 0);
            // Changed by the user, with a preview after it: kept while the panel stays open.
            UserSetCtrlVal(c.panel, c.ring, volts ? 0.0 : 1.0);
            // Changing the first point redraws the preview. That refresh must not fetch the view's
            // units again and so undo the user's choice.
            UserSetCtrlVal(c.panel, c.ring == formule::UNITE ? formule::FIRST : math::FIRST, 10.0);
            EXPECT_EQ(anneau(c.panel, c.ring), volts ? 0 : 1);
            UserClickCtrl(c.panel, c.ring == formule::UNITE ? formule::QUITTER : math::QUITTER);
        }
    }
    // The models' amplitude and offset, given in codes, are shown in volts when the panel opens on a volts view.
    Ed().ChoisitUnites(false);
    UserSelectMenuItem(menu, barre::ITEM_MATH);
    UserSetCtrlVal(m, math::ACTION, 0.0);
    UserSetCtrlVal(m, math::AMP, 4000.0);
    UserSetCtrlVal(m, math::OFFSET, 100.0);
    UserClickCtrl(m, math::QUITTER);
    Ed().ChoisitUnites(true);
    UserSelectMenuItem(menu, barre::ITEM_MATH);
    double amp = 0.0, offset = 0.0;
    GetCtrlVal(m, math::AMP, &amp);
    GetCtrlVal(m, math::OFFSET, &offset);
    // The amplitude is a difference and converts by the factor alone. The offset is a level, so
    // the playback offset of 0.5 V is added: 100 codes become 0.5 + 100/8191 V.
    EXPECT_NEAR(amp, 4000.0 / 8191, 1e-12);
    EXPECT_NEAR(offset, 0.5 + 100.0 / 8191, 1e-12);
    UserClickCtrl(m, math::QUITTER);
}

TEST_F(EnVolts, FormulaTooltipNamesTheVariablesAndThePlaybackSettings) {
    UserSelectMenuItem(menu, barre::ITEM_FORMULE);
    char bulle[1024] = "";
    GetCtrlAttribute(f, formule::EXPR, ATTR_TOOLTIP_TEXT, bulle);
    const std::string b = bulle;
    // Each phrase is searched for separately, so their order and the text between them are free.
    // The last two reflect the 1000 Hz, 2 V and 0.5 V set by the fixture.
    for (const char* attendu :
         {"t: 0 to 1 across the span", "n: point number", "ts: seconds from the span's first point",
          "f: playback frequency (1 kHz)", "amplitude 2 Vpp, offset 500 mV"})
        EXPECT_NE(b.find(attendu), std::string::npos) << attendu << " in " << b;
    UserClickCtrl(f, formule::QUITTER);
}

TEST_F(EnVolts, ModelAmplitudeAndOffsetInVolts) {
    // With action 0 the sum of amplitude and offset is a level: 0.25 + 1.0 V gives (1.25 - 0.5) *
    // 8191 codes. With action 1 the sum is a change of level, so 0.25 + 0.1 V adds 0.35 * 8191 to
    // the 1000 present. The last row would reach 1.5 * 8191 and is clipped.
    struct Cas {
        int forme, action;    // 8: a level at the amplitude
        double amp, offset;   // volts
        double avant, attendu;
        bool ecrete;
    } const cas[] = {
        {8, 0, 0.5, 0.0, 0, 0, false},   // 0.5 V out: the playback offset, code 0
        {8, 0, 0.25, 1.0, 0, 0.25 * 8191 + 0.5 * 8191, false},
        {8, 1, 0.25, 0.0, 1000, 1000 + 0.25 * 8191, false},   // added: changes of level
        {8, 1, 0.25, 0.1, 1000, 1000 + 0.35 * 8191, false},
        {8, 3, 2, 0, 1000, 2000, false},   // a product: the factor as typed
        {8, 0, 1.0, 1.0, 0, 8191, true},
    };
    UserSelectMenuItem(menu, barre::ITEM_MATH);
    UserSetCtrlVal(m, math::UNITE, 0.0);
    UserSetCtrlVal(m, math::FIRST, 100.0);
    UserSetCtrlVal(m, math::LAST, 199.0);
    UserSetCtrlVal(m, math::NBPER, 1.0);
    UserSetCtrlVal(m, math::ECHELLE, 0.0);
    UserSetCtrlVal(m, math::UNITE, 1.0);
    UserClickCtrl(m, math::QUITTER);
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.amp) + " V, " + std::to_string(c.offset) + " V, action " +
                     std::to_string(c.action));
        for (int i = 0; i < nbTab; ++i) Trace()[i] = c.avant;
        MinMax(Trace());
        UserSelectMenuItem(menu, barre::ITEM_MATH);
        UserSetCtrlVal(m, math::FORME, double(c.forme));
        UserSetCtrlVal(m, math::ACTION, double(c.action));
        UserSetCtrlVal(m, math::AMP, c.amp);
        UserSetCtrlVal(m, math::OFFSET, c.offset);
        EXPECT_EQ(Grise(m, math::UNITE), c.action == 3 ? 1 : 0);
        EXPECT_EQ(Texte(m, math::ETAT) == "Values beyond -8192..8191 are clipped", c.ecrete) << Texte(m, math::ETAT);
        UserClickCtrl(m, math::OK);
        EXPECT_EQ(Trace()[99], c.avant);
        // A small tolerance, unlike the exact comparison for the neighbours: these values went
        // through a conversion from volts, while points 99 and 200 were not touched.
        EXPECT_NEAR(Trace()[100], c.attendu, 1e-9);
        EXPECT_NEAR(Trace()[199], c.attendu, 1e-9);
        EXPECT_EQ(Trace()[200], c.avant);
    }
    // Switching units converts the fields: the model stays the same.
    UserSelectMenuItem(menu, barre::ITEM_MATH);
    UserSetCtrlVal(m, math::ACTION, 0.0);
    UserSetCtrlVal(m, math::UNITE, 0.0);
    UserSetCtrlVal(m, math::AMP, 4000.0);
    UserSetCtrlVal(m, math::OFFSET, 100.0);
    UserSetCtrlVal(m, math::UNITE, 1.0);
    double amp = 0.0, offset = 0.0;
    GetCtrlVal(m, math::AMP, &amp);
    GetCtrlVal(m, math::OFFSET, &offset);
    EXPECT_NEAR(amp, 4000.0 / 8191, 1e-12);
    EXPECT_NEAR(offset, 0.5 + 100.0 / 8191, 1e-12);
    UserSetCtrlVal(m, math::UNITE, 0.0);
    GetCtrlVal(m, math::AMP, &amp);
    GetCtrlVal(m, math::OFFSET, &offset);
    // Exact equality: switching to volts and back must return the numbers as typed, with no
    // rounding residue building up in the fields.
    EXPECT_EQ(amp, 4000.0);
    EXPECT_EQ(offset, 100.0);
    UserClickCtrl(m, math::QUITTER);
}

}   // namespace
