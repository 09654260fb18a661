// Thumbnails: the waveform library's first screen over 1000 .arb files from a warm cache, the same
// folder read with a cold cache (every file read and its outline kept), ten store thumbnails painted,
// alone and as the store library's window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <vector>

#include "core/arb_codec.h"
#include "core/vignette.h"
#include "core/waveform.h"
#include "files/bibliotheque.h"
#include "remote/stocks.h"

namespace {

constexpr int kFichiers = 1000;

QTemporaryDir& Dossier() {
    static QTemporaryDir d;
    static bool fait = false;
    if (!fait) {
        std::vector<double> p(core::kPoints);
        for (int f = 0; f < kFichiers; ++f) {
            for (int i = 0; i < core::kPoints; ++i)
                p[i] = std::round(8000 * std::sin(2 * M_PI * (f % 17 + 1) * i / core::kPoints));
            EcritArb(QFile::encodeName(d.filePath(QStringLiteral("w%1.arb").arg(f))).toStdString(), p.data());
        }
        fait = true;
    }
    return d;
}

void Attend(const Bibliotheque& b) {
    while (b.enAttente() > 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Opening the window over the folder until its first screen is painted, every outline in the cache.
void BM_LibraryWarmFirstScreen(benchmark::State& state) {
    QTemporaryDir cache;
    {
        Bibliotheque chauffe(Dossier().path(), cache.path(), nullptr);
        Attend(chauffe);
    }
    for (auto _ : state) {
        Bibliotheque b(Dossier().path(), cache.path(), nullptr);
        b.resize(900, 600);
        const QPixmap ecran = b.grab();
        benchmark::DoNotOptimize(ecran.cacheKey());
        if (b.enAttente() != 0) state.SkipWithError("cache not warm");
    }
}
BENCHMARK(BM_LibraryWarmFirstScreen)->Unit(benchmark::kMillisecond);

// A cold cache: the window shows at once, the outlines are read in the background until all are kept.
void BM_LibraryColdFill(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cache;
        state.ResumeTiming();
        Bibliotheque b(Dossier().path(), cache.path(), nullptr);
        Attend(b);
    }
}
BENCHMARK(BM_LibraryColdFill)->Unit(benchmark::kMillisecond);

// Ten store thumbnails painted from their outlines.
void BM_TenStoreThumbnails(benchmark::State& state) {
    std::vector<core::Vignette> v;
    std::vector<double> p(core::kPoints);
    for (int s = 0; s < 10; ++s) {
        for (int i = 0; i < core::kPoints; ++i)
            p[i] = s == 9 ? 0 : 7000 * std::sin(2 * M_PI * (s + 1) * i / core::kPoints);
        v.push_back(core::Esquisse(p.data()));
    }
    QImage ecran(1400, 120, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter peintre(&ecran);
        for (int s = 0; s < 10; ++s)
            peintre.drawPixmap(s * 140, 0, Bibliotheque::Image(v[s], QStringLiteral("(empty)")));
    }
}
BENCHMARK(BM_TenStoreThumbnails)->Unit(benchmark::kMillisecond);

// The store library once its ten stores are read: each item given its state (nine outlines, one empty
// store), then the window painted.
void BM_StoreLibraryPainted(benchmark::State& state) {
    std::vector<BibliothequeStocks::Etat> etats(10);
    std::vector<double> p(core::kPoints);
    for (int s = 0; s < 10; ++s) {
        etats[s].genre = s == 1 ? BibliothequeStocks::Etat::Vide : BibliothequeStocks::Etat::Forme;
        etats[s].nom = QStringLiteral("WAVE%1").arg(s + 1);
        for (int i = 0; i < core::kPoints; ++i) p[i] = 7000 * std::sin(2 * M_PI * (s + 1) * i / core::kPoints);
        etats[s].esquisse = core::Esquisse(p.data());
    }
    BibliothequeStocks b(nullptr, nullptr, nullptr);
    b.show();   // laid out as on the screen
    for (auto _ : state) {
        for (int s = 0; s < 10; ++s) b.montre(s + 1, etats[s]);
        const QPixmap ecran = b.grab();
        benchmark::DoNotOptimize(ecran.cacheKey());
    }
}
BENCHMARK(BM_StoreLibraryPainted)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
