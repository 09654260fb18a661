// A capture of 10 million samples brought to 16384 points by each resampling rule (band-limited
// within 300 ms on two cores), and the spectrum with its measurements (within 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/frequences.h"
#include "core/reechantillonnage.h"

namespace {

constexpr int64_t N = 10000000;

// Tones and noise in codes: the content a long capture has.
const std::vector<int32_t>& Capture() {
    static const std::vector<int32_t> a = [] {
        std::vector<int32_t> v(N);
        std::mt19937 g(7);
        std::uniform_int_distribution<int> bruit(-200, 200);
        for (int64_t i = 0; i < N; ++i)
            v[size_t(i)] = int32_t(std::lround(5000 * std::sin(2 * std::numbers::pi * 37 * double(i) / N) +
                                               1500 * std::sin(0.01 * double(i)))) +
                           bruit(g);
        return v;
    }();
    return a;
}

void BM_Resample(benchmark::State& st) {
    const auto methode = core::Reechantillonnage(st.range(0));
    const int64_t w = st.range(1);
    const std::vector<int32_t>& a = Capture();   // made before the clock runs
    std::vector<double> out(core::kPoints);
    for (auto _ : st) {
        core::Reechantillonne(a.data(), 0, w, methode, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    st.SetLabel(methode == core::Reechantillonnage::Choix      ? "pick"
                : methode == core::Reechantillonnage::Lineaire ? "linear"
                                                               : "sinc");
}

// What a spectrum view does on each change: the spectrum, then THD, SNR, SFDR and crest factor.
void BM_SpectrumMeasured(benchmark::State& st) {
    std::vector<double> v(core::kPoints), db(NB_RAIES);
    for (int i = 0; i < core::kPoints; ++i)
        v[size_t(i)] = std::clamp(std::nearbyint(9000 * std::sin(2 * std::numbers::pi * i / core::kPoints)), -8192.0,
                                  8191.0);   // a clipped sine
    for (auto _ : st) {
        CalculeSpectre(v.data(), db.data());
        const MesuresSpectre m = MesureSpectre(db.data());
        const double crete = FacteurCrete(v.data(), core::kPoints);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(crete);
    }
}

}   // namespace

BENCHMARK(BM_Resample)
    ->ArgsProduct({{int(core::Reechantillonnage::Choix), int(core::Reechantillonnage::Lineaire),
                    int(core::Reechantillonnage::Sinc)},
                   {N}})
    ->Args({int(core::Reechantillonnage::Sinc), 2500})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()   // CPU: every thread's time, what an idle machine's cores would spend
    ->UseRealTime();
BENCHMARK(BM_SpectrumMeasured)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
