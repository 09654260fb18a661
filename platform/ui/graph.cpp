// The graph control over QCustomPlot: plots by handle, cursor 1, mouse events.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/engine_p.h"
#include "platform/ui/widgets_p.h"

using namespace ui;

namespace {
// Counts up across all graphs and is not set back when a plot goes, so an old handle finds nothing
// in `plots` rather than a newer plot. Handles are above 0, which leaves -1 free to mean no plot
// in `snapPlot`.
int nextPlotHandle = 1;

// Draws a layer onto any painter as QCustomPlot draws it into its own buffer. The member pointers
// reach QCPLayerable's protected drawing functions.
struct LayerAccess : QCPLayerable {
    // Children are painted in the layer's order, each between save and restore, so that the clip,
    // pen and antialiasing of one do not reach the next.
    static void paint(QCPLayer* layer, QCPPainter* p) {
        for (QCPLayerable* c : layer->children()) {
            if (!c->realVisibility()) continue;
            p->save();
            p->setClipRect((c->*&LayerAccess::clipRect)().translated(0, -1));
            (c->*&LayerAccess::applyDefaultAntialiasingHint)(p);
            (c->*&LayerAccess::draw)(p);
            p->restore();
        }
    }
};

// A line plot drawn on screen from its visible points only, at most four vertices per pixel
// column. Printing, vector output and other styles draw as QCPGraph does.
class Curve : public QCPGraph {
public:
    using QCPGraph::QCPGraph;
    // 0 turns the markers off, since a count of points is not below 0.
    int markersBelow = 0;   // see GraphWidget::markersBelow
    // Whether its points are drawn as markers at the key axis' present range: the one test.
    bool marksPoints() const {
        const QCPRange r = mKeyAxis ? mKeyAxis->range() : QCPRange();
        // More than two points are required, so a PlotLine segment gets no markers. findBegin and
        // findEnd each take in one neighbour outside the range: with keys at whole numbers and a
        // view of 10 to 20, the count is 13 (9 to 21), so markers show from `markersBelow` 14 on.
        return mDataContainer->size() > 2 &&
               mDataContainer->findEnd(r.upper) - mDataContainer->findBegin(r.lower) < markersBelow;
    }

protected:
    void draw(QCPPainter* p) override;

private:
    // clear() in columnVertices and draw leaves the capacity of these vectors in place, so a
    // repaint with a similar number of points reuses it.
    std::vector<QPointF> vertices_;   // kept between paints: no allocation per paint
    std::vector<QRect> markers_;
};

// Draws from the points in view: squares first when they are few, then the line, cut down by
// columnVertices and split at its NaN separators. Whatever the short path cannot show goes to
// QCPGraph::draw.
void Curve::draw(QCPPainter* p) {
    QCPAxis* k = mKeyAxis.data();
    QCPAxis* v = mValueAxis.data();
    // columnVertices knows one offset and one factor per axis, so both scales must be linear, and
    // it compares keys in rising pixel order, so the key axis must be horizontal and not reversed.
    // Fills, scatters and selections have no code in the short path.
    const bool plain = k && v && mLineStyle == lsLine && mScatterStyle.isNone() && mBrush.style() == Qt::NoBrush &&
                       mSelection.isEmpty() && k->orientation() == Qt::Horizontal && !k->rangeReversed() &&
                       k->scaleType() == QCPAxis::stLinear && v->scaleType() == QCPAxis::stLinear &&
                       !p->modes().testFlag(QCPPainter::pmVectorized) && !p->modes().testFlag(QCPPainter::pmNoCaching);
    if (!plain) return QCPGraph::draw(p);
    // An empty container has no first point to take the address of, and an empty range gives no
    // pixels per unit.
    if (k->range().size() <= 0 || mDataContainer->isEmpty()) return;
    // The markers take their colour from the pen as well, so an invisible pen leaves nothing to
    // draw.
    if (mPen.style() == Qt::NoPen || mPen.color().alpha() == 0) return;
    // The visible points and one more on each side.
    const auto begin = mDataContainer->findBegin(k->range().lower);
    const auto end = mDataContainer->findEnd(k->range().upper);
    // `&*begin` below needs at least one point.
    if (begin == end) return;
    // Few points in view: each one a small square, over the line through them.
    if (marksPoints()) {
        markers_.clear();
        // A point at pixel 100.7 gives a square from 98 to 102, centred on pixel 100. Values that
        // are not finite get no square, as they get no vertex in the line.
        for (auto it = begin; it != end; ++it)
            if (std::isfinite(it->value))
                markers_.emplace_back(int(k->coordToPixel(it->key)) - 2, int(v->coordToPixel(it->value)) - 2, 5, 5);
        // No outline: with one, the 5 by 5 squares would grow.
        p->setPen(Qt::NoPen);
        p->setBrush(mPen.color());
        p->drawRects(markers_.data(), int(markers_.size()));
    }
    // Two samples describe a linear axis: the pixel of 0 and the pixels per unit. If 0 lies at
    // pixel 50 and 1 at pixel 55, key 20 is at 50 + 20 * 5 = 150. The value factor is normally
    // negative, as pixel rows count downwards.
    const double kx0 = k->coordToPixel(0.0), vy0 = v->coordToPixel(0.0);
    // Columns are counted in device pixels, so a screen with a ratio of 2 gets twice as many
    // columns per logical pixel.
    const double dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    columnVertices(&*begin, int(end - begin), kx0, k->coordToPixel(1.0) - kx0, vy0, v->coordToPixel(1.0) - vy0, dpr,
                   &vertices_);
    p->setPen(mPen);
    p->setBrush(Qt::NoBrush);
    const QPointF* d = vertices_.data();
    const int n = int(vertices_.size());
    int from = 0;
    // `i` runs up to n itself so that the last run is drawn too. With vertices A B NaN C D, i = 2
    // draws two points from 0 and sets `from` to 3, then i = 5 draws two points from 3.
    for (int i = 0; i <= n; ++i) {
        if (i < n && !std::isnan(d[i].x())) continue;
        if (i > from) p->drawPolyline(d + from, i - from);
        from = i + 1;
    }
}

// The shaded runs of a graph: a full-height rectangle over each run's points, at least a pixel wide.
class Shading : public QCPLayerable {
public:
    explicit Shading(GraphWidget* g) : QCPLayerable(g), g_(g) {}
    void applyDefaultAntialiasingHint(QCPPainter* p) const override { p->setAntialiasing(false); }
    // Expects the runs in ascending order: `fin` only moves right, so a run lying left of the last
    // rectangle's edge is skipped. This keeps thousands of narrow runs from being drawn over the
    // same pixels.
    void draw(QCPPainter* p) override {
        const QRect r = g_->axisRect()->rect();
        const QCPRange xr = g_->xAxis->range();
        p->setPen(Qt::NoPen);
        p->setBrush(toQColor(g_->shadingColor));
        double fin = -1e300;   // right edge of the last rectangle drawn
        for (const auto& [first, last] : g_->shading) {
            // A run reaches half a point beyond its ends, so the run (5, 5) covers 4.5 to 5.5 and
            // a single point has a width.
            if (last + 0.5 < xr.lower || first - 0.5 > xr.upper) continue;
            // Left edges are rounded down and right edges up to whole pixels, after being cut to
            // the plot rectangle.
            const double a = std::floor(std::max(g_->xAxis->coordToPixel(first - 0.5), double(r.left())));
            const double b = std::ceil(std::min(g_->xAxis->coordToPixel(last + 0.5), double(r.right() + 1)));
            // At 0.1 pixel per point with 0 at the left edge, the run (10, 12) covers pixels 0 to
            // 2. The run (13, 13) then gives a = 1 and b = 2, but `from` becomes 2, equal to `to`,
            // and it is skipped.
            const double from = std::max(a, fin), to = std::max(b, a + 1);
            if (to <= from) continue;   // within the pixels already shaded
            p->drawRect(QRectF(from, r.top(), to - from, r.height()));
            fin = to;
        }
    }

protected:
    QRect clipRect() const override { return g_->axisRect()->rect(); }

private:
    GraphWidget* g_;
};

// Fills only the keys and leaves the values alone, so keys and values may come from arrays of
// different types.
template <class T>
void readKeys(QCPGraphData* d, const void* data, int n) {
    const T* p = static_cast<const T*>(data);
    for (int i = 0; i < n; ++i) d[i].key = double(p[i]);
}

template <class T>
void readValues(QCPGraphData* d, const void* data, int n) {
    const T* p = static_cast<const T*>(data);
    for (int i = 0; i < n; ++i) d[i].value = double(p[i]);
}

// data[0..n) of engine type `type` into the keys (values) of d.
void read(QCPGraphData* d, const void* data, int n, int type, bool keys) {
    // `type` must match the array, as the data is cast without a check. A type without a case of
    // its own is read as doubles.
    switch (type) {
    // signed char is spelled out because plain char is unsigned on some platforms, where -1 would
    // be read as 255.
    case VAL_CHAR: return keys ? readKeys<signed char>(d, data, n) : readValues<signed char>(d, data, n);
    case VAL_INTEGER: return keys ? readKeys<int>(d, data, n) : readValues<int>(d, data, n);
    case VAL_SHORT_INTEGER: return keys ? readKeys<short>(d, data, n) : readValues<short>(d, data, n);
    case VAL_FLOAT: return keys ? readKeys<float>(d, data, n) : readValues<float>(d, data, n);
    default: return keys ? readKeys<double>(d, data, n) : readValues<double>(d, data, n);
    }
}

// How many arrays of removed plots each graph keeps for addPlot to refill; beyond that the oldest
// is dropped.
constexpr size_t SPARE_ARRAYS = 4;
}   // namespace

