// The waveform library window: listing, thumbnails from the cache or read in the background,
// filtering as one types, opening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/arb_codec.h"
#include "core/waveform.h"
#include "files/bibliotheque.h"
#include "shell/main.h"

namespace {

void EcritSinus(const QString& chemin, double amplitude) {
    std::vector<double> p(core::kPoints);
    for (int i = 0; i < core::kPoints; ++i) p[i] = std::round(amplitude * std::sin(2 * M_PI * i / core::kPoints));
    ASSERT_EQ(EcritArb(QFile::encodeName(chemin).toStdString(), p.data()), ARB_OK);
}

class BibliothequeUi : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qApp) {
            static int argc = 1;
            static char a0[] = "test_files";
            static char* argv[] = {a0, nullptr};
            new QApplication(argc, argv);
        }
        langue = 1;
        EcritSinus(dossier.filePath("Sine 10.arb"), 4000);
        EcritSinus(dossier.filePath("sine 2.arb"), 100);
        EcritSinus(dossier.filePath("Ramp.arb"), 0);   // all zero: shown as empty
        QFile pasUneForme(dossier.filePath("notes.txt"));
        ASSERT_TRUE(pasUneForme.open(QIODevice::WriteOnly));
        pasUneForme.write("no numbers here\n");
        pasUneForme.close();
        QFile autre(dossier.filePath("readme.md"));   // no waveform extension: not listed
        ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
        autre.close();
    }
    // Lets the background reading finish (a generous bound, not a timing).
    static bool Attend(const Bibliotheque& b) {
        QElapsedTimer t;
        t.start();
        while (b.enAttente() > 0 && t.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);
        return b.enAttente() == 0;
    }
    static QStringList Noms(const Bibliotheque& b) {
        QStringList n;
        for (int i = 0; i < b.liste()->count(); ++i)
            if (!b.liste()->item(i)->isHidden()) n << b.liste()->item(i)->text();
        return n;
    }
    QTemporaryDir dossier, cache;
};

TEST_F(BibliothequeUi, ListsWaveformsInNaturalOrderReadsThumbnailsOnceAndFilters) {
    QStringList ouverts;
    {
        Bibliotheque b(dossier.path(), cache.path(), [&](const QString& c) { ouverts << c; });
        EXPECT_EQ(b.fichiers(), 4);   // notes.txt is listed until read
        ASSERT_TRUE(Attend(b));
        EXPECT_EQ(b.enAttente(), 0);
        EXPECT_EQ(Noms(b), (QStringList{"Ramp.arb", "sine 2.arb", "Sine 10.arb"}));   // not a waveform: gone

        b.filtre(QStringLiteral("SINE"));
        EXPECT_EQ(Noms(b), (QStringList{"sine 2.arb", "Sine 10.arb"}));
        b.filtre(QStringLiteral("zzz"));
        EXPECT_EQ(b.visibles(), 0);
        b.filtre({});
        EXPECT_EQ(b.visibles(), 3);

        emit b.liste()->itemActivated(b.liste()->item(1));
        EXPECT_EQ(ouverts, QStringList{dossier.filePath("sine 2.arb")});
    }
    // A second window over the same folder takes every thumbnail from the cache at once.
    Bibliotheque b(dossier.path(), cache.path(), nullptr);
    EXPECT_EQ(b.enAttente(), 1);   // only notes.txt, which is no waveform, is read again
}

TEST_F(BibliothequeUi, ThumbnailsDrawTheOutlineOrTheEmptyMark) {
    std::vector<double> zero(core::kPoints, 0.0), sinus(core::kPoints);
    for (int i = 0; i < core::kPoints; ++i) sinus[i] = 8000 * std::sin(2 * M_PI * i / core::kPoints);
    const QImage vide = Bibliotheque::Image(core::Esquisse(zero.data()), QStringLiteral("(empty)")).toImage();
    const QImage forme = Bibliotheque::Image(core::Esquisse(sinus.data()), QStringLiteral("(empty)")).toImage();
    const QImage attente = Bibliotheque::Image(std::nullopt, {}).toImage();
    EXPECT_NE(vide, attente);
    EXPECT_NE(forme, attente);
    // The sine's crest is drawn near the top in the first quarter, its trough near the bottom.
    const auto rouge = [&](int x, int y) {
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const QRgb c =
                    forme.pixel(std::clamp(x + dx, 0, forme.width() - 1), std::clamp(y + dy, 0, forme.height() - 1));
                if (qRed(c) > 150 && qGreen(c) < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(rouge(forme.width() / 4, 3));
    EXPECT_TRUE(rouge(3 * forme.width() / 4, forme.height() - 4));
    EXPECT_FALSE(rouge(3 * forme.width() / 4, 3));
}

TEST_F(BibliothequeUi, AnEmptyOrMissingFolderSaysSo) {
    QTemporaryDir vide;
    Bibliotheque b(vide.path(), cache.path(), nullptr);
    EXPECT_EQ(b.fichiers(), 0);
    b.changeDossier(vide.filePath("absent"));
    EXPECT_EQ(b.fichiers(), 0);
    b.changeDossier(dossier.path());
    EXPECT_EQ(b.fichiers(), 4);
}

}   // namespace
