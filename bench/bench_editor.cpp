// Waveform editor timings in a 1280 x 800 main window: redraw (full and zoomed, in codes and in volts, with a compare
// trace, beside the floor of one polyline and Qt Charts' redraw of the same points), the overview strip's redraw and a
// pan from it, drawing, point table, model preview, undo/redo, an edit of the selection, a point dragged at deep zoom,
// a switch between documents. The "paints" counter is the window paints per iteration: every redraw is shown.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#ifdef ZEMPRA_BENCH_QTCHARTS
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#endif

#include "app/callbacks.h"
#include "editor/comparaison.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/documents.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

void Sinus() {
    for (int i = 0; i < nbTab; ++i) Trace()[i] = 8000.0 * std::sin(i * 0.0061);
}

QCustomPlot* Graphe() { return static_cast<QCustomPlot*>(GetCtrlWidget(Panel[panneau::PRINC], princ::GRAPHE)); }

// Counts the paint events of a widget.
class Peintures : public QObject {
public:
    explicit Peintures(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~Peintures() override { w_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
    long long n = 0;
    // Processes drawing events until the widget is painted (a top-level window's paint may wait
    // for the next round).
    void Attend() {
        const long long avant = n;
        for (int i = 0; i < 10 && n == avant; ++i) ProcessDrawEvents();
    }
    void Rapporte(benchmark::State& state) const {
        state.counters["paints"] = benchmark::Counter(double(n), benchmark::Counter::kAvgIterations);
    }

private:
    QWidget* w_;
};

// Shows a top-level window and waits (at most two seconds) until the window system shows it.
void Montre(QWidget* w) {
    w->show();
    QElapsedTimer t;
    t.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 2000) {
        ProcessSystemEvents();
        QThread::msleep(5);
    }
    ProcessDrawEvents();
}

void BM_MinMax(benchmark::State& state) {
    Sinus();
    Peintures peintures(Graphe());
    for (auto _ : state) {
        MinMax(Trace());
        ProcessDrawEvents();
    }
    peintures.Rapporte(state);
}
BENCHMARK(BM_MinMax)->Unit(benchmark::kMillisecond);

QWidget* Apercu() { return GetCtrlWidget(Panel[panneau::PRINC], princ::APERCU); }

// The overview strip alone after an edit, as MinMax redraws it: the outline of the 16384 points computed,
// plotted and the strip painted (budget: within the redraw's).
void BM_OverviewRedraw(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    ProcessDrawEvents();
    Peintures peintures(Apercu());
    for (auto _ : state) {
        Trace()[4100] = -Trace()[4100];
        editeurCourant().DessineApercu(Trace());
        peintures.Attend();
    }
    peintures.Rapporte(state);
}
BENCHMARK(BM_OverviewRedraw)->Unit(benchmark::kMillisecond);

// Panning at deep zoom (64 points in view) by dragging the span in the strip: the main graph and the strip
// repainted at each move.
void BM_OverviewPan(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    const int p = Panel[panneau::PRINC];
    for (int i = 0; i < 8; ++i) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    ProcessDrawEvents();
    double x0 = 0, x1 = 0;
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &x0, &x1);
    const double depart = (x0 + x1) / 2;
    UserGraphPress(p, princ::APERCU, depart, 0, false);
    Peintures peintures(Graphe());
    double x = depart;
    for (auto _ : state) {
        x = x > depart + 4000 ? depart - 4000 : x + 37;
        UserGraphDrag(p, princ::APERCU, x, 0);
        ProcessDrawEvents();
    }
    UserGraphRelease(p, princ::APERCU, x, 0);
    peintures.Rapporte(state);
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
}
BENCHMARK(BM_OverviewPan)->Unit(benchmark::kMillisecond);

