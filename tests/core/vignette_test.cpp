// Thumbnails of waveforms and their cache: outline, reuse, staleness, damage.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/arb_codec.h"
#include "core/vignette.h"
#include "core/waveform.h"

namespace {

using core::CacheVignettes;
using core::Esquisse;
using core::Vignette;

// One period over the whole waveform, rounded to whole codes. A positive amplitude has its crest
// at kPoints / 4 and its trough at three quarters; a negative one swaps them.
std::vector<double> Sinus(double amplitude) {
    std::vector<double> p(core::kPoints);
    for (int i = 0; i < core::kPoints; ++i)
        p[i] = std::round(amplitude * std::sin(2 * std::numbers::pi * i / core::kPoints));
    return p;
}

TEST(Vignette, OutlineHoldsEachColumnsExtremesAndKnowsAnEmptyStore) {
    const Vignette zero = Esquisse(std::vector<double>(core::kPoints, 0.0).data());
    EXPECT_TRUE(zero.vide);

    std::vector<double> p = Sinus(8000);
    p[5000] = 1e9;   // limited, as the generator would hold it
    p[9000] = -1e9;
    const Vignette v = Esquisse(p.data());
    EXPECT_FALSE(v.vide);
    // Each column covers this many consecutive points, so dividing a point's index by it gives the
    // column holding its extreme.
    constexpr int parColonne = core::kPoints / Vignette::kColonnes;
    EXPECT_EQ(v.max[5000 / parColonne], 8191);
    EXPECT_EQ(v.min[9000 / parColonne], -8192);
    // This column lies before the exact crest at kPoints / 4, but the sine next to it is so close
    // to 1 that it rounds to 8000 as well.
    EXPECT_EQ(v.max[Vignette::kColonnes / 4 - 1], 8000);   // the crest ends the first quarter
    EXPECT_EQ(v.min[0], 0);
    for (int c = 0; c < Vignette::kColonnes; ++c) EXPECT_LE(v.min[c], v.max[c]);
}

// Each test gets its own temporary directory, with the waveforms in it and the cache in a
// subdirectory. dir must stay declared before cache, whose initializer uses its path.
class Cache : public ::testing::Test {
protected:
    // Writing the same name again replaces the contents. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    QString fichier(const char* nom, const std::vector<double>& p) {
        const QString f = dir.filePath(QString::fromLatin1(nom));
        EXPECT_EQ(EcritArb(QFile::encodeName(f).toStdString(), p.data()), ARB_OK);
        return f;
    }
    QTemporaryDir dir;
    CacheVignettes cache{dir.filePath(QStringLiteral("cache"))};
};

// trouve only looks up a kept outline, while pour also reads the file and keeps the result.
TEST_F(Cache, ReadOnceThenKeptUntilTheFileChanges) {
    const QString f = fichier("a.arb", Sinus(4000));
    EXPECT_FALSE(cache.trouve(f));
    const auto premier = cache.pour(f);
    ASSERT_TRUE(premier);
    EXPECT_EQ(cache.trouve(f), premier);

    // Same size, new contents and time: the kept outline is stale and read again.
    fichier("a.arb", Sinus(-2000));
    QFile q(f);
    ASSERT_TRUE(q.open(QIODevice::ReadWrite));
    // Both versions have the same size and may be written within the same tick of the clock, so
    // the time is moved a minute on to make the change visible.
    ASSERT_TRUE(q.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    q.close();
    EXPECT_FALSE(cache.trouve(f));
    const auto second = cache.pour(f);
    ASSERT_TRUE(second);
    // The inverted sine starts at 0 and goes down, which only the new contents can give.
    EXPECT_EQ(second->max[0], 0);
    EXPECT_EQ(second->min[Vignette::kColonnes / 4 - 1], -2000);
}

TEST_F(Cache, DamagedEntriesAndFilesThatAreNoWaveformGiveNothing) {
    const QString f = fichier("b.arb", Sinus(100));
    ASSERT_TRUE(cache.pour(f));
    const QStringList entrees = QDir(dir.filePath(QStringLiteral("cache"))).entryList(QDir::Files);
    // One waveform leaves one file in the cache, so the entry cut below is the one for b.arb.
    ASSERT_EQ(entrees.size(), 1);
    QFile e(dir.filePath(QStringLiteral("cache/") + entrees.front()));
    ASSERT_TRUE(e.open(QIODevice::ReadWrite));
    e.resize(10);
    e.close();
    // An entry cut to 10 bytes counts as absent rather than as an outline.
    EXPECT_FALSE(cache.trouve(f));
    EXPECT_TRUE(cache.pour(f));   // read again and kept whole
    EXPECT_TRUE(cache.trouve(f));

    QFile court(dir.filePath(QStringLiteral("court.arb")));
    ASSERT_TRUE(court.open(QIODevice::WriteOnly));
    court.write("123");
    court.close();
    // A file too short for a waveform, a missing file and a directory each give an empty result.
    EXPECT_FALSE(cache.pour(court.fileName()));
    EXPECT_FALSE(cache.pour(dir.filePath(QStringLiteral("absent.arb"))));
    EXPECT_FALSE(cache.pour(dir.path()));
}

}   // namespace
