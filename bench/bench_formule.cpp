// Formula and spectrum timings: a formula over 16384 points (kept and freshly typed), its preview in
// the formula panel, the spectrum alone and the spectrum window's update after an edit, measurements
// and markers included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/callbacks.h"
#include "core/formule.h"
#include "core/frequences.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

std::vector<double> sortie(NB_POINTS);

// The same formula again: parsed once, evaluated in bulk.
void BM_FormuleEvaluee(benchmark::State& state) {
    for (auto _ : state) {
        EvalueFormule("8191*sin(2*pi*t) * (t < 0.5 ? 1 : triangle(3*t))", 0, NB_POINTS - 1, sortie.data());
        benchmark::DoNotOptimize(sortie.data());
    }
}
BENCHMARK(BM_FormuleEvaluee)->Unit(benchmark::kMillisecond);

// A new formula each time, as while typing: parsed, then evaluated.
void BM_FormuleTapee(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        const std::string expr = "8191*sin(2*pi*t) * (t < 0.5 ? 1 : triangle(" + std::to_string(++k % 2 + 3) + "*t))";
        EvalueFormule(expr, 0, NB_POINTS - 1, sortie.data());
        benchmark::DoNotOptimize(sortie.data());
    }
}
BENCHMARK(BM_FormuleTapee)->Unit(benchmark::kMillisecond);

// One keystroke in the formula panel: evaluation, combination and the preview drawn.
void BM_FormuleApercu(benchmark::State& state) {
    GestionEdit(menu, barre::ITEM_FORMULE, &editeurCourant(), Panel[panneau::PRINC]);
    int k = 0;
    for (auto _ : state) {
        const std::string expr = "8000*sin(2*pi*" + std::to_string(++k % 2 + 3) + "*t)";
        UserSetCtrlVal(Panel[panneau::FORMULE], formule::EXPR, expr.c_str());
        ProcessDrawEvents();
    }
    UserClickCtrl(Panel[panneau::FORMULE], formule::QUITTER);
}
BENCHMARK(BM_FormuleApercu)->Unit(benchmark::kMillisecond);

void BM_Spectre(benchmark::State& state) {
    for (int i = 0; i < nbTab; ++i) Trace()[i] = 8000.0 * std::sin(i * 0.0061);
    std::vector<double> db(NB_RAIES);
    for (auto _ : state) {
        CalculeSpectre(Trace(), db.data());
        benchmark::DoNotOptimize(db.data());
    }
}
BENCHMARK(BM_Spectre)->Unit(benchmark::kMillisecond);

// The spectrum window's share of an edit: transform, THD, SNR, SFDR and crest factor, both markers'
// read-outs, seam read-out and its graph redrawn; as a line (0) or as stems (1).
void BM_SpectreMaj(benchmark::State& state) {
    const int s = Panel[panneau::SPECTRE];
    for (int i = 0; i < nbTab; ++i) Trace()[i] = 8000.0 * std::sin(i * 0.0061) + 80.0 * std::sin(i * 0.0183);
    GestionEdit(menu, barre::ITEM_SPECTRE, &editeurCourant(), Panel[panneau::PRINC]);
    SetCtrlVal(s, spectre::ETENDUE, 8192);
    UserSetCtrlVal(s, spectre::ETENDUE, 8192.0);   // every harmonic in view
    UserSetCtrlVal(s, spectre::AFFICHAGE, double(state.range(0)));
    UserSetCtrlVal(s, spectre::MARQUEUR1, 16.0);
    UserSetCtrlVal(s, spectre::MARQUEUR2, 48.0);
    ProcessDrawEvents();
    int k = 0;
    for (auto _ : state) {
        Trace()[100] = ++k % 2;
        editeurCourant().MajSpectre(Trace());
        ProcessDrawEvents();
    }
    UserSetCtrlVal(s, spectre::AFFICHAGE, 0.0);
    UserClickCtrl(s, spectre::QUITTER);
}
BENCHMARK(BM_SpectreMaj)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    InitUserInterface(&argc, argv);
    RegisterAppCallbacks();
    const std::string uir = GetProjectDirectory() + "/zempra.uir";
    for (int n : {panneau::PRINC, panneau::FORMULE, panneau::SPECTRE}) Panel[n] = LoadPanel(0, uir.c_str(), n);
    if (Panel[panneau::PRINC] <= 0) return 1;
    directory = GetProjectDirectory();
    menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    editeurCourant().Attache();
    SetPanelSize(Panel[panneau::PRINC], 800, 1280);
    DisplayPanel(Panel[panneau::PRINC]);
    ProcessDrawEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