// The same redraw zoomed in `range(0)` times on the point axis around the middle of the buffer.
void BM_MinMaxZoomed(benchmark::State& state) {
    Sinus();
    const int p = Panel[panneau::PRINC];
    for (int f = 1; f < state.range(0); f *= 2) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    ProcessDrawEvents();
    Peintures peintures(Graphe());
    for (auto _ : state) {
        MinMax(Trace());
        ProcessDrawEvents();
    }
    peintures.Rapporte(state);
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
    ProcessDrawEvents();
}
BENCHMARK(BM_MinMaxZoomed)->Arg(8)->Arg(256)->Unit(benchmark::kMillisecond);

// The same redraw in each unit of the view, in one run: 0 codes / points, 1 volts / seconds (the axes' ticks and
// the read-outs at the playback settings; the curve the same).
void BM_MinMaxUnits(benchmark::State& state) {
    Sinus();
    Editeur* e = &editeurCourant();
    workspace().document().setPlayback({1000.0, 2.0, 0.0});
    GestionEdit(menu, state.range(0) ? barre::ITEM_VOLTS : barre::ITEM_CODES, e, Panel[panneau::PRINC]);
    ProcessDrawEvents();
    Peintures peintures(Graphe());
    for (auto _ : state) {
        MinMax(Trace());
        ProcessDrawEvents();
    }
    peintures.Rapporte(state);
    GestionEdit(menu, barre::ITEM_CODES, e, Panel[panneau::PRINC]);
}
BENCHMARK(BM_MinMaxUnits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same redraw comparing with another open document (View > Compare with...): its faint trace under the curve
// and the figures in the strip, in each unit of the view (1: volts / seconds, the reference at other playback
// settings, so converted to the view's codes, and the differences in volts too).
void BM_MinMaxCompare(benchmark::State& state) {
    Sinus();
    core::WaveformDocument& doc = workspace().document();
    core::WaveformDocument& ref = workspace().nouveauDocument();
    for (int i = 0; i < nbTab; ++i) ref.data()[i] = 7000.0 * std::cos(i * 0.0061);
    ref.setPlayback({1000.0, 1.0, 0.0});
    workspace().choisitDocument(doc);
    Editeur* e = &editeurCourant();
    doc.setPlayback({1000.0, 2.0, 0.0});
    GestionEdit(menu, state.range(0) ? barre::ITEM_VOLTS : barre::ITEM_CODES, e, Panel[panneau::PRINC]);
    Reference r;
    r.genre = Reference::Document;
    r.document = &ref;
    e->comparaison().Compare(r);
    ProcessDrawEvents();
    Peintures peintures(Graphe());
    for (auto _ : state) {
        MinMax(Trace());
        ProcessDrawEvents();
    }
    peintures.Rapporte(state);
    e->comparaison().Arrete();
    workspace().fermeDocument(ref);
    GestionEdit(menu, barre::ITEM_CODES, e, Panel[panneau::PRINC]);
}
BENCHMARK(BM_MinMaxCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: a window of the graph's size painted white with one polyline of 2 x plot-width
// vertices (the sine's lowest and highest value in each pixel column), then flushed.
class Plancher : public QWidget {
public:
    Plancher() { setAttribute(Qt::WA_OpaquePaintEvent); }
    std::vector<QPointF> sommets;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::red, 1));
        p.drawPolyline(sommets.data(), int(sommets.size()));
    }
};