// Cuts n points in ascending key order down to the first, lowest, highest and last of each device
// pixel column, in data order, so the line covers the same pixels as the full data. At 0.1 pixel
// per point, keys 0 to 9 with values 5 3 9 4 1 6 7 2 8 6 share column 0 and give points 0, 2, 4
// and 9. Values that are not finite leave a NaN vertex as a gap.
void columnVertices(const QCPGraphData* d, int n, double kx0, double kxs, double vy0, double vys, double dpr,
                    std::vector<QPointF>* out) {
    out->clear();
    const auto at = [&](int i) { return QPointF(kx0 + d[i].key * kxs, vy0 + d[i].value * vys); };
    // False for NaN as well as for both infinities, since a comparison with NaN fails.
    const auto finite = [](double v) { return std::abs(v) <= std::numeric_limits<double>::max(); };
    int i = 0;
    while (i < n) {
        if (!finite(d[i].value)) {
            // One separator per gap however many bad values follow each other, and none before the
            // first vertex.
            if (!out->empty() && !std::isnan(out->back().x()))
                out->emplace_back(std::numeric_limits<double>::quiet_NaN(), 0);
            ++i;
            continue;
        }
        // Point i starts a column; the column ends before the first key of the next one.
        const double c = std::floor(std::clamp((kx0 + d[i].key * kxs) * dpr, -1e15, 1e15));
        // A bound on the key spares a pixel conversion for each point. With 10 points per pixel,
        // column 0 ends before key 10. A factor that is not positive gives minus infinity, so each
        // point becomes a column of its own. The clamp to 1e15 above keeps c + 1 distinct from c
        // for points far outside the view.
        const double next = kxs > 0 ? ((c + 1) / dpr - kx0) / kxs : -std::numeric_limits<double>::infinity();
        const int first = i;
        int lo = i, hi = i;
        double vlo = d[i].value, vhi = vlo;
        for (++i; i < n && d[i].key < next; ++i) {
            const double v = d[i].value;
            // Ends the column without consuming the point; the outer loop meets it next and writes
            // the gap.
            if (!finite(v)) break;
            if (v < vlo) {
                vlo = v;
                lo = i;
            } else if (v > vhi) {
                vhi = v;
                hi = i;
            }
        }
        const int last = i - 1;
        // Put in index order so that the polyline runs forward in time through the column
        // whichever extreme came first.
        const int a = std::min(lo, hi), b = std::max(lo, hi);
        out->push_back(at(first));
        // The tests drop points already written: a flat column yields its first and last point, a
        // column with one point a single vertex.
        if (a != first && a != last) out->push_back(at(a));
        if (b != a && b != first && b != last) out->push_back(at(b));
        if (last != first) out->push_back(at(last));
    }
}

// Antialiasing is off throughout and the ranges set here are only defaults, which setupGraph
// replaces from the widget's properties. The two cursor lines belong to the plot, which deletes
// them.
GraphWidget::GraphWidget(QWidget* parent) : QCustomPlot(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);   // the plot paints every pixel itself
    setNotAntialiasedElements(QCP::aeAll);
    setNoAntialiasingOnDrag(true);
    setPlottingHint(QCP::phFastPolylines, false);   // one polyline beats thousands of single lines
    axisRect()->setupFullAxesBox(false);
    // Solid grid lines: dashed ones cost more to draw than the whole curve.
    for (QCPAxis* a : {xAxis, yAxis}) a->grid()->setPen(QPen(QColor(225, 225, 225), 0, Qt::SolidLine));
    xAxis->setRange(0, 16383);
    yAxis->setRange(-8192, 8191);
    vline = new QCPItemStraightLine(this);
    hline = new QCPItemStraightLine(this);
    vline->setSelectable(false);
    hline->setSelectable(false);
    updateCursorItems();
    // Whoever replots through QCustomPlot may have changed anything.
    connect(this, &QCustomPlot::beforeReplot, this, [this] { backgroundValid_ = false; });
}

// For changes to whatever the kept background or the axis strips hold: ranges, ticks, band,
// shading. The layout comes first because tick labels decide the margins. update() only asks for a
// paint, so several calls in a row cost one.
void GraphWidget::redraw() {
    updateLayout();
    backgroundValid_ = false;
    update();
}

// The strips along the plot rectangle's edges that hold everything the axes draw inside it (lines,
// inner ticks): none when the axes layer holds anything else or draws elsewhere inside.
std::vector<QRect> GraphWidget::axisStrips() const {
    const QCPLayer* plotsLayer = layer(QStringLiteral("main"));
    const QCPLayer* axesLayer = layer(QStringLiteral("axes"));
    // With no strips, paintEvent draws the axes as an ordinary layer, which is right for any
    // arrangement but slower.
    if (!plotsLayer || !axesLayer || axesLayer->index() != plotsLayer->index() + 1) return {};
    int depth = 0;
    // One foreign child, an axis of another rectangle, a shifted axis or labels on the inside is
    // enough to give up the strips, as its drawing could lie anywhere in the plot.
    for (QCPLayerable* c : axesLayer->children()) {
        const auto* a = qobject_cast<QCPAxis*>(c);
        if (!a || a->axisRect() != axisRect() || a->offset() != 0 || a->tickLabelSide() != QCPAxis::lsOutside)
            return {};
        // The deepest inner tick sets the depth, and pens wider than 1 add to it. With ticks of 5,
        // subticks of 2 and thin pens, the depth is 5 + 3 = 8 pixels. Too large a depth only
        // copies a few more pixels.
        depth = std::max({depth, a->tickLengthIn(), a->subTickLengthIn()});
        for (const QPen& pen : {a->basePen(), a->tickPen(), a->subTickPen()})
            depth += pen.width() > 1 ? pen.width() : 0;
    }
    depth += 3;
    // Two pixels beyond the rectangle take in the axis lines, which run on its edge.
    const QRect r = axisRect()->rect().adjusted(-2, -2, 2, 2);
    // Top and bottom across the whole width, left and right between them: no pixel twice.
    const QRect top(r.left(), r.top(), r.width(), depth), bottom(r.left(), r.bottom() - depth + 1, r.width(), depth);
    // QRect::bottom() is the last row inside. For rows 0 to 99 and a depth of 8, top is 0 to 7 and
    // bottom 92 to 99; left starts at 8 with a height of 92 - 7 - 1 = 84 and ends at 91.
    const QRect left(r.left(), top.bottom() + 1, depth, bottom.top() - top.bottom() - 1);
    const QRect right(r.right() - depth + 1, left.top(), depth, left.height());
    std::vector<QRect> strips;
    for (const QRect& s : {top, bottom, left, right})
        if (!(s & rect()).isEmpty()) strips.push_back(s & rect());
    return strips;
}

