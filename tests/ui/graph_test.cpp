// The graph control's drawing: plot vertices per pixel column, the kept background and axes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/userint.h"
#include "platform/ui/widgets_p.h"

namespace {

// ---------------------------------------------------------------- vertices per pixel column

constexpr int W = 240, H = 160;

// An aliased red polyline over white, split at NaN points.
QImage Render(const std::vector<QPointF>& pts, double dpr) {
    QImage im(int(W * dpr), int(H * dpr), QImage::Format_RGB32);
    im.setDevicePixelRatio(dpr);
    im.fill(Qt::white);
    QPainter p(&im);
    p.setPen(QPen(Qt::red, 1));
    size_t from = 0;
    for (size_t i = 0; i <= pts.size(); ++i) {
        if (i < pts.size() && !std::isnan(pts[i].x()) && !std::isnan(pts[i].y())) continue;
        if (i > from) p.drawPolyline(pts.data() + from, int(i - from));
        from = i + 1;
    }
    return im;
}

// Lit pixels of `a` with no lit pixel of `b` next to them (or at their place).
int Unmatched(const QImage& a, const QImage& b) {
    const auto lit = [](const QImage& im, int x, int y) {
        return x >= 0 && y >= 0 && x < im.width() && y < im.height() && im.pixel(x, y) != QColor(Qt::white).rgb();
    };
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!lit(a, x, y)) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = lit(b, x + dx, y + dy);
            n += near ? 0 : 1;
        }
    return n;
}

struct CurveCase {
    const char* name;
    int points;
    double dpr;
    double (*value)(int i, std::mt19937& rng);
};

const CurveCase curveCases[] = {
    {"sine", 16384, 1.0, [](int i, std::mt19937&) { return 8000.0 * std::sin(i * 0.0061); }},
    {"square at full scale", 16384, 1.0, [](int i, std::mt19937&) { return (i / 700) % 2 ? 8191.0 : -8192.0; }},
    {"noise", 16384, 1.0,
     [](int, std::mt19937& rng) { return std::uniform_real_distribution<double>(-8000, 8000)(rng); }},
    {"one-point spikes", 16384, 1.0, [](int i, std::mt19937&) { return i % 997 == 0 ? 8000.0 : -100.0; }},
    {"fewer points than columns", 150, 1.0, [](int i, std::mt19937&) { return (i % 7) * 1000.0 - 3000.0; }},
    {"gaps", 4000, 1.0,
     [](int i, std::mt19937&) {
         return i % 1000 < 30 ? std::numeric_limits<double>::quiet_NaN() : 5000.0 * std::sin(i * 0.05);
     }},
    {"two device pixels per column", 16384, 2.0, [](int i, std::mt19937&) { return (i / 300) % 2 ? 6000.0 : 0.0; }},
};

TEST(GraphColumns, DrawWhatThePolylineThroughEveryPointDraws) {
    for (const CurveCase& c : curveCases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(3);
        std::vector<QCPGraphData> d(c.points);
        for (int i = 0; i < c.points; ++i) d[i] = QCPGraphData(i, c.value(i, rng));
        // Keys over [10.3, W - 10.3) and values over the height, as a plot rectangle maps them.
        const double kx0 = 10.3, kxs = (W - 20.6) / c.points, vy0 = H / 2.0 + 0.4, vys = -(H - 10) / 16384.0;
        std::vector<QPointF> all;
        for (const QCPGraphData& p : d) all.emplace_back(kx0 + p.key * kxs, vy0 + p.value * vys);
        std::vector<QPointF> some;
        columnVertices(d.data(), c.points, kx0, kxs, vy0, vys, c.dpr, &some);

        const QImage full = Render(all, c.dpr), decimated = Render(some, c.dpr);
        EXPECT_EQ(Unmatched(full, decimated), 0);
        EXPECT_EQ(Unmatched(decimated, full), 0);
        int vertices = 0;
        for (const QPointF& p : some) vertices += std::isnan(p.x()) ? 0 : 1;
        EXPECT_LE(vertices, std::min(c.points, 4 * int(W * c.dpr)));
    }
}

// ---------------------------------------------------------------- the graph control on screen

int NoCtrl(int, int, int, void*, int, int) { return 0; }
int NoPanel(int, int, void*, int, int) { return 0; }
void NoMenu(int, int, void*, int) {}

