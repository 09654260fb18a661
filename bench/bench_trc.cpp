// .trc import of 10 million samples: the whole import up to the selection panel drawn,
// and its decode, repair, view and resampling steps alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <random>

#include "app/callbacks.h"
#include "editor/edition.h"
#include "files/fichier.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

namespace {

constexpr int64_t N = 10000000;

// Builds 40 MB of big-endian 32-bit words: 0x00080000 is laid down as 00 08 00 00. Each index
// divisible by 997, index 0 included, gets 0x80000000; the others fall in 0x60000..0x9FFFF. The
// seed is fixed, so runs can be compared with each other.
std::vector<unsigned char> Mots() {
    std::vector<unsigned char> o(4 * N);
    std::mt19937 g(7);
    for (int64_t i = 0; i < N; ++i) {
        uint32_t w = (i % 997 == 0) ? 0x80000000u : (0x80000u + (uint32_t(g()) % 0x40000u) - 0x20000u);
        o[4 * i] = uint8_t(w >> 24);
        o[4 * i + 1] = uint8_t(w >> 16);
        o[4 * i + 2] = uint8_t(w >> 8);
        o[4 * i + 3] = uint8_t(w);
    }
    return o;
}

// One copy, built at the first call and then shared by the benchmarks: they must leave it
// unchanged, hence the const reference.
const std::vector<unsigned char>& Donnees() {
    static const std::vector<unsigned char> d = Mots();
    return d;
}

void BM_Decode(benchmark::State& st) {
    Echantillons a = AlloueEchantillons(N);
    for (auto _ : st) {
        DecodeTrc(Donnees().data(), N, a.get());
        benchmark::DoNotOptimize(a[N - 1]);
    }
}

void BM_Repair(benchmark::State& st) {
    Echantillons a = AlloueEchantillons(N);
    // Decoded ahead of the loop, so that this step stays out of the repair's time.
    DecodeTrc(Donnees().data(), N, a.get());
    for (auto _ : st) {
        ReparerTrc(a.get(), N);
        benchmark::DoNotOptimize(a[N - 1]);
    }
}

void BM_View(benchmark::State& st) {
    Echantillons a = AlloueEchantillons(N);
    DecodeTrc(Donnees().data(), N, a.get());
    // Declared outside the loop, so that the vectors can keep their storage from one pass to the
    // next.
    std::vector<double> x, y;
    for (auto _ : st) {
        VueDecimee(a.get(), 0, N - 1, 2000, &x, &y);
        benchmark::DoNotOptimize(y.data());
    }
}

void BM_Resample(benchmark::State& st) {
    Echantillons a = AlloueEchantillons(N);
    DecodeTrc(Donnees().data(), N, a.get());
    // Static, to keep an array of NB_POINTS doubles off the stack.
    static double out[NB_POINTS];
    for (auto _ : st) {
        ReechantillonneTrc(a.get(), 0, N, out);
        benchmark::DoNotOptimize(out[NB_POINTS - 1]);
    }
}

void BM_ImportToPanelShown(benchmark::State& st) {
    // A Qt application object needs argc and argv valid for as long as it lives, which is longer
    // than one call of this function: hence static storage.
    static int argc = 1;
    static char arg0[] = "bench_trc";
    static char* argv[] = {arg0, nullptr};
    InitUserInterface(&argc, argv);
    RegisterAppCallbacks();
    const std::string uir = GetProjectDirectory() + "/zempra.uir";
    // The library calls this function once per repetition; a handle left in Panel by an earlier
    // call is reused rather than loaded again.
    if (Panel[panneau::TRACE] <= 0) Panel[panneau::TRACE] = LoadPanel(0, uir.c_str(), panneau::TRACE);
    if (Panel[panneau::TRACE] <= 0) {
        st.SkipWithError("zempra.uir: panel 10 not loaded");
        return;
    }
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("trace.trc").toStdString();
    {
        // 34 filler bytes go ahead of the samples, 40000034 bytes in all. The inner block closes
        // the stream, so the data is flushed before the import opens the file.
        std::ofstream f(path, std::ios::binary);
        f.write(std::string(34, 'H').data(), 34);
        f.write(reinterpret_cast<const char*>(Donnees().data()), std::streamsize(Donnees().size()));
    }
    for (auto _ : st) {
        OuvertureTrace(path);
        ProcessDrawEvents();
        // The click on QUITTER and the redraw after it are kept out of the measured time.
        st.PauseTiming();
        UserClickCtrl(Panel[panneau::TRACE], trace::QUITTER);
        ProcessDrawEvents();
        st.ResumeTiming();
    }
}

}   // namespace

BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resample)->Unit(benchmark::kMillisecond);
// Three imports in each of five repetitions, with the count fixed here rather than left to the
// library.
BENCHMARK(BM_ImportToPanelShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