// Draws once what stays the same while plots and cursor change: the plain background, the layers
// under the plots and the axes outside the strips. paintEvent reuses it until `backgroundValid_`
// is cleared.
void GraphWidget::paintBackground() {
    const double dpr = devicePixelRatioF();
    const QSize device = size() * dpr;
    // Sized in device pixels, while the ratio set next lets the painters work in logical
    // coordinates. The pixmap is only made anew when the size changes.
    if (background_.size() != device) background_ = QPixmap(device);
    background_.setDevicePixelRatio(dpr);
    // Must leave no pixel unset, because the widget promises opaque painting and Qt does not clear
    // beneath it. A patterned or missing brush gets white underneath.
    background_.fill(mBackgroundBrush.style() == Qt::SolidPattern ? mBackgroundBrush.color() : QColor(Qt::white));
    QCPPainter p(&background_);
    if (mBackgroundBrush.style() != Qt::NoBrush) p.fillRect(mViewport, mBackgroundBrush);
    drawBackground(&p);
    const QCPLayer* plotsLayer = layer(QStringLiteral("main"));
    for (QCPLayer* l : mLayers)
        if (plotsLayer && l->index() < plotsLayer->index() && l->visible()) LayerAccess::paint(l, &p);
    // The axes in a pixmap of their own: the background takes all of it but the strips, which
    // each paint lays over the plots.
    strips_ = axisStrips();
    QCPLayer* axesLayer = layer(QStringLiteral("axes"));
    // Strips exist only if axisStrips found the axes layer, so the pointer needs no test of its
    // own here.
    if (!strips_.empty() && axesLayer->visible()) {
        if (axes_.size() != device) axes_ = QPixmap(device);
        axes_.setDevicePixelRatio(dpr);
        // Transparent, so that a strip laid over the plots covers them only where the axes draw.
        axes_.fill(Qt::transparent);
        QCPPainter a(&axes_);
        LayerAccess::paint(axesLayer, &a);
        // Painting on the pixmap has to end before it serves as a source for the other painter.
        a.end();
        QRegion outside(rect());
        for (const QRect& s : strips_) outside -= s;
        p.setClipRegion(outside);
        p.drawPixmap(0, 0, axes_);
    }
    backgroundValid_ = true;
}

// The kept background, then the plots' layer and those above it straight onto the window, the
// axes as their strips.
void GraphWidget::paintEvent(QPaintEvent*) {
    const double dpr = devicePixelRatioF();
    // Size and ratio are compared too, since moving the window to another screen can change the
    // ratio without a call to redraw().
    if (!backgroundValid_ || background_.size() != size() * dpr || background_.devicePixelRatio() != dpr)
        paintBackground();
    QCPPainter p(this);
    if (!p.isActive()) return;
    p.drawPixmap(0, 0, background_);
    const QCPLayer* plotsLayer = layer(QStringLiteral("main"));
    // Without strips no layer matches the null pointer, and the axes are painted in full in their
    // turn.
    const QCPLayer* axesLayer = strips_.empty() ? nullptr : layer(QStringLiteral("axes"));
    for (QCPLayer* l : mLayers) {
        // `mLayers` runs from bottom to top; those under the plots are already in the background.
        // Hidden axes lose their strips here too.
        if ((plotsLayer && l->index() < plotsLayer->index()) || !l->visible()) continue;
        if (l != axesLayer) {
            LayerAccess::paint(l, &p);
            continue;
        }
        // The target is in logical and the source in device pixels: at a ratio of 2, a strip at
        // (10, 20) of 100 by 8 is read from (20, 40) with 200 by 16.
        for (const QRect& s : strips_)
            p.drawPixmap(s, axes_, QRectF(s.topLeft() * dpr, QSizeF(s.size()) * dpr).toRect());
    }
}

void GraphWidget::resizeEvent(QResizeEvent* e) {
    // QWidget's handler rather than QCustomPlot's, which would replot into its own buffers; the
    // viewport it would have set is set here instead.
    QWidget::resizeEvent(e);
    setViewport(rect());
    redraw();
}

// Keeps a position within the present view, each axis on its own.
void GraphWidget::clampToAxes(double* x, double* y) const {
    const QCPRange xr = xAxis->range(), yr = yAxis->range();
    *x = std::clamp(*x, xr.lower, xr.upper);
    *y = std::clamp(*y, yr.lower, yr.upper);
}

// Copies the caller's arrays, converted to double, so they may be freed afterwards. A null `x`
// makes the index the key. Nothing is repainted; the caller chooses between redraw and
// redrawPlots.
int GraphWidget::addPlot(const void* x, int xType, const void* y, int yType, int n, int color, int width) {
    auto* g = new Curve(xAxis, yAxis);
    g->markersBelow = markersBelow;
    QPen pen(toQColor(color));
    pen.setWidth(width);
    g->setPen(pen);
    g->setAdaptiveSampling(true);
    // Refill the array of a removed plot of the same size when there is one: no allocation.
    QSharedPointer<QCPGraphDataContainer> data;
    for (auto it = spareData_.begin(); it != spareData_.end(); ++it) {
        // The size must match exactly, because the array is overwritten in place and not resized.
        if ((*it)->size() != n) continue;
        data = *it;
        // Taken off the spare list, or two plots could end up sharing one array.
        spareData_.erase(it);
        break;
    }
    QVector<QCPGraphData> fresh;
    if (!data) fresh.resize(n);
    QCPGraphData* d = data ? &*data->begin() : fresh.data();
    if (x)
        read(d, x, n, xType, true);
    else
        for (int i = 0; i < n; ++i) d[i].key = i;
    read(d, y, n, yType, false);
    bool sorted = true;
    // Equal neighbours count as sorted: 0 1 1 2 passes, 0 2 1 stops at the third key.
    for (int i = 1; i < n && sorted; ++i) sorted = !(d[i].key < d[i - 1].key);
    if (data) {
        // The keys were written behind the container's back, so it must be told to sort; findBegin
        // and findEnd search by halves and need ascending keys. On the other path, set() sorts by
        // itself when `sorted` is false.
        if (!sorted) data->sort();
        g->setData(data);
    } else {
        g->data()->set(fresh, sorted);
    }
    const int h = nextPlotHandle++;
    // `sortedX` records how the caller's keys arrived, not the state of the container, which is in
    // ascending order by now.
    plots[h] = Plot{g, color, sorted};
    return h;
}

