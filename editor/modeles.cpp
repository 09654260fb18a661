// Mathematical models: 21 shapes over a span, combined with the waveform and previewed; their
// amplitude and offset in codes or in volts at the document's playback settings.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/edition_int.h"
#include "editor/historique.h"
#include "editor/unites.h"
#include "langue/catalogue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"

namespace {

double Limite(double v) {
    if (v != v) return 0.0;
    return std::clamp(v, VAL_MIN, VAL_MAX);
}

// Point numbers 0..nbTab-1, the x values of the preview plot.
const double* Abscisses() {
    static const std::vector<double> x = [] {
        std::vector<double> v(NB_POINTS);
        for (int i = 0; i < NB_POINTS; ++i) v[i] = i;
        return v;
    }();
    return x.data();
}

// First period of shape `forme` into f[0 .. P-1]; shapes 19 and 20 fill the whole span of N points.
void PremierePeriode(double* f, int forme, int P, int N, double A) {
    const int h = P / 2, q = P / 4, t = (3 * P) / 4;
    switch (forme) {
    case 0: SinePattern(P, A, 0.0, 1.0, f); break;
    case 1:
        Ramp(h, -A, A, f);
        Ramp(h, A, -A, f + h);
        if (P % 2) f[P - 1] = -A;
        break;
    case 2:
        Pulse(h, A, 0, h, f);
        Pulse(h, -A, 0, h, f + h);
        if (P % 2) f[P - 1] = -A;
        break;
    case 3: Pulse(P, A, 0, h, f); break;
    case 4: Pulse(P, -A, 0, h, f); break;
    case 5: Ramp(P, -A, A, f); break;
    case 6: Ramp(P, A, -A, f); break;
    case 7: Set1D(f, P, 0.0); break;
    case 8: Set1D(f, P, A); break;
    case 9: Set1D(f, P, -A); break;
    case 10:
        Pulse(q, A, 0, q, f);
        Pulse(q, 0.0, 0, q, f + q);
        Pulse(q, -A, 0, q, f + h);
        Pulse(q, 0.0, 0, q, f + t);
        break;
    case 11: Sinc(P, A, 0.0025 * h, 0.0025, f); break;
    case 12: Sinc(P, A, 0.0, 0.0025, f); break;
    case 13:
        SinePattern(P, A, 0.0, 1.0, f);
        Abs1D(f, P, f);
        break;
    case 14:
        SinePattern(P, A, 0.0, 1.0, f);
        Set1D(f + h, h, 0.0);
        break;
    case 15:
        SinePattern(h, A, 0.0, 1.0, f);
        Copy1D(f + q, q, f + h);
        Copy1D(f + q, q, f + t);
        Copy1D(f, q, f + q);
        break;
    case 16: WhiteNoise(P, A, -1, f); break;
    case 17:
    case 18: {
        if (A <= 0.0) break;   // no logarithm: flat model
        const double signe = forme == 17 ? 1.0 : -1.0;
        const double pas = (std::log(A) - 4.7) / P;
        double x = 4.7;
        for (int i = 0; i < P; ++i, x += pas) f[i] = signe * std::exp(x);
        break;
    }
    case 19:
    case 20: {
        if (A <= 0.0) break;
        const double signe = forme == 20 ? 1.0 : -1.0;
        const double pas = (std::log(A) - 4.7) / N;
        double x = std::log(A);
        for (int i = 0; i < N; ++i, x -= pas) f[i] = signe * std::exp(x);
        break;
    }
    default: break;
    }
}

}   // namespace