class GraphScreen : public ::testing::Test {
protected:
    static constexpr const char* dir = ZEMPRA_SOURCE_DIR "/tests/ui/panels";
    void SetUp() override {
        RegisterCtrlCallback("FixtureCtrl", NoCtrl);
        RegisterPanelCallback("FixturePanel", NoPanel);
        RegisterMenuCallback("FixtureMenu", NoMenu);
        InitUserInterface(nullptr, nullptr);
        p = Open();
    }
    void TearDown() override {
        for (int q : panels) DiscardPanel(q);
    }
    int Open() {
        const int q = LoadPanel(0, dir, 2);
        EXPECT_GT(q, 0);
        DisplayPanel(q);
        panels.push_back(q);
        return q;
    }
    static QImage Shot(int panel) {
        ProcessDrawEvents();
        return GetCtrlWidget(panel, 2)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    std::vector<int> panels;
    int p = 0;
};

std::vector<double> Square(double low, double high, int period) {
    std::vector<double> y(16384);
    for (int i = 0; i < 16384; ++i) y[i] = (i / period) % 2 ? high : low;
    return y;
}

// Around and inside the plot rectangle the axes' lines and ticks are drawn over the plots as
// QCustomPlot draws them without any plot.
TEST_F(GraphScreen, AxesStayOverPlots) {
    auto* g = static_cast<QCustomPlot*>(GetCtrlWidget(p, 2));
    const QImage empty = g->toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect box = g->axisRect()->rect().adjusted(-2, -2, 2, 2);
    // Flat at the top and at the bottom (on or by the box's lines), full-scale edges, edges everywhere.
    const struct {
        std::vector<double> y;
        bool shows;
    } curves[] = {{{}, false},
                  {Square(8191, 8191, 1), false},
                  {Square(-8192, -8192, 1), false},
                  {Square(-8192, 8191, 500), true},
                  {Square(-8192, 8191, 3), true}};
    for (const auto& [y, shows] : curves) {
        const int h =
            y.empty() ? 0
                      : PlotY(p, 2, y.data(), 16384, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
        const QImage shot = Shot(p);
        int axisPixels = 0, covered = 0, red = 0;
        for (int yy = box.top(); yy <= box.bottom(); ++yy)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor e = empty.pixelColor(x, yy);
                red += shot.pixelColor(x, yy) == QColor(Qt::red);
                if (e.lightness() > 150 || e.blue() > e.red() + 60) continue;   // background, grid, cursor
                ++axisPixels;
                covered += shot.pixel(x, yy) != empty.pixel(x, yy);
            }
        EXPECT_GT(axisPixels, 2 * box.width());
        EXPECT_EQ(covered, 0);
        if (shows) {
            EXPECT_GT(red, 0);
        }
        if (h) DeleteGraphPlot(p, 2, h, VAL_IMMEDIATE_DRAW);
    }
}

// What a graph shows after plots were replaced and its axes changed is what a new graph shows
// with the last plots and axes only: nothing left over from before.
TEST_F(GraphScreen, ShowsTheLastStateOnly) {
    const std::vector<double> a = Square(-3000, 5000, 900), b = Square(-6000, 2000, 1300);
    int h = PlotY(p, 2, a.data(), 16384, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
    const QImage first = Shot(p);
    SetAxisScalingMode(p, 2, VAL_XAXIS, VAL_MANUAL, 1000, 9000);
    SetAxisScalingMode(p, 2, VAL_LEFT_YAXIS, VAL_MANUAL, -7000, 7000);
    Shot(p);
    DeleteGraphPlot(p, 2, h, VAL_DELAYED_DRAW);
    PlotY(p, 2, b.data(), 16384, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
    PlotLine(p, 2, 2000, -5000, 8000, 6000, VAL_BLUE);
    const QImage after = Shot(p);

    const int q = Open();
    SetAxisScalingMode(q, 2, VAL_XAXIS, VAL_MANUAL, 1000, 9000);
    SetAxisScalingMode(q, 2, VAL_LEFT_YAXIS, VAL_MANUAL, -7000, 7000);
    PlotY(q, 2, b.data(), 16384, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
    PlotLine(q, 2, 2000, -5000, 8000, 6000, VAL_BLUE);
    const QImage fresh = Shot(q);
    EXPECT_NE(after, first);
    EXPECT_EQ(after, fresh);
}

// Every element type; a removed plot's array taken again by a plot of the same size; x sorted.
TEST_F(GraphScreen, PlotDataOfEveryTypeAndReusedArrays) {
    const short s[3] = {-3, 7, 11};
    const int n[3] = {100000, -5, 0};
    const float f[3] = {0.5f, -1.25f, 3.0f};
    const signed char c[3] = {-128, 0, 127};
    const double x[3] = {30, 10, 20};
    struct Case {
        int type;
        const void* y;
        std::vector<double> expected;
    } cases[] = {{VAL_SHORT_INTEGER, s, {-3, 7, 11}},
                 {VAL_INTEGER, n, {100000, -5, 0}},
                 {VAL_FLOAT, f, {0.5, -1.25, 3}},
                 {VAL_CHAR, c, {-128, 0, 127}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        const int h = PlotY(p, 2, k.y, 3, k.type, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
        std::vector<double> px, py;
        ASSERT_EQ(GetPlotData(p, 2, h, &px, &py, nullptr), 0);
        EXPECT_EQ(px, (std::vector<double>{0, 1, 2}));
        EXPECT_EQ(py, k.expected);
        const int hxy = PlotXY(p, 2, x, k.y, 3, VAL_DOUBLE, k.type, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
        ASSERT_EQ(GetPlotData(p, 2, hxy, &px, &py, nullptr), 0);
        EXPECT_EQ(px, (std::vector<double>{10, 20, 30}));
        EXPECT_EQ(py, (std::vector<double>{k.expected[1], k.expected[2], k.expected[0]}));
        DeleteGraphPlot(p, 2, h, VAL_NO_DRAW);
        DeleteGraphPlot(p, 2, hxy, VAL_NO_DRAW);
    }
    EXPECT_EQ(GetNumGraphPlots(p, 2), 0);
}

}   // namespace