// Whether x is sorted is found out again.
int GraphWidget::addPlot(const QVector<double>& x, const QVector<double>& y, int color, bool, int width) {
    // The shorter vector sets the number of points, so neither is read past its end.
    return addPlot(x.data(), VAL_DOUBLE, y.data(), VAL_DOUBLE, int(std::min(x.size(), y.size())), color, width);
}

// Leaves the repaint to the caller and returns false for an unknown handle.
bool GraphWidget::removePlot(int handle) {
    auto it = plots.find(handle);
    if (it == plots.end()) return false;
    // The shared pointer has to be taken before removeGraph deletes the graph; it alone keeps the
    // array alive for the next addPlot.
    spareData_.push_back(it->second.graph->data());
    if (spareData_.size() > SPARE_ARRAYS) spareData_.erase(spareData_.begin());
    removeGraph(it->second.graph);
    // A cursor that was on this plot stays where it is but no longer names a point.
    if (snapPlot == handle) {
        snapPlot = -1;
        snapIndex = -1;
    }
    plots.erase(it);
    return true;
}

// Goes through removePlot, so each array gets its chance to be kept and the snapped point is
// forgotten.
void GraphWidget::clearPlots() {
    while (!plots.empty()) removePlot(plots.begin()->first);
}

void GraphWidget::updateCursorItems() {
    // Dashed, so that the crosshair is never taken for a plotted line.
    QPen pen(toQColor(cursorColor), 1, Qt::DashLine);
    vline->setPen(pen);
    hline->setPen(pen);
    // A straight line item runs endlessly through its two points, so two points with the same x
    // make a vertical line whatever the value range; 0 and 1 are only two different heights.
    vline->point1->setCoords(cx, 0);
    vline->point2->setCoords(cx, 1);
    hline->point1->setCoords(0, cy);
    hline->point2->setCoords(1, cy);
}

// Moves cursor 1 into the view and, with `snap`, on to the nearest point of the plots that are not
// references. With no such point it stays at the clamped position and `snapPlot` is -1. Sends no
// event and does not repaint.
void GraphWidget::setCursorPos(double x, double y, bool snap) {
    clampToAxes(&x, &y);
    snapPlot = -1;
    snapIndex = -1;
    if (snap && !plots.empty()) {
        // Nearest plot point on screen.
        const double px = xAxis->coordToPixel(x), py = yAxis->coordToPixel(y);
        double best = std::numeric_limits<double>::max();
        for (auto& [h, p] : plots) {
            auto data = p.graph->data();
            if (data->isEmpty() || p.reference) continue;
            int from = 0, to = data->size();
            // At 0.05 pixel per point, 40 pixels span 800 points, so a press at 5000 looks at 4200
            // to 5800 instead of the whole plot.
            if (p.sortedX) {
                // Only points within a window of pixels around the press need looking at.
                const double span = std::abs(xAxis->pixelToCoord(px + 40) - xAxis->pixelToCoord(px));
                from = int(data->findBegin(x - span, false) - data->constBegin());
                to = int(data->findEnd(x + span, false) - data->constBegin());
                // No key within the window: take the last point before it and the first one after
                // it. With points at 0 and 1000, a press at 400 and a span of 40, both indices are
                // 1 and become 0 to 2.
                if (from >= to) {
                    from = std::max(0, from - 1);
                    to = std::min(data->size(), from + 2);
                }
            }
            for (int i = from; i < to; ++i) {
                const auto& d = *(data->constBegin() + i);
                // Measured in pixels, as keys and values have different units. The square is
                // enough for comparing.
                const double dx = xAxis->coordToPixel(d.key) - px, dy = yAxis->coordToPixel(d.value) - py;
                const double dist = dx * dx + dy * dy;
                // A NaN distance fails this test, so points without a value are never chosen.
                // Among equally near points the first one found stays.
                if (dist < best) {
                    best = dist;
                    snapPlot = h;
                    snapIndex = i;
                    x = d.key;
                    y = d.value;
                }
            }
        }
    }
    cx = x;
    cy = y;
    updateCursorItems();
}

bool GraphWidget::inPlotArea(const QPointF& pixel) const { return axisRect()->rect().contains(pixel.toPoint()); }

QPointF GraphWidget::toCoords(const QPointF& pixel) const {
    return QPointF(xAxis->pixelToCoord(pixel.x()), yAxis->pixelToCoord(pixel.y()));
}

// Called after the cursor has moved, so that the callback already reads the new position.
void GraphWidget::showCursorMove(int event) {
    if (onEvent) onEvent(event);
    redrawPlots();   // the cursor, whether or not the callback changed plots
}

// A click reaches the callback before the cursor moves: it can read the new mouse position and
// keys together with the old cursor. The move follows as a second event.
void GraphWidget::press(double x, double y, bool doubleClick, int keys) {
    mouseX = x;
    mouseY = y;
    pressKeys = keys;
    if (onEvent) onEvent(doubleClick ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK);
    setCursorPos(x, y, cursorMode == VAL_SNAP_TO_POINT);
    // Set before the callback runs, so that plots it adds do not change the value range under the
    // mouse: fitValues refuses while this is set.
    dragging_ = true;
    showCursorMove(EVENT_VAL_CHANGED);
}

void GraphWidget::drag(double x, double y) {
    // Without a press inside the plot area there is no gesture, and moves are ignored.
    if (!dragging_) return;
    mouseX = x;
    mouseY = y;
    setCursorPos(x, y, cursorMode == VAL_SNAP_TO_POINT);
    showCursorMove(EVENT_VAL_CHANGED);
}

void GraphWidget::release(double x, double y) {
    if (!dragging_) return;
    // Cleared first, or the fit at the end would refuse. That fit makes up for those held back
    // during the drag and comes after the callback, so it counts the plots the callback changed.
    dragging_ = false;
    mouseX = x;
    mouseY = y;
    if (onEvent) onEvent(EVENT_COMMIT);
    if (autoY && fitValues()) redraw();
}

namespace {
int keysOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? VAL_SHIFT_KEY : 0) | (m & Qt::ControlModifier ? VAL_CTRL_KEY : 0) |
           (m & Qt::AltModifier ? VAL_ALT_KEY : 0);
}
}   // namespace