int Editeur::FonctionMath(int forme, int first, int last, double amplitude, double offset, int periods) {
    ecretesMath = 0;
    if (last < first) return -1;
    first = std::clamp(first, 0, nbTab - 1);
    last = std::clamp(last, first, nbTab - 1);
    const int N = last - first + 1;
    periods = std::clamp(periods, 1, N);
    const int P = N / periods;
    double* f = fctMath;

    Clear1D(f, nbTab);
    PremierePeriode(f, forme, P, N, amplitude);
    for (int i = 0; i < P; ++i) {
        const double v = f[i] + offset;
        f[i] = Limite(v);
        ecretesMath += f[i] != v;
    }
    for (int k = 1; k < periods; ++k) Copy1D(f, P, f + k * P);

    const int R = N - periods * P;
    if (R == 0) return 0;
    // Periods 1..R each get, after their first point, the mean of their first two points;
    // everything after an insertion moves up one place and the buffer's last points drop off.
    std::vector<double> milieu(static_cast<size_t>(R) + 1);
    for (int i = 1; i <= R; ++i) milieu[i] = (f[i * P] + f[i * P + 1]) / 2.0;
    std::vector<double> g(f, f + nbTab);
    int src = 0, prochain = 1;
    for (int o = 0; o < nbTab; ++o) {
        if (prochain <= R && o == prochain * P + prochain)
            f[o] = milieu[prochain++];
        else
            f[o] = g[src++];
    }
    return 0;
}

int Editeur::CombineModele(int action, int first, int last, int echelle) {
    Clear1D(tabTemp, nbTab);
    if (last >= first) Copy1D(fctMath, last - first + 1, tabTemp + first);
    switch (action) {
    case 1: Add1D(trace(), tabTemp, nbTab, tabTemp); break;
    case 2: Sub1D(trace(), tabTemp, nbTab, tabTemp); break;
    case 3: Mul1D(trace(), tabTemp, nbTab, tabTemp); break;
    default: break;
    }
    int limites = 0;
    auto limite = [&](int i, double v) {
        tabTemp[i] = Limite(v);
        if (tabTemp[i] != v && i >= first && i <= last) ++limites;
    };
    if (echelle == 0) {
        for (int i = 0; i < nbTab; ++i) limite(i, tabTemp[i]);
        return limites;
    }
    double M = 0.0, m = 0.0;
    int iM = 0, im = 0;
    MaxMin1D(tabTemp, nbTab, &M, &iM, &m, &im);
    const double diviseur = std::fabs(m) > std::fabs(M) ? std::fabs(m) : std::fabs(M);
    // An all-zero copy stays zero; a non-finite one is limited instead of scaled.
    if (diviseur == 0.0 || !std::isfinite(diviseur)) {
        for (int i = 0; i < nbTab; ++i) limite(i, tabTemp[i]);
        return limites;
    }
    for (int i = 0; i < nbTab; ++i) tabTemp[i] = Limite(tabTemp[i] * VAL_MAX / diviseur);
    return 0;
}

