// Widgets of the engine: numeric box, graph, list model.
#pragma once

#include <QAbstractListModel>
#include <QDoubleSpinBox>
#include <QTabBar>
#include <QVector>

#include <qcustomplot.h>

#include <functional>
#include <map>
#include <vector>

// A spin box that shows `precision` decimals but keeps the value unrounded.
class NumericBox : public QDoubleSpinBox {
public:
    explicit NumericBox(QWidget* parent = nullptr);
    int precision = 2;
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void refreshText() { lineEdit()->setText(textFromValue(value())); }
    void showText(const QString& t) { lineEdit()->setText(t); }
    // Typed entry: any text may be typed; `onTyped` gets an edited text on Enter or focus out.
    bool typedEntry = false;
    std::function<void(const QString&)> onTyped;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void deliverTyped();
};

// The graph control: plots by handle, cursor 1, mouse events in axis units.
class QRubberBand;

// Vertices of one aliased polyline through `n` points that lights the pixels the polyline through
// all of them lights, give or take a column at steep edges: per device pixel column (floor of
// x * dpr) the first, lowest, highest and last point, in their order. Point i is at
// (kx0 + key * kxs, vy0 + value * vys) in widget pixels; keys ascending and kxs > 0 (else every
// point is kept). A non-finite value breaks the line: a vertex of NaN x is written there.
void columnVertices(const QCPGraphData* points, int n, double kx0, double kxs, double vy0, double vys, double dpr,
                    std::vector<QPointF>* out);

class GraphWidget : public QCustomPlot {
public:
    explicit GraphWidget(QWidget* parent = nullptr);

    struct Plot {
        QCPGraph* graph = nullptr;
        int color = 0;
        bool sortedX = true;
        bool reference = false;   // SetPlotReference: never snapped to, never drawn as markers
    };
    std::map<int, Plot> plots;   // handle -> plot

    // Cursor 1.
    double cx = 0, cy = 0;
    int cursorMode = 1;   // VAL_SNAP_TO_POINT
    int cursorColor = 0x0000FF;
    int snapPlot = -1, snapIndex = -1;
    QCPItemStraightLine* vline = nullptr;
    QCPItemStraightLine* hline = nullptr;

    std::function<void(int event)> onEvent;   // delivers to the control callback

    // Points (x[i], y[i]), or (i, y[i]) when x is null; the arrays are of the engine's VAL_ types.
    int addPlot(const void* x, int xType, const void* y, int yType, int n, int color, int width);
    int addPlot(const QVector<double>& x, const QVector<double>& y, int color, bool sorted, int width);
    bool removePlot(int handle);
    void clearPlots();
    void setCursorPos(double x, double y, bool snap);
    void updateCursorItems();
    bool inPlotArea(const QPointF& pixel) const;
    QPointF toCoords(const QPointF& pixel) const;
    // After a change of the axes, the layout or anything under the plots: lays the plot out now
    // and paints it all at the next paint.
    void redraw();
    // After a change of plots or cursors only: the next paint draws them over the kept background.
    void redrawPlots() { update(); }

    // The mouse, in graph coordinates (used by the real mouse and by tests); keys as VAL_SHIFT_KEY...
    void press(double x, double y, bool doubleClick, int keys = 0);
    double mouseX = 0, mouseY = 0;   // last press, drag or release, unsnapped
    int pressKeys = 0;

    // Selection band and the two markers.
    QCPItemRect* band = nullptr;
    QCPItemStraightLine* markers[2] = {nullptr, nullptr};
    QCPItemText* markerLabels[2] = {nullptr, nullptr};
    bool setBand(double from, double to, int color);   // whether it changed
    void setMarker(int i, double x, const QString& label, int color);
    void drag(double x, double y);
    void release(double x, double y);

    // Zoom and pan, for graphs with the layout property zoom = true, always inside the home ranges
    // (the ranges of the layout or last set by the program).
    bool zoomable = false;
    QCPRange homeX, homeY;
    // factor < 1 zooms in; `center` (graph coordinate) stays in place.
    void zoomAxis(bool valueAxis, double factor, double center);
    void fit();
    void setView(double xMin, double xMax, double yMin, double yMax);
    // The x range from..to (its size at most the home range's), moved inside the home range.
    void placeView(double from, double to);

    // Shaded runs of points {first, last} (clipping marks), over the selection band, under the grid.
    std::vector<std::pair<int, int>> shading;
    QCPLayerable* shadingItem = nullptr;
    int shadingColor = 0;
    void setShading(std::vector<std::pair<int, int>> runs, int color);
    // Plots of more than two points draw a marker on each point while fewer than this many are in
    // view (layout property pointMarkers; 0: never).
    int markersBelow = 0;
    // The value axis follows the values in view (with a margin), inside the home range.
    bool autoY = false;
    bool fitValues();   // true when the range changed

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool dragging_ = false;
    bool panning_ = false;
    QRubberBand* band_ = nullptr;   // right-button drag: the region to zoom to
    QPoint bandFrom_;
    QPointF panFrom_;
    QCPRange panX_, panY_;
    // The layers under the plots' layer (background, grid) and the axes, painted once per change of
    // axes; over the plots, only strips of the axes are laid again (see axisStrips).
    QPixmap background_, axes_;
    std::vector<QRect> strips_;
    bool backgroundValid_ = false;
    std::vector<QRect> axisStrips() const;
    // Point arrays of removed plots, refilled by the next plots of the same size.
    std::vector<QSharedPointer<QCPGraphDataContainer>> spareData_;
    void paintBackground();
    void placeRange(QCPAxis* a, const QCPRange& home, double lower, double size);
    QPointF mouseCoords(const QPointF& pixel) const;
    void showCursorMove(int event);
    void clampToAxes(double* x, double* y) const;
};

// Model of a list box: many rows without a widget item each.
class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    QVector<QString> labels;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void resetAll(QVector<QString> l);
    void insertAt(int row, const QString& s);
    void replaceAt(int row, const QString& s);
    void removeAt(int row, int count);
};

// Tab bar control: a tab dragged out of the bar (beyond the drag distance, off the bar) starts a drag
// carrying its index (TabDragMime).
class TabsWidget : public QTabBar {
public:
    explicit TabsWidget(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPoint pressAt_;
    int pressed_ = -1;
};