// Returns whether the picture changed, so that SetGraphBand can skip the redraw. A reversed range
// or a NaN hides the band.
bool GraphWidget::setBand(double from, double to, int color) {
    if (!(from <= to)) {
        if (!band || !band->visible()) return false;
        band->setVisible(false);
        return true;
    }
    // Callers may set the same band over and over; nothing is touched then and the background
    // stays valid.
    if (band && band->visible() && band->topLeft->coords().x() == from && band->bottomRight->coords().x() == to &&
        band->brush().color() == toQColor(color))
        return false;
    if (!band) {
        // Its own layer under the grid and the curves: an opaque fill costs far less than a blended one.
        if (!layer("band")) addLayer("band", layer("grid"), QCustomPlot::limBelow);
        band = new QCPItemRect(this);
        band->setLayer("band");
        band->setSelectable(false);
        band->setClipToAxisRect(true);
        band->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
        // Heights are fractions of the plot rectangle, so 0 to 1 below fills it from top to bottom
        // whatever the value range, while x follows the zoom.
        band->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
        band->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
        band->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    band->setPen(Qt::NoPen);
    band->setBrush(toQColor(color));
    band->topLeft->setCoords(from, 0);
    band->bottomRight->setCoords(to, 1);
    band->setVisible(true);
    return true;
}

// `i` is 0 or 1, the caller's marker number less one. The items are made on first use and then
// kept; an x that is not finite hides them.
void GraphWidget::setMarker(int i, double x, const QString& label, int color) {
    if (!markers[i]) {
        markers[i] = new QCPItemStraightLine(this);
        markers[i]->setSelectable(false);
        markerLabels[i] = new QCPItemText(this);
        markerLabels[i]->setSelectable(false);
        markerLabels[i]->setClipToAxisRect(true);
        markerLabels[i]->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // The label stays at the top edge when the values are zoomed and moves only with x.
        markerLabels[i]->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        markerLabels[i]->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont f = font();
        f.setBold(true);
        markerLabels[i]->setFont(f);
    }
    const bool shown = std::isfinite(x);
    markers[i]->setVisible(shown);
    markerLabels[i]->setVisible(shown);
    if (!shown) return;
    const QColor c = toQColor(color);
    markers[i]->setPen(QPen(c, 1, Qt::DashDotLine));
    markers[i]->point1->setCoords(x, 0);
    markers[i]->point2->setCoords(x, 1);
    markerLabels[i]->setText(label);
    markerLabels[i]->setColor(c);
    markerLabels[i]->setPadding(QMargins(3, 1, 3, 1));
    markerLabels[i]->setBrush(QColor(255, 255, 255, 220));
    markerLabels[i]->position->setCoords(x, 0.0);
}

void GraphWidget::placeRange(QCPAxis* a, const QCPRange& home, double lower, double size) {
    // The size is cut first: std::clamp needs its lower bound not above its upper one. With a home
    // of 0 to 16383, lower 16000 and size 1000, the result is 15383 to 16383, moved back rather
    // than shortened.
    size = std::min(size, home.size());
    lower = std::clamp(lower, home.lower, home.upper - size);
    a->setRange(lower, lower + size);
}

void GraphWidget::zoomAxis(bool valueAxis, double factor, double center) {
    if (!zoomable || !(factor > 0)) return;
    QCPAxis* a = valueAxis ? yAxis : xAxis;
    const QCPRange r = a->range();
    const double size = std::max(r.size() * factor, 16.0);   // at least 16 points or values in view
    placeRange(a, valueAxis ? homeY : homeX, center - (center - r.lower) * size / r.size(), size);
    redraw();
}

void GraphWidget::placeView(double from, double to) {
    // Only the points axis is placed; with `autoY` the values follow through the rangeChanged
    // connection made in setupGraph.
    placeRange(xAxis, homeX, from, to - from);
    redraw();
}

void GraphWidget::fit() {
    if (!zoomable) return;
    xAxis->setRange(homeX);
    // This overwrites any fit that the change of the points axis has just made, so with `autoY`
    // the values are fitted again below.
    yAxis->setRange(homeY);
    if (autoY) fitValues();
    redraw();
}

void GraphWidget::setView(double xMin, double xMax, double yMin, double yMax) {
    placeRange(xAxis, homeX, xMin, xMax - xMin);
    // Set after the points axis, whose change may itself fit the values; the explicit fit then
    // decides when `autoY` is on.
    placeRange(yAxis, homeY, yMin, yMax - yMin);
    if (autoY) fitValues();
    redraw();
}

void GraphWidget::setShading(std::vector<std::pair<int, int>> runs, int color) {
    if (!shadingItem) {
        // Its own layer over the selection band and under the grid: drawn with the kept background.
        if (!layer("band")) addLayer("band", layer("grid"), QCustomPlot::limBelow);
        // Inserted directly under the grid and thus above "band", which is why the band's layer
        // has to exist first, even when no band is shown.
        if (!layer("shading")) addLayer("shading", layer("grid"), QCustomPlot::limBelow);
        shadingItem = new Shading(this);
        shadingItem->setLayer("shading");
    }
    // Replaces all earlier runs; an empty list clears the shading.
    shading = std::move(runs);
    shadingColor = color;
    redraw();
}

// Fits the value axis to the points in view and returns whether its range changed. It does not
// repaint: on true the caller needs redraw(), since the ticks change. Reference plots count here,
// though the cursor does not snap to them.
bool GraphWidget::fitValues() {
    if (dragging_) return false;   // not under a gesture: once it ends
    bool found = false;
    double lo = 0, hi = 0;
    const QCPRange xr = xAxis->range();
    for (auto& [h, p] : plots) {
        auto data = p.graph->data();
        auto begin = data->findBegin(xr.lower), end = data->findEnd(xr.upper);
        if (!p.sortedX) {
            begin = data->constBegin();
            end = data->constEnd();
        }
        for (auto it = begin; it != end; ++it) {
            // findBegin and findEnd include one neighbour on each side, which must not widen the
            // value range from outside the view.
            if (it->key < xr.lower || it->key > xr.upper || !std::isfinite(it->value)) continue;
            if (!found) lo = hi = it->value;
            lo = std::min(lo, it->value);
            hi = std::max(hi, it->value);
            found = true;
        }
    }
    if (!found) return false;
    // Values from 100 to 300 get a margin of 10 and show 90 to 310; a flat line at 100 gets the
    // minimum of 8 and shows 92 to 108.
    const double marge = std::max((hi - lo) * 0.05, 8.0);
    lo = std::max(lo - marge, homeY.lower);
    hi = std::min(hi + marge, homeY.upper);
    // Values wholly beyond the home range leave `lo` not below `hi`, and the axis stays as it is.
    // An equal range returns false and spares a full redraw.
    if (!(lo < hi) || (yAxis->range().lower == lo && yAxis->range().upper == hi)) return false;
    yAxis->setRange(lo, hi);
    backgroundValid_ = false;
    return true;
}

// At 5 pixels per point, a mouse at 12.3 counts as 12. The value is not rounded.
QPointF GraphWidget::mouseCoords(const QPointF& pixel) const {
    QPointF c = toCoords(pixel);
    // Zoomed in so far that a point spans pixels: the mouse stands on the nearest point.
    if (zoomable && std::abs(xAxis->coordToPixel(1.0) - xAxis->coordToPixel(0.0)) >= 2.0) c.setX(std::round(c.x()));
    return c;
}

void GraphWidget::wheelEvent(QWheelEvent* e) {
    if (!zoomable || !inPlotArea(e->position())) return QCustomPlot::wheelEvent(e);
    // A common wheel notch is 120. One notch forward scales the view by 0.8, one back by 1 / 0.8 =
    // 1.25, so the two cancel out away from the limits.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const QPointF c = toCoords(e->position());
    const bool valeurs = e->modifiers() & Qt::ControlModifier;
    // The place under the mouse is the centre and stays put. With Ctrl the value axis is zoomed
    // instead of the points axis.
    zoomAxis(valeurs, std::pow(0.8, steps), valeurs ? c.y() : c.x());
    e->accept();
}

void GraphWidget::mousePressEvent(QMouseEvent* e) {
    if (zoomable && e->button() == Qt::MiddleButton && inPlotArea(e->position())) {
        panning_ = true;
        panFrom_ = e->position();
        // The ranges at the press are kept, and each move is worked out from them, so rounding and
        // limits do not add up along the way.
        panX_ = xAxis->range();
        panY_ = yAxis->range();
        return;
    }
    if (zoomable && e->button() == Qt::RightButton && inPlotArea(e->position())) {
        if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
        bandFrom_ = e->position().toPoint();
        band_->setGeometry(QRect(bandFrom_, QSize()));
        band_->show();
        return;
    }
    // A left press outside the plot area starts no gesture, so the moves and the release that
    // follow do nothing.
    if (e->button() != Qt::LeftButton || !inPlotArea(e->position())) return;
    const QPointF c = mouseCoords(e->position());
    press(c.x(), c.y(), false, keysOf(e->modifiers()));
}

// Qt sends an ordinary press and release before the double click, so the callback has already had
// a single click and a commit when this one arrives.
void GraphWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !inPlotArea(e->position())) return;
    const QPointF c = mouseCoords(e->position());
    press(c.x(), c.y(), true, keysOf(e->modifiers()));
}

