// zempra-cli formula run as a script runs it: exit status, the file written or not, the message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

#include "core/arb_codec.h"

namespace {

// Each test starts the built program with a formula command and looks at the exit status, the
// error stream and the output folder. Successful runs are read back with LitArb and compared with
// the same formula computed here in C++; refused runs must leave nothing behind. Outputs go to
// temporary folders, so the tests share no files.
struct Sortie {
    int code;
    std::string erreur;
};

// The caller gives the whole command line, "formula" included. If 30 seconds pass, the expectation
// fails the test and the QProcess destructor ends the child on return.
Sortie Lance(const QStringList& args) {
    QProcess p;
    p.start(ZEMPRA_BIN_DIR "/zempra-cli", args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardError().toStdString()};
}

TEST(CliFormula, WritesTheFormulaOverTheSpanOnAZeroBuffer) {
    QTemporaryDir dir;
    const QString out = dir.filePath("onde.arb");
    // The "--" ends the options, as the expression itself begins with a minus sign. Over the span
    // t runs from 0 by steps of 1/64, while n stays the point number in the whole buffer. At point
    // 116, t is 0.25 and the result -20000 + 116 = -19884, clipped to -8192.
    const Sortie s = Lance({"formula", "-o", out, "--first", "100", "--last", "163", "--", "-20000*sin(2*pi*t) + n"});
    ASSERT_EQ(s.code, 0) << s.erreur;
    // The values beyond the 14-bit range are clipped, and the user is told how many and how far.
    EXPECT_NE(s.erreur.find("values outside -8192..8191"), std::string::npos) << s.erreur;
    // Both ends of the span count: 163 - 100 + 1 = 64.
    EXPECT_NE(s.erreur.find(" of 64 values"), std::string::npos) << s.erreur;
    EXPECT_EQ(Lance({"formula", "-o", dir.filePath("b.arb"), "8191*sin(2*pi*t)"}).erreur, "");   // within: silent
    // Filled with -1 so that a point LitArb failed to set cannot pass for the expected 0 outside
    // the span.
    std::vector<double> v(POINTS_ARB, -1.0);
    ASSERT_EQ(LitArb(out.toStdString(), v.data()), ARB_OK);
    for (int i = 0; i < POINTS_ARB; ++i) {
        double attendu = 0.0;
        if (i >= 100 && i <= 163)
            attendu =
                std::fmin(8191.0, std::fmax(-8192.0, -20000 * std::sin(2 * std::acos(-1.0) * (i - 100) / 64) + i));
        // The tolerance leaves no room for rounding to whole codes: point 101 expects about
        // -1859.34.
        ASSERT_NEAR(v[i], attendu, 1e-6) << "point " << i;
    }
}

// ts and f at the frequency given: one period of a sine over the buffer, and the frequency's own value.
TEST(CliFormula, SecondsAndFrequency) {
    QTemporaryDir dir;
    const QString out = dir.filePath("onde.arb");
    // The sine is 0 at point 0, so the added term leaves exactly f there, 2500. Elsewhere f*ts
    // equals i / POINTS_ARB, whatever the frequency.
    ASSERT_EQ(Lance({"formula", "-o", out, "--frequency", "2500", "8000*sin(2*pi*f*ts) + (n == 0 ? f : 0)"}).code, 0);
    std::vector<double> v(POINTS_ARB, -1.0);
    ASSERT_EQ(LitArb(out.toStdString(), v.data()), ARB_OK);
    EXPECT_NEAR(v[0], 2500, 1e-6);
    for (int i = 1; i < POINTS_ARB; i += 1111)
        EXPECT_NEAR(v[i], 8000 * std::sin(2 * std::acos(-1.0) * i / POINTS_ARB), 0.5) << "point " << i;
    for (const char* faux : {"0", "-5", "abc"}) {
        const Sortie s = Lance({"formula", "-o", dir.filePath("x.arb"), "--frequency", faux, "f"});
        EXPECT_EQ(s.code, 1) << faux;
        EXPECT_NE(s.erreur.find("--frequency takes a frequency above 0"), std::string::npos) << s.erreur;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.arb")));
}

// Status 2 covers a formula that cannot be parsed or computed and an output type that cannot be
// written; status 1 covers the options. Positions count from 1: the unclosed bracket is reported
// at character 16, just past the 15 typed. For 1/(n-5), one failing point is enough to prevent the
// whole file.
TEST(CliFormula, BadInputAndUsageWriteNothing) {
    struct Cas {
        QStringList args;
        int code;
        const char* message;   // part of the error
    } const cas[] = {
        {{"formula", "8191*sin(2*pi*t", "-o", "x.arb"}, 2, "character 16"},
        {{"formula", "3 +* 4", "-o", "x.arb"}, 2, "Unexpected \"*\" at character 4"},
        {{"formula", "1/(n-5)", "-o", "x.arb", "--last", "10"}, 2, "point 5"},
        {{"formula", "t", "-o", "x.xyz"}, 2, "cannot write"},
        {{"formula", "t"}, 1, "-o OUT expected"},
        {{"formula", "-o", "x.arb"}, 1, "one EXPR expected"},
        {{"formula", "t", "-o", "x.arb", "--first", "10", "--last", "9"},
         1,
         "--last takes a point number from --first (10)"},
        {{"formula", "t", "-o", "x.arb", "--last", "16384"},
         1,
         "--last takes a point number from --first (0) to 16383, not '16384'"},
        {{"formula", "t", "-o", "x.arb", "--first", "abc"},
         1,
         "--first takes a point number from 0 to 16383, not 'abc'"},
        {{"formula", "t", "-o", "x.arb", "--bogus"}, 1, "bogus"},
    };
    for (const Cas& c : cas) {
        // A new folder for each case, so that the emptiness check speaks for this run alone.
        QTemporaryDir dir;
        QStringList args = c.args;
        // Only the output names begin with "x."; they are moved into the folder, and formulas and
        // options pass unchanged.
        for (QString& a : args)
            if (a.startsWith("x.")) a = dir.filePath(a);
        const Sortie s = Lance(args);
        EXPECT_EQ(s.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_NE(s.erreur.find(c.message), std::string::npos) << s.erreur;
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << c.args.join(' ').toStdString();
    }
}

}   // namespace
