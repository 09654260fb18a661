// Imports of 10 million samples: a 10-million-line CSV (about 100 MB) up to the selection panel
// shown, against pandas' read_csv (its C engine) of the same file in the same run (skipped without
// pandas); a WAV, a .npy, a .mat (levels 5 and 7.3), a Tektronix .isf and a Keysight .bin read into codes.
#include <benchmark/benchmark.h>

#include <matio.h>
#include <sndfile.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "app/callbacks.h"
#include "core/import_codec.h"
#include "editor/edition.h"
#include "files/fichier.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

namespace {

// Each generator writes N samples and each check expects N back. The .bin headers store 4 * N plus
// their own size in 32-bit fields, 40000164 here, so N must stay below about 536 million.
constexpr int64_t N = 10000000;

// The folder is created on the first call and deleted with its files at program exit, so the
// generated files last through all repetitions.
QTemporaryDir& Dossier() {
    static QTemporaryDir d;
    return d;
}

// "-0.123456\n": 10 bytes a line.
const std::string& Csv() {
    // The lambda runs once, when the static is first initialised, and later calls return the
    // stored path. Benchmarks ask for the path before their timing loop, so writing the file is
    // not measured.
    static const std::string path = [] {
        const std::string p = QDir(Dossier().path()).filePath("big.csv").toStdString();
        std::string t;
        t.reserve(size_t(N) * 10);
        // The fixed seed gives the same values in each run.
        std::mt19937 g(3);
        char l[32];
        for (int64_t i = 0; i < N; ++i) {
            // The draw is made signed before the subtraction, which would otherwise wrap. A draw
            // of 0 gives "-1.000000" and 1999999 gives "0.999999", so a line takes at most the 10
            // bytes reserved.
            const int n = std::snprintf(l, sizeof l, "%.6f\n", double(int64_t(g() % 2000000) - 1000000) * 1e-6);
            t.append(l, size_t(n));
        }
        // The temporary stream is closed at the end of this statement, so the data is flushed
        // before the path is returned.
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
        // A sawtooth over the 16-bit range: i = 0 gives -32768, i = 1 gives -32731, and i = 1772
        // wraps to -32740.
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
        // Spaces pad the header so that the data starts at a multiple of 64. The 10 counts the
        // magic, version and length bytes, and the 1 the newline. Here the 64 characters are
        // padded to 117, the newline makes 118, and the data starts at byte 128.
        std::string h = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(N) + ",), }";
        while ((10 + h.size() + 1) % 64) h += ' ';
        h += '\n';
        // The explicit length 8 keeps the zero byte that ends the version, where a plain C string
        // would stop. The header length follows, low byte first.
        std::string s = std::string("\x93NUMPY\x01\x00", 8) + char(h.size() & 0xFF) + char(h.size() >> 8) + h;
        std::vector<double> v(N);
        for (int64_t i = 0; i < N; ++i) v[i] = double(i % 16384) - 8192;
        std::ofstream f(p, std::ios::binary);
        f.write(s.data(), std::streamsize(s.size()));
        // The doubles are written as they lie in memory, which matches '<f8' on a little-endian
        // machine.
        f.write(reinterpret_cast<const char*>(v.data()), std::streamsize(N * 8));
        return p;
    }();
    return path;
}

// 10 M doubles in one column, written by libmatio.
std::string Mat(mat_ft niveau, const char* nom) {
    const std::string p = QDir(Dossier().path()).filePath(nom).toStdString();
    std::vector<double> v(N);
    for (int64_t i = 0; i < N; ++i) v[i] = double(i % 16384) - 8192;
    size_t dims[2] = {size_t(N), 1};
    // Creation can fail, for instance when libmatio was built without support for the 7.3 level.
    // The path is then returned although nothing was written.
    mat_t* m = Mat_CreateVer(p.c_str(), nullptr, niveau);
    if (!m) return p;
    // The variable borrows v's storage instead of copying 80 MB, so v must outlive the write, and
    // Mat_VarFree leaves the data alone.
    matvar_t* x = Mat_VarCreate("x", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, v.data(), MAT_F_DONT_COPY_DATA);
    Mat_VarWrite(m, x, MAT_COMPRESSION_NONE);
    Mat_VarFree(x);
    Mat_Close(m);
    return p;
}
const std::string& Mat5() {
    static const std::string p = Mat(MAT_FT_MAT5, "big5.mat");
    return p;
}
const std::string& Mat73() {
    static const std::string p = Mat(MAT_FT_MAT73, "big73.mat");
    return p;
}

// 10 M big-endian int16 samples after a Tektronix preamble.
const std::string& Isf() {
    static const std::string path = [] {
        const std::string p = QDir(Dossier().path()).filePath("big.isf").toStdString();
        // The curve is a block announced by '#', the number of digits in the byte count, then the
        // count itself: 20000000 has 8 digits, giving "#820000000". The digit count must stay a
        // single digit.
        const std::string n = std::to_string(2 * N);
        std::string s = ":WFMPRE:BYT_NR 2;BIT_NR 16;ENCDG BIN;BN_FMT RI;BYT_OR MSB;NR_PT " + std::to_string(N) +
                        ";PT_FMT Y;YMULT 3.125E-5;YOFF 0;YZERO 0;:CURVE #" + std::to_string(n.size()) + n;
        const size_t debut = s.size();
        s.resize(debut + size_t(2 * N));
        for (int64_t i = 0; i < N; ++i) {
            const auto x = uint16_t(int16_t((i * 37) % 65536 - 32768));
            // High byte first, as BYT_OR MSB announces: i = 1 gives -32731, or 0x8025, stored as
            // 80 then 25.
            s[debut + size_t(2 * i)] = char(x >> 8);
            s[debut + size_t(2 * i + 1)] = char(x & 0xFF);
        }
        std::ofstream(p, std::ios::binary).write(s.data(), std::streamsize(s.size()));
        return p;
    }();
    return path;
}

// One waveform of 10 M float32 volts in a Keysight/Agilent .bin file.
const std::string& Bin() {
    static const std::string path = [] {
        const std::string p = QDir(Dossier().path()).filePath("big.bin").toStdString();
        auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
        // The pieces must add up to the 140 bytes announced by the first field: 20 + 28 + 8 + 56 +
        // 16 + 12.
        std::string onde = i32(140) + i32(1) + i32(1) + i32(int32_t(N)) + i32(1) + std::string(28, '\0') + i32(2) +
                           i32(1) + std::string(56, '\0') + std::string("1").append(15, '\0') + std::string(12, '\0');
        onde += i32(12) + std::string("\x01\x00\x04\x00", 4) + i32(int32_t(4 * N));
        // The total size counts the 12 bytes of this file header, the 152 bytes of onde and the
        // samples.
        std::string s = "AG10" + i32(int32_t(12 + onde.size() + 4 * N)) + i32(1) + onde;
        const size_t debut = s.size();
        s.resize(debut + size_t(4 * N));
        for (int64_t i = 0; i < N; ++i) {
            const float x = float(i % 2000) * 1e-3f - 1.0f;
            std::memcpy(&s[debut + size_t(4 * i)], &x, 4);
        }
        std::ofstream(p, std::ios::binary).write(s.data(), std::streamsize(s.size()));
        return p;
    }();
    return path;
}

// Makes the import panels available, loading only those not loaded yet. On false the benchmark is
// already marked as skipped and the caller must return.
bool Panneaux(benchmark::State& st) {
    // Static, so that the arguments stay valid after this function returns, should the interface
    // keep pointers to them.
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
        double largeur = 0;
        // The width control's maximum must equal the sample count, which shows that the panel
        // describes the whole file and not just that it opened.
        GetCtrlAttribute(Panel[panneau::TRACE], trace::LARGEUR, ATTR_MAX_VALUE, &largeur);
        if (GetTopPopup() != Panel[panneau::TRACE] || largeur != double(N))
            st.SkipWithError("selection panel not shown");
        // Closed outside the timing, so that the next import does not start with this panel still
        // up.
        UserClickCtrl(Panel[panneau::TRACE], trace::QUITTER);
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
        // -1 waits without limit, as the default of 30 seconds could cut off a slow read.
        py.waitForFinished(-1);
        const QList<QByteArray> r = py.readAllStandardOutput().trimmed().split(' ');
        const double t = r.value(0).toDouble();
        // Without pandas the script prints -1 and exits with code 0, so the time is tested too. If
        // Python cannot start, the output is empty and t is 0. A failed assert gives a nonzero
        // exit code.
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
    // The objects are new in each iteration, so nothing is reused, and their release is timed as
    // well.
    for (auto _ : st) {
        FichierImport f;
        FormatImport fmt;
        ErreurImport e;
        Valeurs v;
        Echantillons codes;
        const bool vu = f.ouvre(path) == IMP_OK && AnalyseImport(f.octets(), GenreImport(path), &fmt, &e) == IMP_OK;
        if (vu) f.precharge();
        // The tests run in order and stop at the first failure: fmt is used only after a
        // successful analysis, and v only once column 0 has been read. Comparing v.n with N
        // catches a partial read.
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
void BM_Mat5ToCodes(benchmark::State& st) { Lecture(st, Mat5()); }
void BM_Mat73ToCodes(benchmark::State& st) { Lecture(st, Mat73()); }
void BM_IsfToCodes(benchmark::State& st) { Lecture(st, Isf()); }
void BM_BinToCodes(benchmark::State& st) { Lecture(st, Bin()); }

}   // namespace

BENCHMARK(BM_CsvToSelectionShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Manual time makes the report use the seconds Python measured rather than the life of the
// process.
BENCHMARK(BM_PandasReadCsv)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CsvToCodes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WavToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NpyToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Mat5ToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Mat73ToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IsfToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BinToCodes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