void GraphWidget::mouseMoveEvent(QMouseEvent* e) {
    // The rubber band goes before panning and dragging; while it is shown, a move only resizes it,
    // cut to the plot rectangle.
    if (band_ && band_->isVisible()) {
        band_->setGeometry(QRect(bandFrom_, e->position().toPoint()).normalized() & axisRect()->rect());
        return;
    }
    if (panning_) {
        // The point under the mouse at the press stays under it.
        const QPointF d = e->position() - panFrom_;
        // With 1000 points over 500 pixels, 50 pixels to the right make 100 points, and the view
        // starts 100 points earlier. The next line has a minus sign because pixel rows count
        // downwards.
        const double dx = d.x() * panX_.size() / axisRect()->width();
        const double dy = -d.y() * panY_.size() / axisRect()->height();
        placeRange(xAxis, homeX, panX_.lower - dx, panX_.size());
        placeRange(yAxis, homeY, panY_.lower - dy, panY_.size());
        redraw();
        return;
    }
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPointF c = mouseCoords(e->position());
    drag(c.x(), c.y());
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        panning_ = false;
        return;
    }
    if (e->button() == Qt::RightButton && band_ && band_->isVisible()) {
        band_->hide();
        const QRect r = QRect(bandFrom_, e->position().toPoint()).normalized() & axisRect()->rect();
        if (r.width() < 4 || r.height() < 4) return;   // a click, not a region
        // Bottom left holds the smaller key and value, top right the larger ones, as pixel rows
        // count from the top.
        const QPointF a = toCoords(r.bottomLeft()), b = toCoords(r.topRight());
        // A region is never narrower than 16 units, the same limit as in zoomAxis; placeRange then
        // keeps it within the home range.
        placeRange(xAxis, homeX, a.x(), std::max(b.x() - a.x(), 16.0));
        placeRange(yAxis, homeY, a.y(), std::max(b.y() - a.y(), 16.0));
        redraw();
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const QPointF c = mouseCoords(e->position());
    release(c.x(), c.y());
}

namespace ui {

// The way in for the calls below: null means `err` holds the reason, either from ctrl() or because
// the control is not a graph. The kind test is what makes the cast valid.
GraphWidget* graphOf(int ph, int control, int* err) {
    Ctrl* c = ctrl(ph, control, err);
    if (!c) return nullptr;
    if (c->kind != Kind::Graph) {
        if (err) *err = UIEAttributeNotSupported;
        return nullptr;
    }
    return static_cast<GraphWidget*>(c->w.data());
}

// Order matters: ranges first, then the home ranges taken from them, and only then the connection
// and `onEvent`, so that setting up sends no range events to the callback.
void setupGraph(Panel& p, Ctrl& c) {
    auto* g = static_cast<GraphWidget*>(c.w.data());
    const QWidget* w = g;
    // One of the two properties is enough; the missing end then reads as 0.
    if (w->property("xMin").isValid() || w->property("xMax").isValid())
        g->xAxis->setRange(w->property("xMin").toDouble(), w->property("xMax").toDouble());
    if (w->property("yMin").isValid() || w->property("yMax").isValid())
        g->yAxis->setRange(w->property("yMin").toDouble(), w->property("yMax").toDouble());
    g->setLocale(numberLocale());   // tick labels with the decimal mark
    g->zoomable = w->property("zoom").toBool();
    g->homeX = g->xAxis->range();
    g->homeY = g->yAxis->range();
    // Tested for presence, because a missing property would read as 0 and replace the default
    // colour.
    if (w->property("cursorColor").isValid()) g->cursorColor = w->property("cursorColor").toInt();
    g->markersBelow = w->property("pointMarkers").toInt();
    // The values in view follow a change of the points in view; a zoomable graph tells its callback.
    QObject::connect(g->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), g, [g] {
        if (g->autoY) g->fitValues();
        if (g->zoomable && g->onEvent) g->onEvent(EVENT_RANGE_CHANGED);
    });
    // A bare graph (a strip): the plots only, no axes, ticks or margins.
    if (w->property("bare").toBool()) {
        g->axisRect()->setAutoMargins(QCP::msNone);
        g->axisRect()->setMargins(QMargins(0, 0, 0, 0));
        for (QCPAxis* a : g->axisRect()->axes()) {
            a->setVisible(false);
            a->grid()->setVisible(false);
        }
    }
    g->updateCursorItems();
    if (w->property("cursors").isValid() && w->property("cursors").toInt() == 0) {
        g->vline->setVisible(false);
        g->hline->setVisible(false);
    }
    const int ph = p.handle, id = c.id;
    // Holds the handle and the id rather than references to `p` and `c`; fire takes both numbers
    // with each event.
    g->onEvent = [ph, id](int event) { fire(ph, id, event); };
    g->redraw();
}

}   // namespace ui

// Returns the new plot's handle, or an error code. The keys are the indices 0 to n - 1, and
// VAL_FAT_LINE gives a pen of width 2, other styles width 1.
int PlotY(int panel, int control, const void* yArray, int n, int yDataType, int plotStyle, int pointStyle,
          int lineStyle, int pointFrequency, int color) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (!yArray || n <= 0) return UIEInvalidArgument;
    int h = g->addPlot(nullptr, VAL_DOUBLE, yArray, yDataType, n, color, plotStyle == VAL_FAT_LINE ? 2 : 1);
    // A changed value range needs new ticks and so a new background; otherwise the cheaper repaint
    // of the plots will do. During a drag the fit refuses and the second way is taken.
    if (g->autoY && g->fitValues())
        g->redraw();   // new ticks
    else
        g->redrawPlots();
    return h;
}

int PlotXY(int panel, int control, const void* xArray, const void* yArray, int n, int xDataType, int yDataType,
           int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int color) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (!xArray || !yArray || n <= 0) return UIEInvalidArgument;
    int h = g->addPlot(xArray, xDataType, yArray, yDataType, n, color, plotStyle == VAL_FAT_LINE ? 2 : 1);
    if (g->autoY && g->fitValues())
        g->redraw();   // new ticks
    else
        g->redrawPlots();
    return h;
}

int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color) {
    double x[2] = {x1, x2}, y[2] = {y1, y2};
    // Turning the line round draws the same segment but keeps the keys ascending, so addPlot need
    // not sort.
    if (x2 < x1) {
        std::swap(x[0], x[1]);
        std::swap(y[0], y[1]);
    }
    return PlotXY(panel, control, x, y, 2, VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, color);
}

int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (plotHandle == VAL_ALL_PLOTS) {
        g->clearPlots();
    } else if (!g->removePlot(plotHandle)) {
        return UIEHandleInvalid;
    }
    // With other values of `refresh` the plots are gone but no paint is asked for, which lets a
    // caller delete and add several before one repaint.
    if (refresh == VAL_IMMEDIATE_DRAW || refresh == VAL_DELAYED_DRAW) g->redrawPlots();
    return 0;
}

