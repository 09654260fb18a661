// Waveform editor timings in a 1280 x 800 main window: redraw, drawing, point table, model preview,
// undo/redo, an edit of the selection.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "editor/edition.h"
#include "editor/historique.h"
#include "platform/ui/userint.h"
#include "shell/callbacks.h"
#include "shell/main.h"

namespace {

void Sinus() {
    for (int i = 0; i < nbTab; ++i) tabTrace[i] = 8000.0 * std::sin(i * 0.0061);
}

void BM_MinMax(benchmark::State& state) {
    Sinus();
    for (auto _ : state) {
        MinMax(tabTrace);
        ProcessDrawEvents();
    }
}
BENCHMARK(BM_MinMax)->Unit(benchmark::kMillisecond);

void BM_CurveMove(benchmark::State& state) {
    Sinus();
    MinMax(tabTrace);
    GestionEdit(menu, barre::ITEM_DESSIN, nullptr, Panel[panneau::PRINC]);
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
        GestionEdit(menu, barre::ITEM_TABLEAU, nullptr, Panel[panneau::PRINC]);
        ProcessDrawEvents();
        state.PauseTiming();
        UserClickCtrl(Panel[panneau::TABLEAU], tableau::QUITTER);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_ModelPreview(benchmark::State& state) {
    Sinus();
    MinMax(tabTrace);
    GestionEdit(menu, barre::ITEM_MATH, nullptr, Panel[panneau::PRINC]);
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
    MinMax(tabTrace);
    ViderHistorique();
    Inverse();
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

// An edit of the selection over all 16384 points (Select all, then Invert), one undo step and the redraw.
void BM_SelectionEdit(benchmark::State& state) {
    Sinus();
    MinMax(tabTrace);
    ViderHistorique();
    GestionEdit(menu, barre::ITEM_TOUT_SELECTIONNER, nullptr, Panel[panneau::PRINC]);
    for (auto _ : state) {
        GestionEdit(menu, barre::ITEM_INVERSER, nullptr, Panel[panneau::PRINC]);
        ProcessDrawEvents();
    }
    GestionEdit(menu, barre::ITEM_DESELECTIONNER, nullptr, Panel[panneau::PRINC]);
    ViderHistorique();
}
BENCHMARK(BM_SelectionEdit)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    InitUserInterface(&argc, argv);
    RegisterAppCallbacks();
    const std::string uir = GetProjectDirectory() + "/zempra.uir";
    for (int n : {panneau::MATH, panneau::PRINC, panneau::TABLEAU, panneau::TABNEW})
        Panel[n] = LoadPanel(0, uir.c_str(), n);
    if (Panel[panneau::PRINC] <= 0) return 1;
    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    SetPanelSize(Panel[panneau::PRINC], 800, 1280);
    DisplayPanel(Panel[panneau::PRINC]);
    ProcessDrawEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
