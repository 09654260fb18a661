// .arb codec: bytes, atomic save, refusal of bad files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <bit>
#include <cstring>
#include <limits>

#include "core/arb_codec.h"
#include "temp_files.h"

namespace {

// Checks that the .arb codec keeps each double bit for bit in a file of fixed size, and that a
// failed read or save leaves nothing half done. EcritArb and LitArb are tested on real files in a
// temporary folder, EncodeArb and DecodeArb on memory alone. The failure tests fill the buffer
// with a known value first, so a partial read would show.
TEST(Arb, WrittenAndReadBackBitIdentical) {
    QTemporaryDir d;
    static double ecrit[POINTS_ARB], lu[POINTS_ARB];
    for (int k = 0; k < POINTS_ARB; ++k) ecrit[k] = (k - 8192) + k / 7.0;
    ecrit[0] = -0.0;
    ecrit[1] = std::numeric_limits<double>::denorm_min();
    ecrit[2] = std::bit_cast<double>(0x7FF8000000000123ull);   // NaN with a payload
    ecrit[3] = 0.1;
    std::string p = d.filePath("w.arb").toStdString();
    ASSERT_EQ(EcritArb(p, ecrit), ARB_OK);
    std::string octets = Lit(p);
    ASSERT_EQ(octets.size(), size_t(131072));
    // little-endian: 0.1 is 0x3FB999999999999A, lowest byte first
    EXPECT_EQ(uint8_t(octets[24]), 0x9A);
    EXPECT_EQ(uint8_t(octets[31]), 0x3F);
    ASSERT_EQ(LitArb(p, lu), ARB_OK);
    // Bytes are compared because == would take -0.0 for 0.0 and would never match the NaN.
    EXPECT_EQ(std::memcmp(ecrit, lu, sizeof ecrit), 0);
}

TEST(Arb, SaveReplacesOldFileOnlyWhenComplete) {
    QTemporaryDir d;
    static double buf[POINTS_ARB];
    std::string p = Ecrit(d, "old.arb", "previous");
    buf[5] = 42;
    ASSERT_EQ(EcritArb(p, buf), ARB_OK);
    EXPECT_EQ(Lit(p).size(), size_t(131072));
    // a target that cannot be written leaves no file and reports it
    std::string absent = d.filePath("no/such/dir/x.arb").toStdString();
    EXPECT_NE(EcritArb(absent, buf), ARB_OK);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(absent)));
    // Only old.arb may remain, so this covers the save that replaced it as well as the one that
    // failed.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files).size(), 1);   // no temporary left behind
}

// One file is a byte short; another is 8 bytes too long, a whole extra double, so checking for a
// multiple of 8 would not be enough to refuse it.
TEST(Arb, BadFilesLeaveTheBufferUntouched) {
    QTemporaryDir d;
    static double buf[POINTS_ARB];
    for (int k = 0; k < POINTS_ARB; ++k) buf[k] = 7;
    struct Cas {
        std::string path;
        int attendu;
    } cas[] = {
        {d.filePath("missing.arb").toStdString(), ARB_ERR_OUVERTURE},
        {Ecrit(d, "short.arb", std::string(131071, '\x01')), ARB_ERR_TAILLE},
        {Ecrit(d, "long.arb", std::string(131080, '\x01')), ARB_ERR_TAILLE},
        {Ecrit(d, "empty.arb", ""), ARB_ERR_TAILLE},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(LitArb(c.path, buf), c.attendu) << c.path;
        for (int k = 0; k < POINTS_ARB; ++k) ASSERT_EQ(buf[k], 7) << c.path;
    }
}

TEST(Arb, DecodeRefusesAnyOtherSize) {
    // One spare byte, so the size that is too long by one still lies inside the array.
    static unsigned char octets[TAILLE_ARB + 1];
    static double buf[POINTS_ARB];
    buf[9] = 3.5;
    EncodeArb(buf, octets);
    for (size_t n : {size_t(0), size_t(TAILLE_ARB - 1), size_t(TAILLE_ARB + 1)}) {
        // The encoded bytes hold 3.5 here, so a refused decode that wrote anyway would replace
        // this 1.
        buf[9] = 1;
        EXPECT_FALSE(DecodeArb(octets, n, buf)) << n;
        EXPECT_EQ(buf[9], 1) << n;
    }
    EXPECT_TRUE(DecodeArb(octets, size_t(TAILLE_ARB), buf));
    EXPECT_EQ(buf[9], 3.5);
}

}   // namespace