// Autoscaling is done once, from the plots present now, and leaves the home range alone; plots
// added later do not move the axis through this.
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    QCPAxis* a = axis == VAL_XAXIS ? g->xAxis : g->yAxis;
    if (mode == VAL_AUTOSCALE) {
        bool found = false;
        QCPRange r;
        for (auto& [h, p] : g->plots) {
            bool ok = false;
            QCPRange pr = axis == VAL_XAXIS ? p.graph->getKeyRange(ok) : p.graph->getValueRange(ok);
            if (!ok) continue;
            if (!found)
                r = pr;
            else
                r.expand(pr);
            found = true;
        }
        if (found) {
            // A range without width cannot be shown: a single value of 5 becomes 4 to 6.
            if (r.lower == r.upper) {
                r.lower -= 1;
                r.upper += 1;
            }
            a->setRange(r);
        }
    } else {
        // Written as a negation so that NaN limits are turned away too.
        if (!(min < max)) return UIEInvalidArgument;
        // The range also becomes the home range in the next line, and so the outer limit for
        // zooming and panning.
        a->setRange(min, max);
        (axis == VAL_XAXIS ? g->homeX : g->homeY) = a->range();
    }
    // Brings the cursor back inside the new range. It also lets go of a snapped point, since
    // `snap` is false.
    g->setCursorPos(g->cx, g->cy, false);
    g->redraw();
    return 0;
}

int GetAxisScalingMode(int panel, int control, int axis, int* mode, double* min, double* max) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    QCPAxis* a = axis == VAL_XAXIS ? g->xAxis : g->yAxis;
    if (mode) *mode = VAL_MANUAL;
    if (min) *min = a->range().lower;
    if (max) *max = a->range().upper;
    return 0;
}

int RefreshGraph(int panel, int control) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    g->redraw();
    return 0;
}

int GetGraphCursor(int panel, int control, int cursorNumber, double* x, double* y) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // There is only cursor 1. Both result pointers are required.
    if (cursorNumber != 1) return UIEInvalidIndex;
    *x = g->cx;
    *y = g->cy;
    return 0;
}

int SetGraphCursor(int panel, int control, int cursorNumber, double x, double y) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (cursorNumber != 1) return UIEInvalidIndex;
    // Follows the cursor mode as a mouse press does, but tells the callback nothing, so a callback
    // may call it without setting off another event.
    g->setCursorPos(x, y, g->cursorMode == VAL_SNAP_TO_POINT);
    g->redrawPlots();
    return 0;
}

int GetGraphCursorIndex(int panel, int control, int cursorNumber, int* plotHandle, int* arrayIndex) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (cursorNumber != 1) return UIEInvalidIndex;
    if (plotHandle) *plotHandle = g->snapPlot;
    // Handles start at 1, so anything not above 0 means that the cursor is on no point, and the
    // index is -1 as well.
    if (arrayIndex) *arrayIndex = g->snapPlot > 0 ? g->snapIndex : -1;
    return 0;
}

int SetCursorAttribute(int panel, int control, int cursorNumber, int attribute, int value) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (cursorNumber != 1) return UIEInvalidIndex;
    switch (attribute) {
    case ATTR_CURSOR_MODE:
        g->cursorMode = value;
        // Free form forgets the point at once. Switching to snapping does not move the cursor
        // until it is next placed.
        if (value == VAL_FREE_FORM) {
            g->snapPlot = -1;
            g->snapIndex = -1;
        }
        return 0;
    case ATTR_CURSOR_COLOR:
        g->cursorColor = value;
        g->updateCursorItems();
        g->redrawPlots();
        return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetCursorAttribute(int panel, int control, int cursorNumber, int attribute, int* value) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (cursorNumber != 1) return UIEInvalidIndex;
    switch (attribute) {
    case ATTR_CURSOR_MODE: *value = g->cursorMode; return 0;
    case ATTR_CURSOR_COLOR: *value = g->cursorColor; return 0;
    default: return UIEAttributeNotSupported;
    }
}

int GetGraphCoordsFromPoint(int panel, int control, Point point, double* x, double* y) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // Qualified because the parameter `panel` hides the function of that name.
    Panel* p = ui::panel(panel);
    const QPoint local = g->mapFrom(p->content, QPoint(point.x, point.y));
    const QPointF c = g->toCoords(local);
    *x = c.x();
    *y = c.y();
    // The coordinates are filled in even outside the plot area; 1 or 0 tells which case it is.
    return g->inPlotArea(local) ? 1 : 0;
}

int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown, int* keys) {
    Panel* p = ui::panel(panel);
    if (!p) return UIEHandleInvalid;
    QWidget* ref = p->content;
    // Control 0 stands for the panel itself, and the position is then relative to its content
    // widget.
    if (control) {
        int err = 0;
        Ctrl* c = ctrl(panel, control, &err);
        if (!c) return err;
        ref = c->w;
    }
    const QPoint pos = ref->mapFromGlobal(QCursor::pos());
    if (x) *x = pos.x();
    if (y) *y = pos.y();
    const Qt::MouseButtons b = QApplication::mouseButtons();
    if (leftDown) *leftDown = (b & Qt::LeftButton) ? 1 : 0;
    if (rightDown) *rightDown = (b & Qt::RightButton) ? 1 : 0;
    if (keys) *keys = int(QApplication::keyboardModifiers());
    return 0;
}

namespace {

// Ticks at round numbers of another unit (shown = origin + scale * value), with an engineering prefix
// chosen from the visible range; the axis title follows the prefix.
class UnitTicker : public QCPAxisTicker {
public:
    UnitTicker(QCPAxis* axis, double scale, double origin, QString symbol, QString title)
        : axis_(axis), scale_(scale), origin_(origin), symbol_(std::move(symbol)), title_(std::move(title)) {}

    // Lets QCustomPlot choose round ticks in the shown unit and turns them back into axis values;
    // the labels keep the shown numbers. With scale 1e-6 and origin 0, a range of 0 to 16383 is 0
    // to 0.016383, the prefix is "m" and ticks are sought in 0 to 16.383. As a side effect it sets
    // the axis title.
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override {
        QCPRange u(origin_ + scale_ * range.lower, origin_ + scale_ * range.upper);
        // A negative scale swaps the ends, and the base class needs them in ascending order.
        u.normalize();
        const double m = std::max(std::abs(u.lower), std::abs(u.upper));
        // A range that ends just short of a power of a thousand (16383 of 16384 points) keeps its prefix.
        int p = m > 0 && std::isfinite(m) ? 3 * int(std::floor(std::log10(m * 1.01) / 3.0)) : 0;
        // Holds (p + 12) / 3 within 0 to 6, the seven entries of the table. A range of only zeros
        // has p = 0 and no prefix.
        p = std::clamp(p, -12, 6);
        static const char* const prefixes[] = {"p", "n", "µ", "m", "", "k", "M"};
        const double f = std::pow(10.0, p);
        const QString title = title_ + QStringLiteral(" (") + QString::fromUtf8(prefixes[(p + 12) / 3]) + symbol_ + ')';
        if (axis_->label() != title) axis_->setLabel(title);
        QCPAxisTicker::generate(QCPRange(u.lower / f, u.upper / f), locale, formatChar, precision, ticks, subTicks,
                                tickLabels);
        const auto back = [&](QVector<double>& v) {
            // The reverse of shown = origin + scale * value: tick 5 in thousandths is 0.005, which
            // at scale 1e-6 and origin 0 lies at 5000 on the axis.
            for (double& t : v) t = (t * f - origin_) / scale_;
        };
        back(ticks);
        if (subTicks) back(*subTicks);
        if (scale_ < 0) {   // the values run the other way: ticks in ascending order
            // The labels are turned round together with the ticks, so that each stays with its
            // own.
            std::reverse(ticks.begin(), ticks.end());
            if (subTicks) std::reverse(subTicks->begin(), subTicks->end());
            if (tickLabels) std::reverse(tickLabels->begin(), tickLabels->end());
        }
    }

private:
    QCPAxis* axis_;
    double scale_, origin_;
    QString symbol_, title_;
};

}   // namespace

