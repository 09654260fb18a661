// The overview strip: the outline of the whole waveform and the main graph's view, panned from there.
#include "editor/apercu.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/vignette.h"
#include "core/waveform.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/edition_int.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

namespace apercu {

namespace {
constexpr double kDernier = core::kPoints - 1;
}   // namespace

double PixelDePoint(double point, int largeur) { return point * largeur / kDernier; }

// A strip without width gives point 0 instead of dividing by zero.
double PointDePixel(double pixel, int largeur) { return largeur > 0 ? pixel * kDernier / largeur : 0.0; }

// The minimum is turned into points: on a strip 1000 pixels wide, 4 pixels are 0.4 % of the range.
// Below 4 pixels of width it would exceed the whole range, hence the std::min. The wider span
// starts at 0 and Centre moves it onto the view's middle.
Vue Bande(Vue v, int largeur) {
    const double min = PointDePixel(kLargeurMin, largeur);
    if (v.fin - v.debut >= min) return v;
    return Centre({0.0, std::min(min, kDernier)}, (v.debut + v.fin) / 2);
}

// Capping the width keeps the clamp's upper bound from falling below 0. Example: 100..300 moved by
// -150 would start at -50, so it becomes 0..200, still 200 wide.
Vue Deplace(Vue v, double decalage) {
    const double largeur = std::min(v.fin - v.debut, kDernier);
    const double debut = std::clamp(v.debut + decalage, 0.0, kDernier - largeur);
    return {debut, debut + largeur};
}

Vue Centre(Vue v, double point) { return Deplace(v, point - (v.debut + v.fin) / 2); }

}   // namespace apercu

namespace {

constexpr int COULEUR_VUE = 0xC8DCFF;   // the span in view

apercu::Vue VuePrincipale() {
    apercu::Vue v;
    GetAxisScalingMode(Panel[panneau::PRINC], princ::GRAPHE, VAL_XAXIS, nullptr, &v.debut, &v.fin);
    return v;
}

int LargeurApercu() {
    int w = 0;
    GetCtrlAttribute(Panel[panneau::PRINC], princ::APERCU, ATTR_WIDTH, &w);
    return w;
}

void Montre(apercu::Vue v) { SetGraphView(Panel[panneau::PRINC], princ::GRAPHE, v.debut, v.fin); }

}   // namespace

void Editeur::DessineApercu(const double* buffer) {
    const int p = Panel[panneau::PRINC];
    constexpr int n = apercu::kColonnes, parColonne = core::kPoints / n;
    std::array<int16_t, n> bas, haut;
    std::array<double, 2 * n> x, y;
    core::Contour(buffer, n, bas.data(), haut.data());
    // One line down and up each column in turn: the band between the smallest and largest codes.
    for (int c = 0; c < n; ++c) {
        // Both ends share the middle of the column: if a column held 16 points, column 1 would
        // stand at 23.5.
        x[2 * c] = x[2 * c + 1] = c * parColonne + (parColonne - 1) / 2.0;
        // Even columns go from low to high, odd ones from high to low. The joining line thus runs
        // from high to high or low to low and does not cross the band diagonally.
        y[2 * c + (c & 1)] = bas[c];
        y[2 * c + 1 - (c & 1)] = haut[c];
    }
    // Drawing is delayed so that the strip is not shown empty before PlotXY.
    DeleteGraphPlot(p, princ::APERCU, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    PlotXY(p, princ::APERCU, x.data(), y.data(), 2 * n, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID,
           1, VAL_RED);
}

void Editeur::MontreVue() {
    const apercu::Vue b = apercu::Bande(VuePrincipale(), LargeurApercu());
    SetGraphBand(Panel[panneau::PRINC], princ::APERCU, b.debut, b.fin, COULEUR_VUE);
}

void Editeur::Apercu(int panel, int control, int event) {
    double x = 0, y = 0;
    int touches = 0;
    GetGraphMouse(panel, control, &x, &y, &touches);
    switch (event) {
    case EVENT_LEFT_CLICK:
    case EVENT_LEFT_DOUBLE_CLICK: {
        // Pressed on the span: it follows the mouse; elsewhere the view is centred there first.
        apercu::Vue v = VuePrincipale();
        const apercu::Vue b = apercu::Bande(v, LargeurApercu());
        // Tested against the widened band, so that a very narrow view can still be taken. The flag
        // also tells the release that the view has already been centred.
        vueBouge_ = x < b.debut || x > b.fin;
        if (vueBouge_) Montre(v = apercu::Centre(v, x));
        vueDepart_ = v;
        sourisDepart_ = x;
        vueGlisse_ = true;
        break;
    }
    case EVENT_VAL_CHANGED:
        // An event without movement leaves vueBouge_ alone, so the release still counts as a
        // click.
        if (!vueGlisse_ || x == sourisDepart_) break;
        vueBouge_ = true;
        // Computed from the view at the press, not from the last one: a drag past the end and back
        // finds its earlier positions again.
        Montre(apercu::Deplace(vueDepart_, x - sourisDepart_));
        break;
    case EVENT_COMMIT:
        if (vueGlisse_ && !vueBouge_) Montre(apercu::Centre(VuePrincipale(), x));   // a click on the span
        vueGlisse_ = false;
        break;
    default: break;
    }
}

int TraitApercu(int panel, int control, int event, void* callbackData, int, int) {
    if (Editeur* e = EditeurDe(callbackData)) e->Apercu(panel, control, event);
    return 0;
}
