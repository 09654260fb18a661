// Waveform editor timings in a 1280 x 800 main window: redraw, drawing, point table, model preview.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "editor/edition.h"
#include "platform/ui/userint.h"
#include "shell/callbacks.h"
#include "shell/main.h"

namespace {

void Sinus()
{
    for (int i = 0; i < nbTab; ++i) tabTrace[i] = 8000.0 * std::sin(i * 0.0061);
}

void BM_MinMax(benchmark::State& state)
{
    Sinus();
    for (auto _ : state) {
        MinMax(tabTrace);
        ProcessDrawEvents();
    }
}
BENCHMARK(BM_MinMax)->Unit(benchmark::kMillisecond);

void BM_CurveMove(benchmark::State& state)
{
    Sinus();
    MinMax(tabTrace);
    GestionEdit(menu, 11, nullptr, Panel[9]);
    UserGraphPress(Panel[9], 2, 100.0, 0.0, false);
    int k = 0;
    for (auto _ : state) {
        ++k;
        UserGraphDrag(Panel[9], 2, 100.0 + (k % 4000) * 3.0, (k % 200) * 40.0 - 4000.0);
        ProcessDrawEvents();
    }
    UserGraphRelease(Panel[9], 2, 100.0, 0.0);
    UserClickCtrl(Panel[9], 3);
}
BENCHMARK(BM_CurveMove)->Unit(benchmark::kMillisecond);

void BM_OpenTable(benchmark::State& state)
{
    Sinus();
    for (auto _ : state) {
        GestionEdit(menu, 15, nullptr, Panel[9]);
        ProcessDrawEvents();
        state.PauseTiming();
        UserClickCtrl(Panel[12], 3);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_ModelPreview(benchmark::State& state)
{
    Sinus();
    MinMax(tabTrace);
    GestionEdit(menu, 13, nullptr, Panel[9]);
    UserSetCtrlVal(Panel[5], 10, 1.0);   // add
    int k = 0;
    for (auto _ : state) {
        UserSetCtrlVal(Panel[5], 7, 1000.0 + (++k % 2));
        ProcessDrawEvents();
    }
    UserClickCtrl(Panel[5], 3);
}
BENCHMARK(BM_ModelPreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    InitUserInterface(&argc, argv);
    RegisterAppCallbacks();
    const std::string uir = GetProjectDirectory() + "/zempra.uir";
    for (int n : {5, 9, 12, 13}) Panel[n] = LoadPanel(0, uir.c_str(), n);
    if (Panel[9] <= 0) return 1;
    menu = GetPanelMenuBar(Panel[9]);
    SetPanelSize(Panel[9], 800, 1280);
    DisplayPanel(Panel[9]);
    ProcessDrawEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