int SetGraphAxisUnits(int panel, int control, int axis, double scale, double origin, const char* symbol,
                      const char* title) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    QCPAxis* a = axis == VAL_XAXIS ? g->xAxis : g->yAxis;
    // generate() divides by the scale, so it must not be 0. A scale of 0 is also the way back to
    // plain ticks without a title.
    if (scale != 0.0 && std::isfinite(scale) && std::isfinite(origin)) {
        a->setTicker(QSharedPointer<QCPAxisTicker>(new UnitTicker(
            a, scale, origin, QString::fromUtf8(symbol ? symbol : ""), QString::fromUtf8(title ? title : ""))));
    } else {
        a->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        a->setLabel(QString());
    }
    g->redraw();
    return 0;
}

int GetGraphAxisLabels(int panel, int control, int axis, std::string* title, std::vector<std::string>* ticks) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    QCPAxis* a = axis == VAL_XAXIS ? g->xAxis : g->yAxis;
    QVector<double> t;
    QVector<QString> labels;
    // Works the ticks out afresh, so it does not depend on a paint having happened. It must
    // precede the reading of the label, which UnitTicker sets while generating.
    a->ticker()->generate(a->range(), g->locale(), a->numberFormat().isEmpty() ? QChar('g') : a->numberFormat()[0],
                          a->numberPrecision(), t, nullptr, &labels);
    if (title) *title = a->label().toStdString();
    if (ticks) {
        ticks->clear();
        for (const QString& l : labels) ticks->push_back(l.toStdString());
    }
    return 0;
}

int GetNumGraphPlots(int panel, int control) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    return int(g->plots.size());
}

// Gives the points in ascending key order, as the graph keeps them. Any of the three outputs may
// be null; the vectors are emptied first.
int GetPlotData(int panel, int control, int plotHandle, std::vector<double>* x, std::vector<double>* y, int* color) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    auto it = g->plots.find(plotHandle);
    if (it == g->plots.end()) return UIEHandleInvalid;
    auto data = it->second.graph->data();
    if (x) x->clear();
    if (y) y->clear();
    for (auto d = data->constBegin(); d != data->constEnd(); ++d) {
        if (x) x->push_back(d->key);
        if (y) y->push_back(d->value);
    }
    if (color) *color = it->second.color;
    return 0;
}

int SetPlotReference(int panel, int control, int plotHandle, int on) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    auto it = g->plots.find(plotHandle);
    if (it == g->plots.end()) return UIEHandleInvalid;
    it->second.reference = on != 0;
    // A reference plot has no markers, and turning it off restores the graph's own limit. The cast
    // holds because addPlot puts only Curve objects into `plots`. No repaint is asked for.
    static_cast<Curve*>(it->second.graph)->markersBelow = on ? 0 : g->markersBelow;
    return 0;
}

// Takes axis coordinates instead of pixels and enters at press(), past the plot area test and the
// rounding of mouseCoords.
int UserGraphPress(int panel, int control, double x, double y, bool doubleClick, int keys) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    g->press(x, y, doubleClick, keys);
    return 0;
}

int UserGraphDrag(int panel, int control, double x, double y) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    g->drag(x, y);
    return 0;
}

int UserGraphRelease(int panel, int control, double x, double y) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    g->release(x, y);
    return 0;
}

int ZoomGraph(int panel, int control, int action) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (!g->zoomable) return UIEAttributeNotSupported;
    const QCPRange r = g->xAxis->range();
    switch (action) {
    // Halves or doubles the points axis about its middle: 0 to 1000 becomes 250 to 750. The value
    // axis moves only when `autoY` is on or the view is fitted.
    case VAL_ZOOM_IN: g->zoomAxis(false, 0.5, r.center()); return 0;
    case VAL_ZOOM_OUT: g->zoomAxis(false, 2.0, r.center()); return 0;
    case VAL_ZOOM_FIT: g->fit(); return 0;
    default: return UIEInvalidArgument;
    }
}

// Places both axes and does not ask for `zoomable`, unlike the form with two limits. The ranges
// are held within the home ranges.
int SetGraphView(int panel, int control, double xMin, double xMax, double yMin, double yMax) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (!(xMin < xMax) || !(yMin < yMax)) return UIEInvalidArgument;
    g->setView(xMin, xMax, yMin, yMax);
    return 0;
}

int UserGraphWheel(int panel, int control, double x, double y, int steps, int ctrl) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    const QPointF px(g->xAxis->coordToPixel(x), g->yAxis->coordToPixel(y));
    // A real wheel event, so wheelEvent applies its own tests for zoomable graphs and the plot
    // area. Each step is one notch of 120, positive to zoom in.
    QWheelEvent e(px, g->mapToGlobal(px), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                  ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g, &e);
    return 0;
}

int GetGraphMouse(int panel, int control, double* x, double* y, int* keys) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // The position from the last press, drag or release before any snapping; the keys are those
    // held at the press.
    if (x) *x = g->mouseX;
    if (y) *y = g->mouseY;
    if (keys) *keys = g->pressKeys;
    return 0;
}

int SetGraphBand(int panel, int control, double from, double to, int color) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (g->setBand(from, to, color)) g->redraw();
    return 0;
}

int GetGraphBand(int panel, int control, double* from, double* to) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // A hidden band is reported as 1 to 0, a reversed range, which SetGraphBand in turn reads as
    // hidden, so the result can be handed back as it is.
    const bool shown = g->band && g->band->visible();
    *from = shown ? g->band->topLeft->coords().x() : 1.0;
    *to = shown ? g->band->bottomRight->coords().x() : 0.0;
    return 0;
}

int SetGraphMarker(int panel, int control, int marker, double x, const char* label, int color) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // Callers count markers from 1, the arrays from 0.
    if (marker != 1 && marker != 2) return UIEInvalidIndex;
    g->setMarker(marker - 1, x, QString::fromUtf8(label ? label : ""), color);
    g->redraw();
    return 0;
}

int GetGraphMarker(int panel, int control, int marker, double* x) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    if (marker != 1 && marker != 2) return UIEInvalidIndex;
    // Null until the marker is first set. A missing or hidden marker gives NaN, which
    // SetGraphMarker takes as hide.
    QCPItemStraightLine* m = g->markers[marker - 1];
    *x = m && m->visible() ? m->point1->coords().x() : std::numeric_limits<double>::quiet_NaN();
    return 0;
}

int SetGraphShading(int panel, int control, std::vector<std::pair<int, int>> runs, int color) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    g->setShading(std::move(runs), color);
    return 0;
}

int GetGraphShading(int panel, int control, std::vector<std::pair<int, int>>* runs) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    *runs = g->shading;
    return 0;
}

int SetGraphView(int panel, int control, double from, double to) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // Moves the points axis of a zoomable graph only; the form with four limits sets both axes.
    if (!g->zoomable) return UIEAttributeNotSupported;
    if (!(from < to)) return UIEInvalidArgument;
    g->placeView(from, to);
    return 0;
}

int GraphMarksPoints(int panel, int control) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    for (const auto& [h, p] : g->plots)
        if (const auto* c = dynamic_cast<const Curve*>(p.graph); c && c->marksPoints()) return 1;
    return 0;
}

int SetGraphAutoY(int panel, int control, int on) {
    int err = 0;
    GraphWidget* g = graphOf(panel, control, &err);
    if (!g) return err;
    // Turning it on fits at once, or at the release if a drag is under way; turning it off goes
    // back to the home range.
    g->autoY = on != 0;
    if (g->autoY)
        g->fitValues();
    else
        g->yAxis->setRange(g->homeY);
    g->redraw();
    return 0;
}
