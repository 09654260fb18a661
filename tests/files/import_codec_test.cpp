// Import codecs (text, sound files, .npy), scaling to codes, the whole-file import, and the export
// writers read back by the import readers.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/mman.h>
#include <unistd.h>
#include <QByteArray>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "common/fixtures_texte.h"
#include "core/export_codec.h"
#include "core/import_codec.h"
#include "core/waveform.h"
#include "langue/messages.h"
#include "temp_files.h"

namespace {

// The view only points into the string, so the string must stay alive and unchanged while the
// readers use it.
Octets Vue(const std::string& s) { return {reinterpret_cast<const unsigned char*>(s.data()), s.size()}; }

// Copies the n values into a vector, so that a whole column can be compared with the expected one
// in a single EXPECT_EQ.
std::vector<double> Vecteur(const Valeurs& v) { return std::vector<double>(v.v.get(), v.v.get() + v.n); }

// ---------------------------------------------------------------- text

TEST(ImportCsv, VariantsGiveTheColumnAsked) {
    // colonne counts from 0, while colonnes is the total and entete the number of lines before the
    // data. A blank in separateur stands for runs of blanks or tabs, as in "4 5\t6", and also for
    // a text with a single column.
    struct Cas {
        const char* nom;
        std::string texte;
        int colonne;
        char separateur;
        bool virgule;
        int colonnes, entete;
        std::vector<double> attendu;
    } cas[] = {
        {"one column", "1\n2.5\n-3e2\n", 0, ' ', false, 1, 0, {1, 2.5, -300}},
        {"comma", "1,10\n2,20\n3,30\n", 1, ',', false, 2, 0, {10, 20, 30}},
        {"comma and blanks", "1, 10\n2 , 20 \n", 1, ',', false, 2, 0, {10, 20}},
        {"semicolon, decimal comma", "0;1,5\n1;-2,25\n", 1, ';', true, 2, 0, {1.5, -2.25}},
        {"tab, decimal comma", "1,5\t7\n2,5\t8\n", 0, '\t', true, 2, 0, {1.5, 2.5}},
        {"blanks, decimal comma", "1,5  2,5\n 3,5 4\n", 1, ' ', true, 2, 0, {2.5, 4}},
        {"blanks", "  1   2  3\n4 5\t6\n", 2, ' ', false, 3, 0, {3, 6}},
        {"CRLF, quotes, plus sign", "\"1\",+2\r\n\"3\",+4\r\n", 1, ',', false, 2, 0, {2, 4}},
        {"header lines skipped", "# scope\nModel,XYZ\nTime,Volt\n0,0.5\n1,0.25\n", 1, ',', false, 2, 3, {0.5, 0.25}},
        {"header with numbers", "Record Length,4\nSample Interval,1e-6\nt,v\n0,1\n1,2\n", 1, ',', false, 2, 3, {1, 2}},
        {"byte order mark", "\xEF\xBB\xBFv\n1\n2\n", 0, ' ', false, 1, 1, {1, 2}},
        {"blank and comment lines inside", "1\n\n# pause\n2\n   \n3", 0, ' ', false, 1, 0, {1, 2, 3}},
        {"trailing separator", "1,2,\n3,4,\n", 1, ',', false, 2, 0, {2, 4}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        // The analysis must come first: it fills f with the separator, decimal mark and first data
        // line that LitColonneCsv then relies on for the same bytes.
        ASSERT_EQ(AnalyseCsv(Vue(c.texte), &f, &e), IMP_OK) << e.detail;
        EXPECT_EQ(f.separateur, c.separateur);
        EXPECT_EQ(f.virguleDecimale, c.virgule);
        EXPECT_EQ(f.colonnes, c.colonnes);
        EXPECT_EQ(int(f.entete.size()), c.entete);
        EXPECT_EQ(f.ligneDonnees, c.entete + 1);
        EXPECT_FALSE(f.apercu.empty());
        Valeurs v;
        ASSERT_EQ(LitColonneCsv(Vue(c.texte), f, c.colonne, &v, &e), IMP_OK) << MessageImport(e, 1);
        EXPECT_EQ(Vecteur(v), c.attendu);
    }
}

// Every decimal form read exactly as strtod reads it: short and long digit strings, with and
// without a point, signs, exponents.
TEST(ImportCsv, NumbersReadAsStrtodReadsThem) {
    // The fixed seed gives the same 20000 numbers on each run, so a failing index can be
    // reproduced.
    std::mt19937_64 g(11);
    std::string texte;
    std::vector<double> attendu;
    for (int i = 0; i < 20000; ++i) {
        // The point is placed before digit number point, counted from 0. With 3 digits and point 1
        // the text is "d.dd"; with point 0 or 3 no point is written, which gives the whole
        // numbers.
        const int chiffres = 1 + int(g() % 19), point = int(g() % (chiffres + 1));
        std::string s = g() % 2 ? "-" : "";
        for (int k = 0; k < chiffres; ++k) {
            if (k == point && k > 0) s += '.';
            s += char('0' + g() % 10);
        }
        // About one number in eight gets an exponent, from -20 to 19.
        if (g() % 8 == 0) s += "e" + std::to_string(int(g() % 40) - 20);
        texte += s + "\n";
        attendu.push_back(std::strtod(s.c_str(), nullptr));
    }
    FormatImport f;
    ErreurImport e;
    ASSERT_EQ(AnalyseCsv(Vue(texte), &f, &e), IMP_OK);
    Valeurs v;
    ASSERT_EQ(LitColonneCsv(Vue(texte), f, 0, &v, &e), IMP_OK) << MessageImport(e, 1);
    ASSERT_EQ(v.n, int64_t(attendu.size()));
    // The comparison is exact, without tolerance, since the reader must round to the same double
    // as strtod. ASSERT stops at the first difference instead of printing thousands.
    for (size_t i = 0; i < attendu.size(); ++i) ASSERT_EQ(v.v[i], attendu[i]) << i;
}

TEST(ImportCsv, HeaderLinesAreKeptAsTheyStand) {
    FormatImport f;
    ErreurImport e;
    ASSERT_EQ(AnalyseCsv(Vue("# made by a scope\r\nTime;Volt\n0;1\n1;2\n"), &f, &e), IMP_OK);
    // The comment line stays in the header with its mark, but the carriage return before the line
    // end is dropped. The preview holds data lines as raw text, not split into fields.
    EXPECT_EQ(f.entete, (std::vector<std::string>{"# made by a scope", "Time;Volt"}));
    EXPECT_EQ(f.apercu, (std::vector<std::string>{"0;1", "1;2"}));
}

TEST(ImportCsv, BadInputNamesTheLine) {
    struct Cas {
        const char* nom;
        std::string texte;
        int colonne;
        int code;
        int64_t ligne;
    } cas[] = {
        {"word in the data", "t,v\n0,1\n1,2\n2,abc\n3,4\n", 1, IMP_ERR_NOMBRE, 4},
        {"missing column", "0,1\n1,2\n2\n", 1, IMP_ERR_COLONNE, 3},
        {"empty field", "0;1\n1;\n", 1, IMP_ERR_COLONNE, 2},
        {"column beyond the first line", "0,1\n1,2\n", 2, IMP_ERR_COLONNE, 1},
        {"not finite", "1\n2\nnan\n", 0, IMP_ERR_NONFINI, 3},
        {"infinite", "1\ninf\n", 0, IMP_ERR_NONFINI, 2},
        {"decimal comma with comma separator", "1,2\n1,2,5\n", 1, IMP_OK, 0},
        {"two numbers in one blank field", "1\n2 3\n4x\n", 0, IMP_ERR_NOMBRE, 3},
        {"only one value", "# x\n5\n", 0, IMP_ERR_TAILLE, 0},
        {"text after a single row of values", "1;2;3\nend of data\n", 0, IMP_ERR_NOMBRE, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        // The analysis accepts these texts; the fault only shows when the asked column is read to
        // its end. A successful AnalyseCsv is therefore no promise that the column can be read.
        ASSERT_EQ(AnalyseCsv(Vue(c.texte), &f, &e), IMP_OK);
        Valeurs v;
        EXPECT_EQ(LitColonneCsv(Vue(c.texte), f, c.colonne, &v, &e), c.code);
        // The one good case shows that extra fields are ignored: in "1,2,5" column 1 is 2, and the
        // third field does not turn the comma into a decimal mark.
        if (c.code == IMP_OK) continue;
        EXPECT_EQ(v.v, nullptr);   // nothing handed out
        if (c.ligne) {
            EXPECT_EQ(e.lieu, LIEU_LIGNE);
            EXPECT_EQ(e.position, c.ligne);
        }
    }
}

TEST(ImportCsv, TextWithoutNumbersSaysWhereItLooked) {
    struct Cas {
        std::string texte;
        const char* message;
    } cas[] = {
        {"", "No numeric data (no line of numbers in lines 1 to 1)"},
        {"\n\n", "No numeric data (no line of numbers in lines 1 to 2)"},
        {"a,b\nc,d\n", "No numeric data (no line of numbers in lines 1 to 2)"},
        {std::string(1200, '\n'), "No numeric data (no line of numbers in lines 1 to 1000)"},
        {std::string(1010, '\n') + "1\n2\n", "No numeric data (no line of numbers in lines 1 to 1000)"},
    };
    for (const Cas& c : cas) {
        FormatImport f;
        ErreurImport e;
        EXPECT_EQ(AnalyseCsv(Vue(c.texte), &f, &e), IMP_ERR_VIDE) << c.texte.size();
        EXPECT_EQ(MessageImport(e, 1), c.message);
    }
}

// The first look reads a bounded window: a huge file of NULs (no line end) is refused from its first
// FENETRE_TEXTE bytes, the pages after them never touched (they are not readable here).
TEST(ImportCsv, FirstLookStaysInItsWindow) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // One page more than the window is readable. A read beyond that hits a PROT_NONE page and
    // kills the test, which is how an unbounded scan would show up.
    const size_t lisible = size_t(FENETRE_TEXTE) + page, annonce = size_t(1) << 31;   // "2 GB"
    // This reserves 2 GB of addresses without access and without setting memory aside. The next
    // mprotect opens just the start, so the test needs a little over 4 MB.
    void* m = mmap(nullptr, annonce, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    ASSERT_EQ(mprotect(m, lisible, PROT_READ | PROT_WRITE), 0);   // zero-filled: NULs
    auto* p = static_cast<unsigned char*>(m);
    FormatImport f;
    ErreurImport e;
    EXPECT_EQ(AnalyseCsv({p, annonce}, &f, &e), IMP_ERR_VIDE);
    EXPECT_EQ(MessageImport(e, 1), "No numeric data (no line end in the first 4194304 bytes)");
    // numbers in the window: read as far as the column rule needs, then the whole column on demand
    std::memcpy(p, "t,v\n0,1\n1,2\n2,0\n", 16);
    // The 16 bytes copied hold four complete lines, without the string's terminator. After them
    // the window is still NULs with no line end, and that unfinished tail must not spoil the
    // result.
    EXPECT_EQ(AnalyseCsv({p, annonce}, &f, &e), IMP_OK);
    EXPECT_EQ(f.colonneDefaut, 1);
    munmap(m, annonce);
}

TEST(ImportCsv, FilesEngineersHave) {
    for (const FixtureTexte& c : FixturesTexte()) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        ASSERT_EQ(AnalyseCsv(Vue(c.contenu), &f, &e), IMP_OK) << MessageImport(e, 1);
        // The fixtures count columns from 1, as a user would, and colonneDefaut counts from 0.
        EXPECT_EQ(f.colonneDefaut + 1, c.colonne);
        EXPECT_EQ(f.colonnes, c.colonnes);
        EXPECT_EQ(f.ambigu, c.ambigu);
        EXPECT_EQ(f.enteteACote, c.aCote);
        Valeurs v;
        // The column read is the one the analysis proposed, so this checks the values a user gets
        // without choosing anything.
        ASSERT_EQ(LitColonneCsv(Vue(c.contenu), f, f.colonneDefaut, &v, &e), IMP_OK) << MessageImport(e, 1);
        EXPECT_EQ(Vecteur(v), c.valeurs);
    }
}

TEST(ImportCsv, SeparatorDecimalMarkAndStepAsAsked) {
    const std::string virgules = "0,5\n1,7\n2,3\n3,9\n";
    const std::string etapes = "t v\nStep Information: a=1\n0 1\n1 2\nStep Information: a=2\n0 3\n1 4\n";
    // choix holds the separator, the decimal mark and the step, in that order. A 0 in the first
    // two leaves the decision to the analysis; steps count from 1. With blanks asked, the comma of
    // "0,5" is no longer a separator and is read as the decimal mark, which gives 0.5.
    struct Cas {
        const char* nom;
        std::string texte;
        ChoixTexte choix;
        int colonne, code;
        std::vector<double> attendu;
    } cas[] = {
        {"decimal comma asked", virgules, {0, ',', 1}, 0, IMP_OK, {0.5, 1.7, 2.3, 3.9}},
        {"blanks asked", virgules, {' ', 0, 1}, 0, IMP_OK, {0.5, 1.7, 2.3, 3.9}},
        {"decimal point asked", "0,50000\n-0,25000\n1,0\n", {0, '.', 1}, 1, IMP_OK, {50000, 25000, 0}},
        {"semicolon asked over commas", "a;b,c\n1;2\n3;4\n", {';', 0, 1}, 1, IMP_OK, {2, 4}},
        {"tab asked", "1\t2,5\n3\t4\n", {'\t', 0, 1}, 1, IMP_OK, {2.5, 4}},
        {"step 2", etapes, {0, 0, 2}, 1, IMP_OK, {3, 4}},
        {"step 3 of 2", etapes, {0, 0, 3}, 1, IMP_ERR_PAS, {}},
        {"step 2 of a file without steps", virgules, {0, 0, 2}, 1, IMP_ERR_PAS, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        // The choice is passed here and not to LitColonneCsv, so it has to travel in f. A step the
        // file does not have passes the analysis and gives IMP_ERR_PAS when the column is read.
        ASSERT_EQ(AnalyseCsv(Vue(c.texte), &f, &e, c.choix), IMP_OK) << MessageImport(e, 1);
        Valeurs v;
        ASSERT_EQ(LitColonneCsv(Vue(c.texte), f, c.colonne, &v, &e), c.code) << MessageImport(e, 1);
        if (c.code == IMP_OK) {
            EXPECT_EQ(Vecteur(v), c.attendu);
        }
    }
}

// Fuzzing found "fit" of a column whose largest magnitude is subnormal: an infinite gain and NaN
// codes. Every scaling gives finite codes in range or says why not.
TEST(Echelle, SubnormalAndNonFiniteScaling) {
    // Base64 keeps the exact bytes of the input that was found, control characters and line ends
    // included.
    const std::string trouve = QByteArray::fromBase64("AQAAAA0KLTAuCSsxZS0zMTIKCjA1CTAJCg==").toStdString();
    FormatImport f;
    ErreurImport e;
    ASSERT_EQ(AnalyseCsv(Vue(trouve), &f, &e), IMP_OK);
    for (int colonne = 0; colonne < f.colonnes; ++colonne) {
        Valeurs v;
        // Refusing a column is a valid outcome for this input. Once a column has been read,
        // though, the three scalings below must succeed on it.
        if (LitColonneCsv(Vue(trouve), f, colonne, &v, &e) != IMP_OK) continue;
        for (int echelle : {ECHELLE_CODES, ECHELLE_AJUSTE, ECHELLE_VOLTS}) {
            Echantillons codes;
            ASSERT_EQ(CodesImport(v, echelle, 2.0, 0.1, &codes, &e), IMP_OK);
            // Codes run from -8192 to 8191. An infinite gain times a zero value gives NaN, which
            // has no defined conversion to an integer, so this check covers the gain as well.
            for (int64_t i = 0; i < v.n; ++i) EXPECT_TRUE(codes[i] >= -8192 && codes[i] <= 8191);
        }
    }
    Valeurs v;
    // The memory is handed to v.v, and n is set by hand to match; the scaling goes by n, so the
    // two must agree.
    v.v.reset(AlloueValeurs(3));
    v.n = 3;
    v.v[0] = -0.0;
    v.v[1] = 1e-312;
    v.v[2] = -5e-313;
    Echantillons codes;
    ASSERT_EQ(CodesImport(v, ECHELLE_AJUSTE, 1, 0, &codes, &e), IMP_OK);
    // The largest magnitude, 1e-312, is mapped to 8191. The value -5e-313 is half of it with the
    // other sign, about -4095.5, and comes out as -4096. Computing 8191 / 1e-312 first would
    // overflow to infinity.
    EXPECT_EQ(std::vector<int32_t>(codes.get(), codes.get() + 3), (std::vector<int32_t>{0, 8191, -4096}));
    // An amplitude of 1e-310 is finite and positive but still refused: 8191 divided by half of it
    // is about 1.6e314, beyond the range of a double. The two offset cases use a good amplitude,
    // so the message must name the offset.
    struct Cas {
        double amplitude, offset;
        const char* message;
    } cas[] = {
        {1e-310, 0, "Scaling not possible: amplitude 1e-310"}, {0, 0, "Scaling not possible: amplitude 0"},
        {INFINITY, 0, "Scaling not possible: amplitude inf"},  {NAN, 0, "Scaling not possible: amplitude nan"},
        {2, INFINITY, "Scaling not possible: offset inf"},     {2, NAN, "Scaling not possible: offset nan"},
    };
    for (const Cas& c : cas) {
        Echantillons x;
        EXPECT_EQ(CodesImport(v, ECHELLE_VOLTS, c.amplitude, c.offset, &x, &e), IMP_ERR_ECHELLE);
        EXPECT_EQ(MessageImport(e, 1), c.message);
        // After a refusal the caller's pointer stays null, so there are no half-scaled codes to
        // pick up by mistake.
        EXPECT_EQ(x, nullptr);
    }
}

TEST(ImportCsv, MessageNamesTheLineInEachLanguage) {
    // The fields are the code, the kind of place, the position and the detail. The kind of place
    // decides whether the message says line or byte. The second argument of MessageImport is the
    // language: 0 French, 1 English, 2 German.
    const ErreurImport e{IMP_ERR_NOMBRE, LIEU_LIGNE, 12, "abc"};
    EXPECT_EQ(MessageImport(e, 1), "Not a number (line 12): abc");
    EXPECT_EQ(MessageImport(e, 0), "Valeur non numérique (ligne 12): abc");
    EXPECT_EQ(MessageImport({IMP_ERR_ENTETE, LIEU_OCTET, 9, "shape"}, 2), "Ungültiger Dateikopf (Byte 9): shape");
}

// ---------------------------------------------------------------- sound files

// A sound file in memory, written through libsndfile.
struct SonMemoire {
    std::string data;
    // Reads, writes and seeks move this one position, as they would in a file on disk.
    sf_count_t pos = 0;
};
// This and the four functions below are libsndfile's virtual file callbacks. The library passes
// back, as u, the pointer given to sf_open_virtual, which here is a SonMemoire.
sf_count_t ETaille(void* u) { return sf_count_t(static_cast<SonMemoire*>(u)->data.size()); }
// Picks the base from w, then adds o: with 100 bytes of data, SEEK_END and -8 give position 92. A
// position past the end is allowed, and a later write there makes the data grow.
sf_count_t ECherche(sf_count_t o, int w, void* u) {
    auto* e = static_cast<SonMemoire*>(u);
    e->pos = (w == SEEK_CUR ? e->pos : w == SEEK_END ? sf_count_t(e->data.size()) : 0) + o;
    return e->pos;
}
sf_count_t ELit(void* p, sf_count_t n, void* u) {
    auto* e = static_cast<SonMemoire*>(u);
    // A read is cut to the bytes left: at position 96 of 100, asking for 8 gives 4. Past the end
    // the difference is negative and the outer max turns it into 0, which the library takes as end
    // of file.
    n = std::max<sf_count_t>(0, std::min<sf_count_t>(n, sf_count_t(e->data.size()) - e->pos));
    std::memcpy(p, e->data.data() + e->pos, size_t(n));
    e->pos += n;
    return n;
}
sf_count_t EEcrit(const void* p, sf_count_t n, void* u) {
    auto* e = static_cast<SonMemoire*>(u);
    // The string grows only when a write passes its end. The library goes back to rewrite the
    // header once the sizes are known, and that must overwrite bytes in place without cutting the
    // samples after them.
    if (size_t(e->pos + n) > e->data.size()) e->data.resize(size_t(e->pos + n));
    std::memcpy(e->data.data() + e->pos, p, size_t(n));
    e->pos += n;
    return n;
}
sf_count_t EPos(void* u) { return static_cast<SonMemoire*>(u)->pos; }

// Frames of `canaux` channels, interleaved; full scale is 2^31 (libsndfile's int scale).
std::string Son(int format, int canaux, int frequence, const std::vector<int>& entrelace) {
    // The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell. Read and write have
    // different pointer types, but length and tell have the same signature, so the compiler would
    // not notice those two swapped.
    SF_VIRTUAL_IO io = {ETaille, ECherche, ELit, EEcrit, EPos};
    SonMemoire e;
    SF_INFO info{};
    info.samplerate = frequence;
    info.channels = canaux;
    info.format = format;
    // The library keeps the address of e and calls back into it until sf_close, so e must outlive
    // sf.
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &e);
    // An empty string means that the library refused the format; callers can test for it.
    if (!sf) return {};
    const int sub = format & SF_FORMAT_SUBMASK;
    if (sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE) {   // ints are not scaled into float files
        std::vector<double> d(entrelace.begin(), entrelace.end());
        for (double& x : d) x /= 2147483648.0;
        // The count is in frames, not values: 16 interleaved values in 2 channels are 8 frames.
        sf_writef_double(sf, d.data(), sf_count_t(d.size()) / canaux);
    } else {
        sf_writef_int(sf, entrelace.data(), sf_count_t(entrelace.size()) / canaux);
    }
    // Closing writes out what is still buffered and completes the header, so e.data must not be
    // taken before this call.
    sf_close(sf);
    return e.data;
}

// The time a file gives: a text column named like a time (its unit applied) or unnamed with steps
// that are not whole; never an index, nor a column named otherwise; a sound file's rate.
TEST(TempsDuFichier, TextColumnsAndSoundRates) {
    // Builds 200 rows from a time, i * pas, and a value that climbs from 0 to 3 and starts again
    // after 7 rows, so it cannot pass for a steady time. The format decides the order:
    // "%2$g\t%1$g" puts the value first and the time second.
    auto lignes = [](const char* entete, const char* format, double pas) {
        std::string s = entete;
        for (int i = 0; i < 200; ++i) {
            char l[64];
            std::snprintf(l, sizeof l, format, i * pas, (i % 7) * 0.5);
            s += l;
        }
        return s;
    };
    struct Cas {
        const char* nom;
        std::string texte;
        // The step is expected in seconds, with the unit of the name applied: steps of 2 under "t
        // [us]" give 2e-6. A 0 means that the file gives no time.
        double pas;
    } const cas[] = {
        {"named time", lignes("time,v\n", "%g,%g\n", 1e-3), 1e-3},
        {"named, unit in brackets", lignes("t [us];v\n", "%g;%g\n", 2), 2e-6},
        {"named, unit in parentheses, second column", lignes("v\tTime (ms)\n", "%2$g\t%1$g\n", 0.25), 0.25e-3},
        {"quoted", lignes("\"Time (s)\",\"Volt\"\n", "%g,%g\n", 1), 1},
        {"unnamed, fractional steps", lignes("", "%g,%g\n", 1e-5), 1e-5},
        {"unnamed index", lignes("", "%g,%g\n", 1), 0},
        {"named index", lignes("index,v\n", "%g,%g\n", 0.5), 0},
        {"named frequency", lignes("freq (Hz),v\n", "%g,%g\n", 0.5), 0},
        {"unknown unit", lignes("time (min),v\n", "%g,%g\n", 1), 0},
        {"one column", "1\n2\n3\n", 0},
        {"ZEMPRA's own export", "index,code,volts\n0,1,0.5\n1,2,0.6\n2,3,0.7\n", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        ASSERT_EQ(AnalyseCsv(Vue(c.texte), &f, &e), IMP_OK) << c.texte.substr(0, 40);
        // The tolerance is relative, so it is 0 when no time is expected: the result must then be
        // exactly 0, not merely small.
        EXPECT_NEAR(PasTempsImport(Vue(c.texte), f, f.colonneDefaut), c.pas, c.pas * 1e-9);
    }
    std::vector<double> codes(core::kPoints, 0.0);   // a waveform, as the export writes it
    const std::string wav = EncodeWav(codes.data(), 48000);
    FormatImport f;
    ErreurImport e;
    ASSERT_EQ(AnalyseSon(Vue(wav), &f, &e), IMP_OK);
    // For sound the step is the inverse of the rate in the header. Both sides do the same
    // division, so they can be compared exactly.
    EXPECT_EQ(PasTempsImport(Vue(wav), f, 0), 1.0 / 48000);
}

TEST(TempsDuFichier, NamesOfTimeColumns) {
    // unite is the length of the unit in seconds, or 0 when the name is not a time. A time name
    // without a unit counts as seconds. A known name with an unknown unit, "time (min)", gives 0
    // and not 1, since taking minutes for seconds would give a wrong step. "timestamp" shows that
    // starting with "time" is not enough.
    struct Cas {
        const char* nom;
        double unite;
    } const cas[] = {
        {"t", 1},
        {"Time", 1},
        {"TIME (s)", 1},
        {"time_ms", 1e-3},
        {"t [µs]", 1e-6},
        {"Zeit/ns", 1e-9},
        {"temps (ms)", 1e-3},
        {"tiempo", 1},
        {"tempo us", 1e-6},
        {"sec", 1},
        {"timestamp", 0},
        {"time (min)", 0},
        {"voltage", 0},
        {"", 0},
        {"x", 0},
    };
    for (const Cas& c : cas) EXPECT_EQ(UniteTemps(c.nom), c.unite) << c.nom;
}

TEST(ImportSon, FormatsAndChannels) {
    // channel 1: k/8 of full scale; channel 2: its negative
    std::vector<int> st;
    // Full scale is 2^31, so k/8 of it is k << 28. k stops at 7 because 8 << 28 does not fit in an
    // int.
    for (int k = 0; k < 8; ++k) st.insert(st.end(), {k << 28, -(k << 28)});
    struct Cas {
        const char* nom;
        int format;
        int canaux, canal;
        const char* description;
    } cas[] = {
        {"WAV 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 0, "WAV, PCM 8-bit, 44100 Hz, 2 channels"},
        {"WAV 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1, "WAV, PCM 16-bit, 44100 Hz, 2 channels"},
        {"WAV 24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 1, "WAV, PCM 24-bit, 44100 Hz, 2 channels"},
        {"WAV 32-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 0, "WAV, PCM 32-bit, 44100 Hz, 2 channels"},
        {"WAV float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 1, "WAV, float 32-bit, 44100 Hz, 2 channels"},
        {"WAV double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 0, "WAV, float 64-bit, 44100 Hz, 2 channels"},
        {"AIFF 16-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 1, "AIFF, PCM 16-bit, 44100 Hz, 2 channels"},
        {"FLAC 16-bit", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 1, "FLAC, PCM 16-bit, 44100 Hz, 2 channels"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string data = Son(c.format, c.canaux, 44100, st);
        ASSERT_FALSE(data.empty());
        FormatImport f;
        ErreurImport e;
        ASSERT_EQ(AnalyseSon(Vue(data), &f, &e), IMP_OK) << e.detail;
        EXPECT_EQ(f.colonnes, 2);
        EXPECT_EQ(f.lignes, 8);
        EXPECT_EQ(f.frequence, 44100);
        EXPECT_EQ(f.description, c.description);
        Valeurs v;
        // Unlike the text and .npy readers, this one is not given f; it works from the bytes and
        // the channel number alone.
        ASSERT_EQ(LitCanalSon(Vue(data), c.canal, &v, &e), IMP_OK);
        ASSERT_EQ(v.n, 8);
        for (int k = 0; k < 8; ++k)   // full scale is 8192; 8-bit holds k/8 exactly too
            EXPECT_NEAR(v.v[k], (c.canal ? -1 : 1) * k * 1024.0, 1e-6) << k;
        Valeurs x;
        // Channels count from 0, so 2 is the first one past the end of a two-channel file.
        EXPECT_EQ(LitCanalSon(Vue(data), 2, &x, &e), IMP_ERR_COLONNE);
    }
}

TEST(ImportSon, BadFilesNameTheByteReached) {
    const std::string bon = Son(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {0, 1 << 30, -(1 << 30), 1 << 29});
    std::string nan = Son(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, {0, 1 << 30, 1 << 29, 1 << 28});
    const float n = std::nanf("");
    // The four samples of 4 bytes end the file, so the third starts 8 bytes before its end. The
    // expected error position is computed the same way.
    std::memcpy(nan.data() + nan.size() - 8, &n, 4);   // the third sample
    struct Cas {
        const char* nom;
        std::string data;
        int code;
        // An octet of -1 means that the exact position is not checked.
        int64_t octet;
    } cas[] = {
        {"not a sound file", "hello, this is text", IMP_ERR_SON, -1},
        {"header cut", bon.substr(0, 20), IMP_ERR_ENTETE, 12},   // the fmt chunk runs past the end
        {"NaN sample", nan, IMP_ERR_NONFINI, int64_t(nan.size()) - 8},
        {"one sample", Son(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {1 << 30}), IMP_ERR_TAILLE, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        Valeurs v;
        int r = AnalyseSon(Vue(c.data), &f, &e);
        // The samples are read only if the header was accepted, and r keeps the first failure. A
        // case therefore passes whichever of the two steps finds the fault.
        if (r == IMP_OK) r = LitCanalSon(Vue(c.data), 0, &v, &e);
        EXPECT_EQ(r, c.code);
        EXPECT_EQ(v.v, nullptr);
        if (c.code == IMP_ERR_SON) {
            EXPECT_EQ(e.lieu, LIEU_OCTET);
            EXPECT_LE(e.position, int64_t(c.data.size()));
        }
        if (c.octet >= 0) {
            EXPECT_EQ(e.position, c.octet);
        }
    }
}

// A WAV's chunks are checked before libsndfile sees them: 64 bytes found by fuzzing made it loop
// for ever; a header announcing 2 GB over 100 bytes was taken.
TEST(ImportSon, ChunksCheckedBeforeTheLibrary) {
    const std::string boucle = QByteArray::fromHex(
                                   "52494646 34000000 57415645 666d7420 10000000 01000100 401f0000 "
                                   "0840005b 52463634 4c495354 64617461 1090ffff ffffffff ffffffff "
                                   "f7ffffff ffffc03b")
                                   .toStdString();
    std::string annonce = Son(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, std::vector<int>(28, 1 << 20));
    // 44 bytes of header and 28 samples of 2 bytes make 100. The edits below use fixed offsets, so
    // this size and the "data" id at byte 36 are checked first.
    ASSERT_EQ(annonce.size(), size_t(100));
    ASSERT_EQ(annonce.substr(36, 4), "data");
    const uint32_t deux = 0x80000000u;
    // Bytes 40 to 43 hold the size of the data chunk, low byte first. The copy assumes a
    // little-endian machine; 0x80000000 then reads as 2147483648, while 56 bytes really follow.
    std::memcpy(annonce.data() + 40, &deux, 4);
    std::string rf64 = Son(SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 8000, std::vector<int>(8, 1 << 20));
    std::string id = annonce;
    // Replaces the first letter of the "data" id with a control character. The id is expected to
    // be refused before the size after it, which is still the false 2 GB.
    id[36] = '\x01';
    struct Cas {
        const char* nom;
        std::string data;
        int code;
        const char* message;
    } cas[] = {
        {"64 bytes that hang the library", boucle, IMP_ERR_ENTETE, "Invalid header (byte 20): fmt"},
        {"2 GB announced over 100 bytes", annonce, IMP_ERR_ENTETE,
         "Invalid header (byte 36): data chunk of 2147483648 bytes, 56 in the file"},
        {"chunk id not printable", id, IMP_ERR_ENTETE, "Invalid header (byte 36): chunk id"},
        {"no data chunk", annonce.substr(0, 36), IMP_ERR_ENTETE, "Invalid header (byte 36): no data chunk"},
        {"RF64", rf64, IMP_OK, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_GE(c.data.size(), size_t(36));
        FormatImport f;
        ErreurImport e;
        EXPECT_EQ(AnalyseSon(Vue(c.data), &f, &e), c.code);
        if (c.code != IMP_OK) {
            EXPECT_EQ(MessageImport(e, 1), c.message);
        }
        Valeurs v;
        // The reader is called even when the analysis has failed, and must give the same code. It
        // has to check the chunks itself, as a caller may come to it directly.
        EXPECT_EQ(LitCanalSon(Vue(c.data), 0, &v, &e), c.code);
    }
}

// ---------------------------------------------------------------- .npy

std::string Npy(const std::string& dict, const std::string& donnees, int version = 1) {
    std::string h = dict;
    // The data must start at a multiple of 64, so blanks are added before the final line end,
    // which the + 1 counts. A dictionary of 31 characters in format 1 makes 10 + 31 + 1 = 42; 22
    // blanks bring it to 64. The part before the dictionary is 10 bytes in format 1, and 12 in
    // format 2, whose length field is 4 bytes instead of 2.
    const size_t entete = version == 1 ? 10 : 12;
    while ((entete + h.size() + 1) % 64) h += ' ';
    h += '\n';
    // The explicit length keeps the six magic bytes apart from the two version bytes, major then
    // minor, that are appended one by one.
    std::string s = std::string("\x93NUMPY", 6) + char(version) + '\0';
    // The length is stored low byte first and includes the blanks and the line end. For format 2
    // the two upper bytes are written as zero, which holds for headers under 65536 bytes.
    s += char(h.size() & 0xFF);
    s += char(h.size() >> 8);
    if (version != 1) s += std::string(2, '\0');
    return s + h + donnees;
}

// Gives the raw bytes of the values as they lie in memory, which is the "<" order on a
// little-endian machine. With gros the bytes of each value are reversed, one value at a time, so
// the values keep their order in the array.
template <typename T>
std::string Octets_(std::initializer_list<T> v, bool gros = false) {
    std::string s;
    for (T x : v) {
        char b[sizeof(T)];
        std::memcpy(b, &x, sizeof(T));
        if (gros) std::reverse(b, b + sizeof(T));
        s.append(b, sizeof(T));
    }
    return s;
}

// The two 2-D cases describe the same table in two layouts. In C order the rows follow one
// another, 1, 10, 2, 20, so column 1 is every second value; in Fortran order the columns are
// whole, 1, 2, 3, then 10, 20, 30. Both must give 10, 20, 30.
TEST(ImportNpy, TypesOrdersAndColumns) {
    struct Cas {
        const char* nom;
        std::string data;
        int colonne;
        int colonnes;
        std::vector<double> attendu;
    } cas[] = {
        {"<f8 1-D",
         Npy("{'descr': '<f8', 'fortran_order': False, 'shape': (3,), }", Octets_<double>({1.5, -2, 3})),
         0,
         1,
         {1.5, -2, 3}},
        {">f4 1-D",
         Npy("{'descr': '>f4', 'fortran_order': False, 'shape': (2,)}", Octets_<float>({0.5f, -4}, true)),
         0,
         1,
         {0.5, -4}},
        {"<i2",
         Npy("{'descr': '<i2', 'fortran_order': False, 'shape': (3,), }", Octets_<int16_t>({-8192, 0, 8191})),
         0,
         1,
         {-8192, 0, 8191}},
        {">i8",
         Npy("{'descr': '>i8', 'fortran_order': False, 'shape': (2,), }", Octets_<int64_t>({-5, 7}, true)),
         0,
         1,
         {-5, 7}},
        {"|u1",
         Npy("{'descr': '|u1', 'fortran_order': False, 'shape': (2,), }", Octets_<uint8_t>({0, 255})),
         0,
         1,
         {0, 255}},
        {">u4",
         Npy("{'descr': '>u4', 'fortran_order': False, 'shape': (2,), }", Octets_<uint32_t>({1, 70000}, true)),
         0,
         1,
         {1, 70000}},
        {"|b1",
         Npy("{'descr': '|b1', 'fortran_order': False, 'shape': (3,), }", Octets_<uint8_t>({0, 1, 1})),
         0,
         1,
         {0, 1, 1}},
        {"2-D C order",
         Npy("{'descr': '<f8', 'fortran_order': False, 'shape': (3, 2), }", Octets_<double>({1, 10, 2, 20, 3, 30})),
         1,
         2,
         {10, 20, 30}},
        {"2-D Fortran order",
         Npy("{'descr': '<i4', 'fortran_order': True, 'shape': (3, 2), }", Octets_<int32_t>({1, 2, 3, 10, 20, 30})),
         1,
         2,
         {10, 20, 30}},
        {"keys in another order, version 2",
         Npy("{'shape': (2, 1), 'fortran_order': False, 'descr': '<f8'}", Octets_<double>({4, 5}), 2),
         0,
         1,
         {4, 5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        ASSERT_EQ(AnalyseNpy(Vue(c.data), &f, &e), IMP_OK) << MessageImport(e, 1);
        EXPECT_EQ(f.colonnes, c.colonnes);
        Valeurs v;
        ASSERT_EQ(LitColonneNpy(Vue(c.data), f, c.colonne, &v, &e), IMP_OK);
        EXPECT_EQ(Vecteur(v), c.attendu);
    }
}

TEST(ImportNpy, BadHeadersNameTheByte) {
    const std::string d2 = Octets_<double>({1, 2});
    const std::string bon = Npy("{'descr': '<f8', 'fortran_order': False, 'shape': (2,), }", d2);
    std::string mauvaiseMagie = bon;
    // Damages one byte of a good file, so the error must point to that byte, 3. The version case
    // does the same with byte 6.
    mauvaiseMagie[3] = 'X';
    std::string version = bon;
    version[6] = 9;
    std::string nan = bon;
    const double n = std::nan("");
    std::memcpy(nan.data() + nan.size() - 8, &n, 8);
    struct Cas {
        const char* nom;
        std::string data;
        int code;
        // The position counts from the start of the file, so the dictionary begins at byte 10. The
        // unknown key opens at 10 + 17 = 27, and a missing key is reported just after the closing
        // brace, 10 + 31 = 41. For a file cut short the position is its length, the first byte
        // that is not there.
        int64_t octet;
    } cas[] = {
        {"magic", mauvaiseMagie, IMP_ERR_ENTETE, 3},
        {"version", version, IMP_ERR_ENTETE, 6},
        {"short", bon.substr(0, 7), IMP_ERR_TRONQUE, 7},
        {"header longer than the file", bon.substr(0, 40), IMP_ERR_TRONQUE, 40},
        {"data cut", bon.substr(0, bon.size() - 1), IMP_ERR_TRONQUE, int64_t(bon.size()) - 1},
        {"unknown key", Npy("{'descr': '<f8', 'colour': 1, 'shape': (2,)}", d2), IMP_ERR_ENTETE, 27},
        {"missing key", Npy("{'descr': '<f8', 'shape': (2,)}", d2), IMP_ERR_ENTETE, 41},
        {"structured type", Npy("{'descr': [('a', '<f8')], 'fortran_order': False, 'shape': (2,)}", d2), IMP_ERR_DTYPE,
         20},
        {"complex type", Npy("{'descr': '<c16', 'fortran_order': False, 'shape': (1,)}", d2 + d2), IMP_ERR_DTYPE, 20},
        {"3-D", Npy("{'descr': '<f8', 'fortran_order': False, 'shape': (1, 1, 2)}", d2), IMP_ERR_DTYPE, 67},
        {"bad shape", Npy("{'descr': '<f8', 'fortran_order': False, 'shape': (x,)}", d2), IMP_ERR_ENTETE, 61},
        {"NaN element", nan, IMP_ERR_NONFINI, int64_t(nan.size()) - 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        Valeurs v;
        int r = AnalyseNpy(Vue(c.data), &f, &e);
        if (r == IMP_OK) r = LitColonneNpy(Vue(c.data), f, 0, &v, &e);
        EXPECT_EQ(r, c.code) << MessageImport(e, 1);
        EXPECT_EQ(e.lieu, LIEU_OCTET);
        EXPECT_EQ(e.position, c.octet) << MessageImport(e, 1);
        EXPECT_EQ(v.v, nullptr);
    }
}

// ---------------------------------------------------------------- scaling, whole files, export

TEST(Echelle, Modes) {
    // The values cover a half for the rounding and two numbers beyond the code range for the
    // limits.
    const double v[] = {-2, -0.5, 0, 1, 9000, -9000};
    // The gain in volts is 8191 over half the amplitude. With 4 V it is 4095.5 per volt, so -2 V
    // gives -8191 and 1 V gives 4095.5, rounded to the even 4096. The offset is subtracted first:
    // with 2 V and offset 1, a value of 1 becomes 0. The fit divides by the largest magnitude,
    // 9000, so 9000 gives 8191.
    struct Cas {
        int echelle;
        double ampl, offset;
        std::vector<int32_t> attendu;
    } cas[] = {
        {ECHELLE_CODES, 0, 0, {-2, 0, 0, 1, 8191, -8192}},   // rounded half to even, limited
        {ECHELLE_AJUSTE, 0, 0, {-2, -0, 0, 1, 8191, -8191}},
        {ECHELLE_VOLTS, 4, 0, {-8191, -2048, 0, 4096, 8191, -8192}},   // 2 V = full scale
        {ECHELLE_VOLTS, 2, 1, {-8192, -8192, -8191, 0, 8191, -8192}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.echelle);
        std::vector<int32_t> out(6);
        EchelleCodes(v, 6, c.echelle, c.ampl, c.offset, out.data());
        EXPECT_EQ(out, c.attendu);
    }
    const double zeros[] = {0, 0};
    // A column of zeros has no largest magnitude to divide by, so the fit needs its own answer, 0.
    // The 5s show that the codes are really written.
    int32_t o[2] = {5, 5};
    EchelleCodes(zeros, 2, ECHELLE_AJUSTE, 0, 0, o);
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[1], 0);
}

TEST(Export, RoundTripsThroughTheImportReaders) {
    QTemporaryDir dir;
    std::vector<double> codes(POINTS_ARB);
    // 37 and 16384 have no common factor, so no code comes back within 16384 points. The sequence
    // starts -8192, -8155, -8118, and neighbours differ enough for a shifted or swapped point to
    // show.
    for (int k = 0; k < POINTS_ARB; ++k) codes[k] = double((k * 37) % 16384 - 8192);
    struct Cas {
        const char* nom;
        int colonne;
    } cas[] = {{"w.csv", 1}, {"w.npy", 0}, {"w.wav", 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string p = dir.filePath(c.nom).toStdString();
        ASSERT_EQ(EcritExport(p, codes.data(), 96000, 2.0, 0.5), EXP_OK);
        OptionsImport o;   // the CSV with no options: its code column, as codes
        if (c.colonne == 0) o.echelle = ECHELLE_CODES;
        // 1e9 is far outside the code range, so a point the import failed to write would show in
        // the comparison.
        std::vector<double> lu(POINTS_ARB, 1e9);
        ErreurImport e;
        ASSERT_EQ(ImporteFichier(p, o, lu.data(), &e), IMP_OK) << MessageImport(e, 1);
        EXPECT_EQ(lu, codes);
    }
    // the CSV's header and volts; the WAV's rate
    const std::string csv = Lit(dir.filePath("w.csv").toStdString());
    // The header's line end is at index 16, so a search from 20 finds the end of the first data
    // row. Its volts are -8192 / 8191 times half the amplitude, 1, plus the offset 0.5, which
    // gives -0.500122085.
    EXPECT_EQ(csv.substr(0, csv.find('\n', 20) + 1), "index,code,volts\n0,-8192,-0.500122085\n");
    FormatImport f;
    ErreurImport e;
    const std::string wav = Lit(dir.filePath("w.wav").toStdString());
    ASSERT_EQ(AnalyseSon(Vue(wav), &f, &e), IMP_OK);
    EXPECT_EQ(f.description, "WAV, PCM 16-bit, 96000 Hz, 1 channel");
}

TEST(Export, FailuresLeaveTheOldFile) {
    QTemporaryDir dir;
    std::vector<double> codes(POINTS_ARB, 1.0);
    // The file holds a known text before the export is tried, so a refusal that had already
    // emptied or replaced it would show when it is read back.
    const std::string p = Ecrit(dir, "old.wav", "old");
    EXPECT_EQ(EcritExport(p, codes.data(), 0, 1, 0), EXP_ERR_FORMAT);   // rate refused
    EXPECT_EQ(Lit(p), "old");
    EXPECT_EQ(EcritExport(dir.filePath("x.txt").toStdString(), codes.data(), 8000, 1, 0), EXP_ERR_FORMAT);
    // The extension is good here but the directory does not exist, so the code must blame the
    // opening and not the format.
    EXPECT_EQ(EcritExport(dir.filePath("no/dir/x.csv").toStdString(), codes.data(), 8000, 1, 0), EXP_ERR_OUVERTURE);
}

TEST(ImporteFichier, IntervalAndErrors) {
    QTemporaryDir dir;
    std::string texte = "t,v\n";
    // Row i holds i and i - 50, so an imported value tells which sample it came from.
    for (int i = 0; i < 100; ++i) texte += std::to_string(i) + "," + std::to_string(i - 50) + "\n";
    const std::string p = Ecrit(dir, "r.csv", texte);
    OptionsImport o;
    o.colonne = 1;
    o.echelle = ECHELLE_CODES;
    // The interval starts at sample 10 and is 20 wide, so its last sample is 29, not 30. It is
    // spread over the POINTS_ARB points of the output, and both ends must fall exactly on a
    // sample.
    o.debut = 10;
    o.largeur = 20;
    std::vector<double> out(POINTS_ARB);
    ErreurImport e;
    ASSERT_EQ(ImporteFichier(p, o, out.data(), &e), IMP_OK);
    EXPECT_EQ(out.front(), -40);   // sample 10
    EXPECT_EQ(out.back(), -21);    // sample 29
    // The output is filled with 7 so that a failed import can be seen to leave it alone. In
    // "bad.csv" two good values come before the fault, and even those must not reach it.
    std::vector<double> garde(POINTS_ARB, 7);
    struct Cas {
        std::string path;
        int code;
    } cas[] = {
        {Ecrit(dir, "bad.csv", "1\n2\nx\n"), IMP_ERR_NOMBRE},
        {dir.filePath("none.csv").toStdString(), IMP_ERR_ABSENT},
        {dir.path().toStdString() + "/.csv", IMP_ERR_ABSENT},
        {Ecrit(dir, "empty.npy", ""), IMP_ERR_TRONQUE},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ImporteFichier(c.path, {}, garde.data(), &e), c.code) << c.path;
        EXPECT_EQ(garde, std::vector<double>(POINTS_ARB, 7));
    }
    EXPECT_EQ(GenreImport("/a/B.CSV"), IMPORT_CSV);
    EXPECT_EQ(GenreImport("x.flac"), IMPORT_SON);
    EXPECT_EQ(GenreImport("x.npy"), IMPORT_NPY);
    // Only the last part of the path counts: ".npy" belongs to the directory here, and the file
    // "x" has no extension.
    EXPECT_EQ(GenreImport("dir.npy/x"), IMPORT_AUCUN);
}

}   // namespace