void BM_Floor(benchmark::State& state) {
    Sinus();
    const QRect r = Graphe()->axisRect()->rect();
    Plancher w;
    w.resize(Graphe()->size());
    const double pointsParColonne = double(nbTab) / r.width();
    for (int c = 0; c < r.width(); ++c) {
        const int debut = int(c * pointsParColonne), fin = std::min(nbTab, int((c + 1) * pointsParColonne) + 1);
        double bas = Trace()[debut], haut = bas;
        for (int i = debut; i < fin; ++i) {
            bas = std::min(bas, Trace()[i]);
            haut = std::max(haut, Trace()[i]);
        }
        const auto y = [&](double v) { return r.bottom() - (v + 8192.0) / 16383.0 * r.height(); };
        w.sommets.emplace_back(r.left() + c, y(bas));
        w.sommets.emplace_back(r.left() + c, y(haut));
    }
    Montre(&w);
    Peintures peintures(&w);
    for (auto _ : state) {
        w.update();
        peintures.Attend();
    }
    peintures.Rapporte(state);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

#ifdef ZEMPRA_BENCH_QTCHARTS
// Qt Charts replacing a line series' 16384 points in a view of the graph's size, painted and flushed.
void BM_QtChartsReplace(benchmark::State& state) {
    Sinus();
    QList<QPointF> points(nbTab);
    for (int i = 0; i < nbTab; ++i) points[i] = QPointF(i, Trace()[i]);
    auto* serie = new QLineSeries;
    serie->setPen(QPen(Qt::red, 1));
    auto* graphique = new QChart;
    graphique->setAnimationOptions(QChart::NoAnimation);
    graphique->legend()->hide();
    graphique->addSeries(serie);
    auto* ax = new QValueAxis;
    auto* ay = new QValueAxis;
    ax->setRange(0, nbTab - 1);
    ay->setRange(-8192, 8191);
    graphique->addAxis(ax, Qt::AlignBottom);
    graphique->addAxis(ay, Qt::AlignLeft);
    serie->attachAxis(ax);
    serie->attachAxis(ay);
    QChartView vue(graphique);
    vue.setRenderHint(QPainter::Antialiasing, false);
    vue.resize(Graphe()->size());
    serie->replace(points);
    Montre(&vue);
    Peintures peintures(vue.viewport());
    for (auto _ : state) {
        serie->replace(points);
        peintures.Attend();   // the scene tells the view through a queued call
    }
    peintures.Rapporte(state);
}
BENCHMARK(BM_QtChartsReplace)->Unit(benchmark::kMillisecond);
#endif

void BM_CurveMove(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    GestionEdit(menu, barre::ITEM_DESSIN, &editeurCourant(), Panel[panneau::PRINC]);
    UserGraphPress(Panel[panneau::PRINC], princ::GRAPHE, 100.0, 0.0, false);
    int k = 0;
    for (auto _ : state) {
        ++k;
        UserGraphDrag(Panel[panneau::PRINC], princ::GRAPHE, 100.0 + (k % 4000) * 3.0, (k % 200) * 40.0 - 4000.0);
        ProcessDrawEvents();
    }
    UserGraphRelease(Panel[panneau::PRINC], princ::GRAPHE, 100.0, 0.0);
    UserClickCtrl(Panel[panneau::PRINC], princ::QUITTER);
}
BENCHMARK(BM_CurveMove)->Unit(benchmark::kMillisecond);

void BM_OpenTable(benchmark::State& state) {
    Sinus();
    for (auto _ : state) {
        GestionEdit(menu, barre::ITEM_TABLEAU, &editeurCourant(), Panel[panneau::PRINC]);
        ProcessDrawEvents();
        state.PauseTiming();
        UserClickCtrl(Panel[panneau::TABLEAU], tableau::QUITTER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_ModelPreview(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    GestionEdit(menu, barre::ITEM_MATH, &editeurCourant(), Panel[panneau::PRINC]);
    UserSetCtrlVal(Panel[panneau::MATH], math::ACTION, 1.0);   // add
    int k = 0;
    for (auto _ : state) {
        UserSetCtrlVal(Panel[panneau::MATH], math::AMP, 1000.0 + (++k % 2));
        ProcessDrawEvents();
    }
    UserClickCtrl(Panel[panneau::MATH], math::QUITTER);
}
BENCHMARK(BM_ModelPreview)->Unit(benchmark::kMillisecond);

// One undo or one redo of a step that changed every point, redraw included.
void BM_UndoRedoFullBuffer(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    ViderHistorique();
    editeurCourant().Inverse();
    bool annule = false;
    for (auto _ : state) {
        if (annule)
            Retablir();
        else
            Annuler();
        annule = !annule;
        ProcessDrawEvents();
    }
    ViderHistorique();
}
BENCHMARK(BM_UndoRedoFullBuffer)->Unit(benchmark::kMillisecond);

// An edit of the selection over all 16384 points (Select all, then Invert values), one undo step and the redraw.
void BM_SelectionEdit(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    ViderHistorique();
    GestionEdit(menu, barre::ITEM_TOUT_SELECTIONNER, &editeurCourant(), Panel[panneau::PRINC]);
    for (auto _ : state) {
        GestionEdit(menu, barre::ITEM_INVERSE, &editeurCourant(), Panel[panneau::PRINC]);
        ProcessDrawEvents();
    }
    GestionEdit(menu, barre::ITEM_DESELECTIONNER, &editeurCourant(), Panel[panneau::PRINC]);
    ViderHistorique();
}
BENCHMARK(BM_SelectionEdit)->Unit(benchmark::kMillisecond);

// A point dragged with the mouse at deep zoom (128 points in view, drawn as markers): each move
// changes the point and repaints the graph.
void BM_PointDrag(benchmark::State& state) {
    Sinus();
    MinMax(Trace());
    ViderHistorique();
    const int p = Panel[panneau::PRINC];
    for (int i = 0; i < 7; ++i) ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_IN);
    ProcessDrawEvents();
    const int x = 8200;
    UserGraphPress(p, princ::GRAPHE, x, Trace()[x], false);
    Peintures peintures(Graphe());
    double y = Trace()[x];
    for (auto _ : state) {
        y = y > 4000 ? -4000 : y + 37;
        UserGraphDrag(p, princ::GRAPHE, x, y);
        ProcessDrawEvents();
    }
    UserGraphRelease(p, princ::GRAPHE, x, y);
    peintures.Rapporte(state);
    ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
    ViderHistorique();
}
BENCHMARK(BM_PointDrag)->Unit(benchmark::kMillisecond);

// Ctrl+Tab between two documents, a sine and a ramp, the views and the tabs following and the graph repainted: both
// seen whole (/0), or the ramp zoomed in with a selection (/1: the axes and the band change at each switch, the
// background under the curve is drawn again). Budget: no more than BM_MinMax.
void BM_SwitchDocument(benchmark::State& state) {
    Workspace& w = workspace();
    core::WaveformDocument& a = w.document();
    Sinus();
    MinMax(Trace());
    core::WaveformDocument& b = w.nouveauDocument();
    for (int i = 0; i < nbTab; ++i) Trace()[i] = i / 2 - 4096;
    MinMax(Trace());
    if (state.range(0)) {
        b.select(100, 900);
        ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_IN);
    }
    ProcessDrawEvents();
    Peintures peintures(Graphe());
    for (auto _ : state) {
        UserPressKeys(Panel[panneau::PRINC], "Ctrl+Tab");
        ProcessDrawEvents();
    }
    peintures.Rapporte(state);
    w.choisitDocument(a);
    w.fermeDocument(b);
    ProcessDrawEvents();
}
BENCHMARK(BM_SwitchDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    InitUserInterface(&argc, argv);
    RegisterAppCallbacks();
    // Settings (the view's units) of this run only, never the working folder's.
    QTemporaryDir reglages;
    dossierReglages = reglages.path().toStdString();
    const std::string uir = GetProjectDirectory() + "/zempra.uir";
    for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW})
        Panel[n] = LoadPanel(0, uir.c_str(), n);
    if (Panel[panneau::PRINC] <= 0) return 1;
    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    editeurCourant().Attache();
    ConnecteDocuments();
    SetPanelSize(Panel[panneau::PRINC], 800, 1280);
    DisplayPanel(Panel[panneau::PRINC]);
    ProcessDrawEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
