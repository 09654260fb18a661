// zempra-cli convert, run as a user would: exit statuses, messages, files written or not.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

#include "common/fixtures_texte.h"
#include "core/arb_codec.h"
#include "core/export_codec.h"
#include "core/import_codec.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/garde_processus.h"

namespace {

// The tests write small input files into a temporary folder, start the built program as a child
// process through Lance, and judge it by its exit status and its error stream. Where a conversion
// must succeed, the .arb result is read back in this process with LitArb and compared point by
// point with codes worked out by hand, by the import library, or known beforehand. Each test has
// its own folder from the Convert fixture, so file names may repeat between tests. Within a test
// the order matters, since later runs may read or overwrite what earlier ones wrote.
struct Resultat {
    int code;
    QString erreur;
};

// Puts "convert" in front of the arguments, so callers list only what follows it. The child has up
// to 60 seconds; its standard error is kept because the reports and messages checked here arrive
// there.
Resultat Lance(const QStringList& args) {
    QProcess p;
    p.start(QString(ZEMPRA_BIN_DIR) + "/zempra-cli", QStringList{"convert"} + args);
    if (!p.waitForFinished(60000)) p.kill();   // never left running
    // Returns at once when the child has already finished. After kill() it waits up to 5 seconds
    // for the end to be noticed before the exit code and output are read.
    p.waitForFinished(5000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

class Convert : public ::testing::Test {
protected:
    QString Chemin(const char* n) const { return QDir(dir.path()).filePath(n); }
    // The file is opened without text translation, so binary inputs keep their exact bytes, and an
    // existing file of that name is replaced. Leaving the function destroys f, which flushes and
    // closes the file before a child process can read it.
    QString Fichier(const char* n, const QByteArray& contenu) const {
        QFile f(Chemin(n));
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
        return f.fileName();
    }
    QTemporaryDir dir;
};

// Follows the codes through a chain in which each step reads the file the previous one wrote. The
// first step fits -2, 1, 2, 0 to full scale: 2 becomes 8191, so one unit is 4095.5 codes and 1
// rounds to the even 4096. The later steps ask for "codes", as a second scaling could hide a value
// changed on the way.
TEST_F(Convert, BothWaysThroughEveryFormat) {
    const QString csv = Fichier("scope.csv", "# scope\nTime,Volt\n0,-2\n1,1\n2,2\n3,0\n");
    // CSV -> .npy -> .wav -> .csv -> .arb: with raw codes after the first fit, the codes stay
    struct Etape {
        QString in, out;
        QStringList options;
    } etapes[] = {
        {csv, Chemin("a.npy"), {"--column", "2", "--scale", "fit"}},
        {Chemin("a.npy"), Chemin("b.wav"), {"--scale", "codes", "--rate", "8000"}},
        {Chemin("b.wav"), Chemin("c.csv"), {"--scale", "codes"}},
        {Chemin("c.csv"), Chemin("d.arb"), {"--column", "2", "--scale", "codes"}},
    };
    for (const Etape& e : etapes) {
        // Both checks are assertions that stop the test, because the next step has no input if
        // this one failed.
        const Resultat r = Lance(QStringList{e.in, e.out} + e.options);
        ASSERT_EQ(r.code, 0) << r.erreur.toStdString();
        ASSERT_TRUE(QFile::exists(e.out)) << e.out.toStdString();
    }
    // LitArb fills a buffer owned by the caller, so the vector must already have POINTS_ARB
    // elements.
    std::vector<double> arb(POINTS_ARB);
    ASSERT_EQ(LitArb(Chemin("d.arb").toStdString(), arb.data()), ARB_OK);
    // 4 samples into 16384 points, linear as a text file is by default: each sample every 4096 points, lines
    // between (halves to even), the last quarter back toward the first sample
    EXPECT_EQ(arb[0], -8191);
    // Halfway between -8191 and 4096 is -2047.5, which rounds to the even -2048.
    EXPECT_EQ(arb[2048], -2048);
    EXPECT_EQ(arb[4096], 4096);
    EXPECT_EQ(arb[8192], 8191);
    EXPECT_EQ(arb[12288], 0);
    // One point before the wrap, the line from 0 back to -8191 has gone 4095/4096 of the way:
    // about -8189.0002, hence -8189 and not -8191.
    EXPECT_EQ(arb[POINTS_ARB - 1], -8189);

    // interval and volts: samples 1..2 at 2 V peak to peak, offset 0 -> 1 V is 8191
    ASSERT_EQ(Lance({csv, Chemin("e.arb"), "--column", "2", "--start", "1", "--width", "2", "--scale", "volts", "--amp",
                     "2", "--offset", "0"})
                  .code,
              0);
    ASSERT_EQ(LitArb(Chemin("e.arb").toStdString(), arb.data()), ARB_OK);
    EXPECT_EQ(arb[0], 8191);
    EXPECT_EQ(arb[POINTS_ARB - 1], 8191);   // 2 V limited
}

// Status 1 means the command line itself is refused; status 2 means it was understood but the
// input cannot deliver. So "--step 0" gives 1, while "--step 3" is well formed and gives 2 because
// the file has no such step. The input files are created while the table is built, before the
// first run.
TEST_F(Convert, BadInputAndUsage) {
    const QString bon = Fichier("ok.csv", "1\n2\n3\n");
    // The length 68 is explicit because the text contains zero bytes, where a plain C string would
    // end. It is 10 bytes of preamble plus the 58 (0x3a) header bytes announced there. The
    // expected "byte 20" counts from 0: 10 bytes into the header stands the quote that opens
    // '<f3'.
    const QString npy =
        Fichier("bad.npy",
                QByteArray("\x93NUMPY\x01\x00\x3a\x00{'descr': '<f3', 'fortran_order': False, 'shape': (2,)}  \n", 68));
    struct Cas {
        const char* nom;
        QStringList args;
        int code;
        // Only a part of the error text, so the surrounding wording can change without breaking
        // the case.
        const char* message;
    } cas[] = {
        {"bad line", {Fichier("bad.csv", "v\n1\n2\nx\n"), Chemin("o.npy")}, 2, "(line 4): x"},
        {"bad npy header", {npy, Chemin("o.wav")}, 2, "Unsupported data type (byte 20): <f3"},
        {"no column 3", {bon, Chemin("o.csv"), "--column", "3"}, 2, "Column or channel missing"},
        {"missing input", {Chemin("none.wav"), Chemin("o.arb")}, 2, "Error opening file"},
        {"not a sound file", {Fichier("t.wav", "text"), Chemin("o.arb")}, 2, "Unreadable sound file (byte"},
        {"no arguments", {}, 1, "IN and OUT"},
        {"unknown output", {bon, Chemin("o.txt")}, 1, "OUT must end"},
        {"bad scale", {bon, Chemin("o.arb"), "--scale", "loud"}, 1, "--scale takes codes, fit or volts"},
        {"column 0", {bon, Chemin("o.arb"), "--column", "0"}, 1, "--column takes a number from 1"},
        {"column and channel", {bon, Chemin("o.arb"), "--column", "1", "--channel", "1"}, 1, "cannot both"},
        {"amplitude 0", {bon, Chemin("o.arb"), "--amp", "0"}, 1, "--amp takes a number above 0"},
        {"amplitude inf", {bon, Chemin("o.csv"), "--amp", "inf"}, 1, "--amp takes a number above 0"},
        {"amplitude nan", {bon, Chemin("o.csv"), "--amp", "nan"}, 1, "--amp takes a number above 0"},
        {"amplitude 1e300", {bon, Chemin("o.csv"), "--amp", "1e300"}, 1, "--amp takes a number above 0"},
        {"offset inf", {bon, Chemin("o.csv"), "--offset", "-inf"}, 1, "--offset takes a number"},
        {"offset nan", {bon, Chemin("o.csv"), "--offset", "nan"}, 1, "--offset takes a number"},
        {"rate 0", {bon, Chemin("o.wav"), "--rate", "0"}, 1, "--rate takes a number"},
        {"rate inf", {bon, Chemin("o.wav"), "--rate", "inf"}, 1, "--rate takes a number"},
        {"start -1", {bon, Chemin("o.arb"), "--start", "-1"}, 1, "--start takes"},
        {"step 0", {bon, Chemin("o.arb"), "--step", "0"}, 1, "--step takes"},
        {"step 3 of none", {bon, Chemin("o.arb"), "--step", "3"}, 2, "Step not in the file: 3"},
        {"bad separator", {bon, Chemin("o.arb"), "--separator", "pipe"}, 1, "--separator takes"},
        {"bad decimal", {bon, Chemin("o.arb"), "--decimal", "dot"}, 1, "--decimal takes"},
        {"both commas",
         {bon, Chemin("o.arb"), "--separator", "comma", "--decimal", "comma"},
         1,
         "cannot be read apart"},
        {"hanging WAV",
         {Fichier("hang.wav", QByteArray::fromHex("52494646 34000000 57415645 666d7420 10000000 01000100 "
                                                  "401f0000 0840005b 52463634 4c495354 64617461 1090ffff "
                                                  "ffffffff ffffffff f7ffffff ffffc03b")),
          Chemin("o.arb")},
         2,
         "Invalid header (byte 20): fmt"},
        {"width 1", {bon, Chemin("o.arb"), "--width", "1"}, 1, "--width"},
        {"bad resampling", {bon, Chemin("o.arb"), "--resample", "cubic"}, 1, "--resample takes pick, linear or sinc"},
        {"unknown option", {bon, Chemin("o.arb"), "--loud"}, 1, "loud"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Resultat r = Lance(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.erreur.contains(c.message)) << r.erreur.toStdString();
        // Every output name used in the table is checked after every case, since all cases share
        // one folder. A file left by one case would therefore also fail the cases after it.
        for (const char* n : {"o.npy", "o.wav", "o.csv", "o.arb", "o.txt"}) EXPECT_FALSE(QFile::exists(Chemin(n))) << n;
    }
}

// Four samples brought to 16384 points, the four taken as one period: picked as a trace, on the
// line between neighbours (the last quarter back toward the first sample), or band-limited (through
// every sample). A .trc trace takes the same choice; without one, a .trc is picked and any other file
// drawn linear, as the selection panel offers them.
TEST_F(Convert, ResamplingChoices) {
    const QString csv = Fichier("quatre.csv", "0\n-2\n1\n2\n");   // fit: 0, -8191, 4096, 8191
    QByteArray trc(34, '\0');
    for (int v : {0, -8191, 4096, 8191}) {
        // Builds a 20-bit word with zero at 0x80000 and the code shifted up by 4 bits: -8191 gives
        // 0x60010, 0 gives 0x80000 and 8191 gives 0x9FFF0. The conversion to unsigned comes before
        // the shift so that negative codes wrap in a defined way. These are the codes the CSV
        // reaches by fitting, so both inputs share the expected points.
        const uint32_t w = ((uint32_t(v) << 4) + 0x80000u) & 0xFFFFFu;
        // The bytes go out from highest to lowest, whatever the byte order of the machine.
        trc.append(char(w >> 24)).append(char(w >> 16)).append(char(w >> 8)).append(char(w));
    }
    const QString trace = Fichier("quatre.trc", trc);
    // Same bytes under an upper-case ending: the default method must not depend on the case of the
    // extension.
    const QString majuscules = Fichier("QUATRE.TRC", trc);
    using Points = std::vector<std::pair<int, double>>;
    // A picked point keeps the sample it falls in, without moving to the nearest one: point 16383
    // lies at 16383 / 4096 = 3.9998 samples and still gives sample 3, 8191.
    const Points pick = {{1, 0}, {4097, -8191}, {16383, 8191}};
    const Points linear = {{2048, -4096}, {4096, -8191}, {16383, 2}};   // -4095.5 to even; 8191 / 4096
    // Multiples of 4096 must return the samples themselves. Halfway, at 2048, the mean of 1024 and
    // the one-cycle component of about -7240 add up to -6216, while the two-cycle component passes
    // through zero.
    const Points sinc = {{0, 0}, {2048, -6216}, {4096, -8191}, {8192, 4096}, {12288, 8191}, {14336, 5368}};
    struct Cas {
        QString in;
        // Null leaves --resample off the command line, so the default for the file type is tested.
        const char* methode;
        // A reference to one of the three lists above, which must stay alive as long as the table.
        const Points& points;
    } cas[] = {
        {csv, nullptr, linear},    {trace, nullptr, pick}, {majuscules, nullptr, pick},
        {csv, "pick", pick},       {trace, "pick", pick},  {csv, "linear", linear},
        {trace, "linear", linear}, {csv, "sinc", sinc},    {trace, "sinc", sinc},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.in.toStdString() + " " + (c.methode ? c.methode : "(default)"));
        QStringList args = {c.in, Chemin("o.arb"), "--quiet"};
        if (c.methode) args << "--resample" << c.methode;
        const Resultat r = Lance(args);
        // All the cases write the same o.arb. Stopping here keeps a failed run from being judged
        // on the points of the run before it.
        ASSERT_EQ(r.code, 0) << r.erreur.toStdString();
        std::vector<double> arb(POINTS_ARB);
        ASSERT_EQ(LitArb(Chemin("o.arb").toStdString(), arb.data()), ARB_OK);
        for (auto [point, code] : c.points) EXPECT_EQ(arb[size_t(point)], code) << point;
    }
}

// Each fixture as the command line reads it with no options: the default column (the same codes
// as that column asked for), and the report of what was read.
TEST_F(Convert, FilesEngineersHaveWithNoOptions) {
    for (const FixtureTexte& c : FixturesTexte()) {
        SCOPED_TRACE(c.nom);
        const QString in = Fichier(c.fichier, QByteArray::fromStdString(c.contenu));
        const Resultat r = Lance({in, Chemin("o.arb")});
        ASSERT_EQ(r.code, 0) << r.erreur.toStdString();
        EXPECT_TRUE(r.erreur.contains(QString("column %1 of %2, %3 values, scaled to codes: fit to full scale")
                                          .arg(c.colonne)
                                          .arg(c.colonnes)
                                          .arg(c.valeurs.size())))
            << r.erreur.toStdString();
        std::vector<double> lu(POINTS_ARB), attendu(POINTS_ARB);
        ASSERT_EQ(LitArb(Chemin("o.arb").toStdString(), lu.data()), ARB_OK);
        OptionsImport o;
        // The fixture counts columns from 1, as the report does; the library option counts from 0.
        o.colonne = c.colonne - 1;
        o.echelle = ECHELLE_AJUSTE;
        o.reechantillonnage = core::Reechantillonnage::Lineaire;   // the default for a text file
        ErreurImport e;
        ASSERT_EQ(ImporteFichier(in.toStdString(), o, attendu.data(), &e), IMP_OK);
        // The comparison is exact: the program and the direct library call must produce identical
        // doubles.
        EXPECT_EQ(lu, attendu);
        // With --quiet a successful run leaves the error stream empty, without even the report
        // checked above.
        EXPECT_TRUE(Lance({in, Chemin("o.arb"), "--quiet"}).erreur.isEmpty());
    }
}

// Export then import with no options gives the same codes, bit for bit.
TEST_F(Convert, OwnExportComesBackIdentical) {
    std::vector<double> codes(POINTS_ARB);
    // 7919 is odd and so shares no factor with 16384: the products modulo 16384 visit every
    // remainder once, and the buffer holds each code from -8192 to 8191 exactly once. Point 1, for
    // example, gets 7919 - 8192 = -273.
    for (int k = 0; k < POINTS_ARB; ++k) codes[k] = double((k * 7919) % 16384 - 8192);
    ASSERT_EQ(EcritExport(Chemin("w.csv").toStdString(), codes.data(), 48000, 3.0, 0.25), EXP_OK);
    const Resultat r = Lance({Chemin("w.csv"), Chemin("w.arb")});
    ASSERT_EQ(r.code, 0) << r.erreur.toStdString();
    EXPECT_TRUE(r.erreur.contains("column 2 of 3, 16384 values, scaled to codes: taken as codes"))
        << r.erreur.toStdString();
    std::vector<double> lu(POINTS_ARB);
    ASSERT_EQ(LitArb(Chemin("w.arb").toStdString(), lu.data()), ARB_OK);
    EXPECT_EQ(lu, codes);
}

// The output is the input, by any name: refused, the input untouched.
TEST_F(Convert, NeverOverwritesItsInput) {
    const QByteArray texte = "1\n2\n3\n";
    const QString in = Fichier("x.csv", texte);
    ASSERT_EQ(::symlink("x.csv", Chemin("lien.csv").toLocal8Bit().constData()), 0);
    // A hard link is a full name of the same file, with no path to resolve, so comparing resolved
    // paths would not reveal it.
    ASSERT_EQ(::link(in.toLocal8Bit().constData(), Chemin("dur.csv").toLocal8Bit().constData()), 0);
    // The folder must exist for "sous/../x.csv" to lead back to the input.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sous"));
    for (const QString& out : {in, Chemin("lien.csv"), Chemin("dur.csv"), Chemin("sous/../x.csv")}) {
        const Resultat r = Lance({in, out});
        EXPECT_EQ(r.code, 1) << out.toStdString();
        EXPECT_TRUE(r.erreur.contains("is the input file")) << r.erreur.toStdString();
        // Read again after each attempt, since merely opening the output for writing could already
        // have emptied the input.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), texte);
    }
}

// File names that are not UTF-8 reach open() as typed: read, and written under the same bytes.
TEST_F(Convert, NamesThatAreNotUtf8) {
    const std::string d = dir.path().toStdString() + "/";
    // The bytes 0xE9 and 0xFF are not valid UTF-8 here. Names stay in std::string and go to
    // posix_spawn directly, because passing them through QString and QProcess could change them.
    const std::string in = d + "caf\xe9.arb", out = d + "r\xe9sultat\xff.csv";
    std::vector<double> arb(POINTS_ARB, 5.0);
    ASSERT_EQ(EcritArb(in, arb.data()), ARB_OK);
    const std::string prog = std::string(ZEMPRA_BIN_DIR) + "/zempra-cli";
    const char* argv[] = {prog.c_str(), "convert", in.c_str(), out.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, prog.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    GardeProcessus garde(pid);
    const int status = garde.attend();
    // The wait status holds an exit code only if the process ended normally, so this comes before
    // WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Zeroed first, so that a failed stat() also fails the size check instead of reading an
    // undefined value.
    struct stat st {};
    EXPECT_EQ(::stat(out.c_str(), &st), 0) << "written under the bytes given";
    EXPECT_GT(st.st_size, 16384);
    for (const std::string& p : {in, out}) ::unlink(p.c_str());   // QTemporaryDir cannot name them
}

}   // namespace
