// Imports of 10 million samples: a 10-million-line CSV (about 100 MB) up to the selection panel
// shown, against pandas' read_csv (its C engine) of the same file in the same run (skipped without
// pandas); a WAV and a .npy read into codes.
#include <benchmark/benchmark.h>

#include <sndfile.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <random>

#include "core/import_codec.h"
#include "editor/edition.h"
#include "files/fichier.h"
#include "platform/ui/userint.h"
#include "shell/callbacks.h"
#include "shell/main.h"

namespace {

constexpr int64_t N = 10000000;

QTemporaryDir& Dossier() {
    static QTemporaryDir d;
    return d;
}

// "-0.123456\n": 10 bytes a line.
const std::string& Csv() {
    static const std::string path = [] {
        const std::string p = QDir(Dossier().path()).filePath("big.csv").toStdString();
        std::string t;
        t.reserve(size_t(N) * 10);
        std::mt19937 g(3);
        char l[32];
        for (int64_t i = 0; i < N; ++i) {
            const int n = std::snprintf(l, sizeof l, "%.6f\n", double(int64_t(g() % 2000000) - 1000000) * 1e-6);
            t.append(l, size_t(n));
        }
        std::ofstream(p, std::ios::binary).write(t.data(), std::streamsize(t.size()));
        return p;
    }();
    return path;
}

const std::string& Wav() {
    static const std::string path = [] {
        const std::string p = QDir(Dossier().path()).filePath("big.wav").toStdString();
        SF_INFO info{};
        info.samplerate = 1000000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* sf = sf_open(p.c_str(), SFM_WRITE, &info);
        std::vector<short> s(N);
        for (int64_t i = 0; i < N; ++i) s[i] = short((i * 37) % 65536 - 32768);
        sf_write_short(sf, s.data(), N);
        sf_close(sf);
        return p;
    }();
    return path;
}

const std::string& Npy() {
    static const std::string path = [] {
        const std::string p = QDir(Dossier().path()).filePath("big.npy").toStdString();
        std::string h = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(N) + ",), }";
        while ((10 + h.size() + 1) % 64) h += ' ';
        h += '\n';
        std::string s = std::string("\x93NUMPY\x01\x00", 8) + char(h.size() & 0xFF) + char(h.size() >> 8) + h;
        std::vector<double> v(N);
        for (int64_t i = 0; i < N; ++i) v[i] = double(i % 16384) - 8192;
        std::ofstream f(p, std::ios::binary);
        f.write(s.data(), std::streamsize(s.size()));
        f.write(reinterpret_cast<const char*>(v.data()), std::streamsize(N * 8));
        return p;
    }();
    return path;
}

bool Panneaux(benchmark::State& st) {
    static int argc = 1;
    static char arg0[] = "bench_import";
    static char* argv[] = {arg0, nullptr};
    InitUserInterface(&argc, argv);
    RegisterAppCallbacks();
    const std::string uir = GetProjectDirectory() + "/zempra.uir";
    for (int p : {panneau::TRACE, panneau::IMPORTE})
        if (Panel[p] <= 0) Panel[p] = LoadPanel(0, uir.c_str(), p);
    if (Panel[panneau::TRACE] <= 0 || Panel[panneau::IMPORTE] <= 0) {
        st.SkipWithError("zempra.uir: import panels not loaded");
        return false;
    }
    return true;
}

// File > Import of the CSV: column panel with its preview, OK, selection panel drawn.
void BM_CsvToSelectionShown(benchmark::State& st) {
    if (!Panneaux(st)) return;
    const std::string& p = Csv();
    for (auto _ : st) {
        OuvertureImport(p);
        UserClickCtrl(Panel[panneau::IMPORTE], importe::OK);
        ProcessDrawEvents();
        st.PauseTiming();
        if (GetTopPopup() != Panel[panneau::TRACE] || nbSampleTRC != N) st.SkipWithError("selection panel not shown");
        TraitSelec(Panel[panneau::TRACE], trace::QUITTER, EVENT_COMMIT, nullptr, 0, 0);
        ProcessDrawEvents();
        st.ResumeTiming();
    }
}

// pandas.read_csv (C engine) of the same file, timed inside Python (interpreter start-up left out).
// Its processor time is reported too (cpu_ms): on a loaded machine wall times mostly measure waiting.
void BM_PandasReadCsv(benchmark::State& st) {
    const std::string& p = Csv();
    double cpu = 0;
    for (auto _ : st) {
        QProcess py;
        py.start("/usr/bin/python3", {"-c",
                                      "import sys, time\n"
                                      "try:\n    import pandas\nexcept ImportError:\n    print(-1); sys.exit()\n"
                                      "t, c = time.perf_counter(), time.process_time()\n"
                                      "a = pandas.read_csv(sys.argv[1], header=None, engine='c')\n"
                                      "t, c = time.perf_counter() - t, time.process_time() - c\n"
                                      "assert a.shape == (" +
                                          QString::number(N) + ", 1)\nprint(t, c)",
                                      QString::fromStdString(p)});
        py.waitForFinished(-1);
        const QList<QByteArray> r = py.readAllStandardOutput().trimmed().split(' ');
        const double t = r.value(0).toDouble();
        if (py.exitCode() != 0 || t <= 0) {
            st.SkipWithError("python3 with pandas not available");
            return;
        }
        st.SetIterationTime(t);
        cpu += r.value(1).toDouble();
    }
    st.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

// Reading whole files into codes (the file in the page cache).
void Lecture(benchmark::State& st, const std::string& path) {
    for (auto _ : st) {
        FichierImport f;
        FormatImport fmt;
        ErreurImport e;
        Valeurs v;
        Echantillons codes;
        const bool vu = f.ouvre(path) == IMP_OK && AnalyseImport(f.octets(), GenreImport(path), &fmt, &e) == IMP_OK;
        if (vu) f.precharge();
        if (!vu || LitColonneImport(f.octets(), fmt, 0, &v, &e) != IMP_OK ||
            CodesImport(v, ECHELLE_AJUSTE, 1, 0, &codes, &e) != IMP_OK || v.n != N) {
            st.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(codes[N - 1]);
    }
}

void BM_WavToCodes(benchmark::State& st) { Lecture(st, Wav()); }
void BM_NpyToCodes(benchmark::State& st) { Lecture(st, Npy()); }
void BM_CsvToCodes(benchmark::State& st) { Lecture(st, Csv()); }

}   // namespace

BENCHMARK(BM_CsvToSelectionShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PandasReadCsv)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CsvToCodes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WavToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NpyToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