namespace {

struct Reglages {
    int action, forme, first, last, periods, echelle;
    double amp, offset;   // as typed: codes, or volts when `volts`
    bool volts;           // never for a product, whose factor has no unit
};

Reglages LitReglages() {
    const int p = Panel[panneau::MATH];
    Reglages r{};
    GetCtrlVal(p, math::ACTION, &r.action);
    GetCtrlVal(p, math::FORME, &r.forme);
    GetCtrlVal(p, math::FIRST, &r.first);
    GetCtrlVal(p, math::LAST, &r.last);
    GetCtrlVal(p, math::AMP, &r.amp);
    GetCtrlVal(p, math::OFFSET, &r.offset);
    GetCtrlVal(p, math::NBPER, &r.periods);
    GetCtrlVal(p, math::ECHELLE, &r.echelle);
    int unite = 0;
    GetCtrlVal(p, math::UNITE, &unite);
    r.volts = unite == 1 && r.action != 3;
    // Whatever ranges the layout gives, the span stays inside the buffers.
    r.first = std::clamp(r.first, 0, nbTab - 1);
    r.last = std::clamp(r.last, 0, nbTab - 1);
    return r;
}

constexpr int COULEUR_REFUS = 0xFFC8C8;

// The amplitude (a change of level) and the offset (a level when the model replaces the curve, a
// change when it is added or subtracted) in codes.
void EnCodes(const Reglages& r, const core::Playback& l, double* amp, double* offset) {
    *amp = r.volts ? CodesDeVolts(l, r.amp, false) : r.amp;
    *offset = r.volts ? CodesDeVolts(l, r.offset, r.action == 0) : r.offset;
}

// The amplitude and offset fields switched to `volts` (or codes), their values converted so that the
// model stays the same: codes whole, volts to a tenth of a millivolt shown.
void ChangeUnite(bool volts, const core::Playback& l) {
    const int p = Panel[panneau::MATH];
    double amp = 0.0, offset = 0.0;
    int action = 0;
    GetCtrlVal(p, math::AMP, &amp);
    GetCtrlVal(p, math::OFFSET, &offset);
    GetCtrlVal(p, math::ACTION, &action);
    const double parVolt = CodesDeVolts(l, 1.0, false);
    const double origine = action == 0 ? l.offset : 0.0;
    if (volts) {
        amp /= parVolt;
        offset = origine + offset / parVolt;
    } else {
        amp = std::round(CodesDeVolts(l, amp, false));
        offset = std::round(CodesDeVolts(l, offset, action == 0));
    }
    const double bas = volts ? -100.0 : VAL_MIN, haut = volts ? 100.0 : VAL_MAX;
    for (int c : {math::AMP, math::OFFSET}) {
        SetCtrlAttribute(p, c, ATTR_PRECISION, volts ? 4 : 0);
        SetCtrlAttribute(p, c, ATTR_INCR_VALUE, volts ? 0.01 : 10.0);
        SetCtrlAttribute(p, c, ATTR_MIN_VALUE, bas);
        SetCtrlAttribute(p, c, ATTR_MAX_VALUE, haut);
    }
    SetCtrlVal(p, math::AMP, amp);
    SetCtrlVal(p, math::OFFSET, offset);
}

// First after Last: both fields marked with the reason, the preview gone, OK dimmed; false then.
bool Intervalle(const Reglages& r, int& plotmath) {
    const int p = Panel[panneau::MATH];
    const bool refuse = r.last < r.first;
    for (int c : {math::FIRST, math::LAST}) {
        SetCtrlAttribute(p, c, ATTR_TEXT_BGCOLOR, refuse ? COULEUR_REFUS : VAL_DEFAULT_COLOR);
        SetCtrlAttribute(p, c, ATTR_TOOLTIP_TEXT, refuse ? math_erreur[langue] : "");
    }
    SetCtrlAttribute(p, math::OK, ATTR_DIMMED, refuse ? 1 : 0);
    SetCtrlVal(p, math::ETAT, refuse ? math_erreur[langue] : "");
    SetCtrlAttribute(p, math::ETAT, ATTR_TEXT_COLOR, VAL_RED);
    if (refuse && plotmath > 0) {
        DeleteGraphPlot(Panel[panneau::PRINC], princ::GRAPHE, plotmath, VAL_IMMEDIATE_DRAW);
        plotmath = 0;
    }
    return !refuse;
}

}   // namespace

// Previews the model; false, nothing previewed, when the span is refused or volts cannot be turned
// into codes. Values beyond the codes are clipped, and the panel says so.
bool Editeur::ApercuMath() {
    Reglages r = LitReglages();
    if (!Intervalle(r, plotmath)) return false;
    const int pm = Panel[panneau::MATH];
    SetCtrlAttribute(pm, math::UNITE, ATTR_DIMMED, r.action == 3 ? 1 : 0);
    const core::Playback& lecture = doc_.playback();
    if (r.volts && lecture.amplitude == 0.0) {
        SetCtrlVal(pm, math::ETAT, volts_sans_amplitude[langue]);
        SetCtrlAttribute(pm, math::OK, ATTR_DIMMED, 1);
        if (plotmath > 0) DeleteGraphPlot(Panel[panneau::PRINC], princ::GRAPHE, plotmath, VAL_IMMEDIATE_DRAW);
        plotmath = 0;
        return false;
    }
    double amp = 0.0, offset = 0.0;
    EnCodes(r, lecture, &amp, &offset);
    // More periods than points: the panel shows the largest count the span allows.
    if (r.last >= r.first && r.periods > r.last - r.first + 1) {
        r.periods = r.last - r.first + 1;
        SetCtrlVal(Panel[panneau::MATH], math::NBPER, r.periods);
    }
    FonctionMath(r.forme, r.first, r.last, amp, offset, r.periods);
    const int limites = CombineModele(r.action, r.first, r.last, r.echelle);
    if (ecretesMath > 0 || limites > 0) SetCtrlVal(pm, math::ETAT, math_ecretes[langue]);

    const int p = Panel[panneau::PRINC];
    // The new plot redraws the graph at once; a redraw for the deletion alone would be wasted.
    if (plotmath > 0) DeleteGraphPlot(p, princ::GRAPHE, plotmath, VAL_DELAYED_DRAW);
    plotmath = PlotXY(p, princ::GRAPHE, Abscisses() + r.first, tabTemp + r.first, r.last - r.first + 1, VAL_DOUBLE,
                      VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_MAGENTA);
    return true;
}

