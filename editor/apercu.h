// The overview strip under the main graph: the whole waveform (its smallest and largest code per column)
// with the span the main graph shows shaded. Dragging the span pans the graph; a click centres it there.
// Only the view moves: nothing is edited.
#pragma once

namespace apercu {

// An x range of the main graph, in point numbers.
struct Vue {
    double debut = 0.0, fin = 0.0;
    bool operator==(const Vue&) const = default;
};

constexpr int kColonnes = 1024;   // columns of the outline drawn
constexpr int kLargeurMin = 4;    // pixels: the shaded span is never narrower, so that it can be seen and taken

// A strip `largeur` pixels wide shows points 0 .. kPoints - 1: a point's pixel, and a pixel's point.
double PixelDePoint(double point, int largeur);
double PointDePixel(double pixel, int largeur);

// The span shaded for view `v`: the view, widened about its middle to at least kLargeurMin pixels, inside the
// strip.
Vue Bande(Vue v, int largeur);

// The view moved by `decalage` points, its width kept, stopped at either end of the points.
Vue Deplace(Vue v, double decalage);
// The view with its middle on `point`, its width kept, stopped at either end.
Vue Centre(Vue v, double point);

}   // namespace apercu