// Beside the main window when the screen has room, else under its graph: the preview stays in sight.
void PlaceACote(int m) {
    const int pr = Panel[panneau::PRINC];
    int x = 0, y = 0, w = 0, h = 0, mw = 0, mh = 0, gTop = 0, gH = 0, sTop = 0, sLeft = 0, sH = 0, sW = 0;
    GetPanelAttribute(pr, ATTR_LEFT, &x);
    GetPanelAttribute(pr, ATTR_TOP, &y);
    GetPanelAttribute(pr, ATTR_WIDTH, &w);
    GetPanelAttribute(pr, ATTR_HEIGHT, &h);
    GetPanelAttribute(m, ATTR_WIDTH, &mw);
    GetPanelAttribute(m, ATTR_HEIGHT, &mh);
    GetCtrlAttribute(pr, princ::GRAPHE, ATTR_TOP, &gTop);
    GetCtrlAttribute(pr, princ::GRAPHE, ATTR_HEIGHT, &gH);
    if (GetScreenArea(pr, &sTop, &sLeft, &sH, &sW) < 0) return;
    constexpr int CADRE = 10, TITRE = 56;   // window borders; title and menu bars above the content
    if (x + w + CADRE + mw <= sLeft + sW)
        SetPanelPos(m, y, x + w + CADRE);
    else if (x - CADRE - mw >= sLeft)
        SetPanelPos(m, y, x - CADRE - mw);
    else   // the engine keeps it on the screen, over the strip under the graph at worst
        SetPanelPos(m, std::min(y + TITRE + gTop + gH, sTop + sH - mh - TITRE), std::max(sLeft, x + w - mw));
}

void Editeur::OuvreMath() {
    TradMath();
    // The unit of the amplitude and offset: the view's, each time the panel opens.
    const int p = Panel[panneau::MATH];
    int unite = 0;
    GetCtrlVal(p, math::UNITE, &unite);
    if ((unite == 1) != VueEnVolts()) {
        SetCtrlVal(p, math::UNITE, VueEnVolts() ? 1 : 0);
        if (doc_.playback().amplitude != 0.0) ChangeUnite(VueEnVolts(), doc_.playback());
    }
    Clear1D(tabTemp, nbTab);
    ApercuMath();
    PlaceACote(Panel[panneau::MATH]);
    InstallPopup(Panel[panneau::MATH]);
}

void Editeur::Math(int panel, int control, int event) {
    if (event == EVENT_VAL_CHANGED && control == math::UNITE) {
        int unite = 0;
        GetCtrlVal(panel, math::UNITE, &unite);
        if (doc_.playback().amplitude != 0.0) ChangeUnite(unite == 1, doc_.playback());
        ApercuMath();
    } else if (event == EVENT_VAL_CHANGED && control >= math::FORME && control <= math::ECHELLE) {
        ApercuMath();
    } else if (event == EVENT_COMMIT && control == math::OK) {
        const Reglages r = LitReglages();
        if (!Intervalle(r, plotmath) || (r.volts && doc_.playback().amplitude == 0.0)) return;
        doc_.beginEdit(etape_math);
        if (r.last >= r.first) Copy1D(tabTemp + r.first, r.last - r.first + 1, trace() + r.first);
        doc_.endEdit();
        MinMax(trace());
        HidePanel(panel);
    } else if (event == EVENT_COMMIT && control == math::QUITTER) {
        MinMax(trace());
        HidePanel(panel);
    }
}

int TraitMath(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (Editeur* e = EditeurDe(callbackData)) e->Math(panel, control, event);
    return 0;
}
