// Oscilloscope waveform files (.isf, .bin) written here from their documented layouts, and MATLAB
// .mat files written by libmatio: values and volts, columns and rows, the variable list, headers
// that are cut or garbled refused with the byte named, and the .mat export read back.
#include <gtest/gtest.h>

#include <matio.h>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/export_codec.h"
#include "core/formes.h"
#include "core/import_codec.h"
#include "langue/messages.h"
#include "temp_files.h"

namespace {

// A view, not a copy: the string has to outlive the Octets made from it.
Octets Vue(const std::string& s) { return {reinterpret_cast<const unsigned char*>(s.data()), s.size()}; }

// Copies the n values out of the array v owns, so that they can be compared with == and kept after
// v is reused.
std::vector<double> Vecteur(const Valeurs& v) { return std::vector<double>(v.v.get(), v.v.get() + v.n); }

// Every column of a file of the given kind, read from its bytes.
std::vector<std::vector<double>> Colonnes(const std::string& octets, int genre, FormatImport* f) {
    // A failure is recorded with ADD_FAILURE and the columns read so far are returned, since
    // ASSERT cannot be used in a function that returns a value. Callers then see too few columns.
    ErreurImport e;
    std::vector<std::vector<double>> r;
    if (AnalyseImport(Vue(octets), genre, f, &e) != IMP_OK) {
        ADD_FAILURE() << MessageImport(e, 1);
        return r;
    }
    for (int c = 0; c < f->colonnes; ++c) {
        Valeurs v;
        if (LitColonneImport(Vue(octets), *f, c, &v, &e) != IMP_OK) {
            ADD_FAILURE() << MessageImport(e, 1);
            return r;
        }
        r.push_back(Vecteur(v));
    }
    return r;
}

// ---------------------------------------------------------------- .isf

std::string Gros16(std::initializer_list<int> v) {
    std::string s;
    // High byte first; a negative value keeps its two's complement bits, so -4 becomes FF FC.
    for (int x : v) s += char((x >> 8) & 0xFF), s += char(x & 0xFF);
    return s;
}
std::string Petit16(std::initializer_list<int> v) {
    std::string s;
    // Low byte first: 1000, which is 0x03E8, becomes E8 03.
    for (int x : v) s += char(x & 0xFF), s += char((x >> 8) & 0xFF);
    return s;
}

// The preamble, then ":CURVE #<digits><length>" and the samples.
std::string Isf(const std::string& preambule, const std::string& donnees) {
    // The digit after # says how many digits the length has. Six bytes of samples give "#16": one
    // digit, then 6. The refusal cases below search for that exact text.
    const std::string n = std::to_string(donnees.size());
    return preambule + ":CURVE #" + std::to_string(n.size()) + n + donnees + "\n";
}

// Scale 0.5, offset 2 and zero 1, with a quoted name that contains commas. Tests edit this text by
// searching for its pieces, so a change here has to be followed in their search strings and
// offsets.
const std::string kPreambule =
    ":WFMPRE:BYT_NR 2;BIT_NR 16;ENCDG BIN;BN_FMT RI;BYT_OR MSB;WFID \"Ch1, DC coupling, 2.0E-1 V/div\";NR_PT 3;"
    "PT_FMT Y;XUNIT \"s\";XINCR 4.0E-8;XZERO -2.0E-4;PT_OFF 0;YUNIT \"V\";YMULT 0.5;YOFF 2.0E0;YZERO 1.0E0;";

TEST(ImportIsf, LayoutsGiveVoltsThroughTheFilesScale) {
    // These values are exact in binary, so the volts can be compared without tolerance.
    float fl[3] = {0.25f, -1.5f, 3.0f};
    std::string flottants;
    for (float x : fl) {
        uint32_t u;
        std::memcpy(&u, &x, 4);
        // From the highest byte down, whatever the host's byte order: 0.25 is 0x3E800000 and is
        // written 3E 80 00 00.
        for (int k = 3; k >= 0; --k) flottants += char((u >> (8 * k)) & 0xFF);
    }
    // Worked through the formula: 10 gives (10 - 2) × 0.5 + 1 = 5, and the unsigned byte 0 gives
    // (0 - 128) × 2 = -256. In the #0 case the block runs to the end of the bytes, and the offset
    // and zero, not stated, count as 0.
    struct Cas {
        const char* nom;
        std::string fichier;
        int bits;
        std::vector<double> volts;
    } cas[] = {
        // (raw - YOFF) * YMULT + YZERO
        {"16-bit signed, big-endian", Isf(kPreambule, Gros16({10, -4, 0})), 16, {5, -2, 0}},
        {"8-bit unsigned, short keys in lower case, output preamble",
         Isf(":WFMO:BYT_N 1;ENC BIN;BN_F rp;NR_P 3;ymu 2;yof 128;", std::string("\x00\x80\xFF", 3)),
         8,
         {-256, 0, 254}},
        {"16-bit little-endian, a channel prefix and ';' inside quotes",
         Isf("WFMPRE:BYT_NR 2;BIT_NR 16;ENCDG BIN;BN_FMT RI;BYT_OR LSB;CH1:WFID \"Ch1; DC\";NR_PT 4;PT_FMT Y;"
             "YMULT 1.0E-3;YOFF 0;YZERO 0;",
             Petit16({1000, -1000, 32767, -32768})),
         16,
         {1, -1, 32.767, -32.768}},
        {"floating point",
         Isf(":WFMPRE:BYT_NR 4;BN_FMT FP;BYT_OR MSB;NR_PT 3;YMULT 2;YOFF 0;YZERO 0.5;", flottants),
         32,
         {1, -2.5, 6.5}},
        {"block of unstated length (#0)",
         ":WFMPRE:BYT_NR 2;BYT_OR LSB;YMULT 1;:CURVE #0" + Petit16({7, 8, 9}),
         16,
         {7, 8, 9}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        const auto col = Colonnes(c.fichier, IMPORT_ISF, &f);
        // Stops here if the file could not be read, before col[0] is used.
        ASSERT_EQ(col.size(), 1u);
        EXPECT_EQ(col[0], c.volts);
        // The element size is in bytes, the table gives bits.
        EXPECT_EQ(f.tailleElement * 8, c.bits);
        EXPECT_EQ(f.lignes, int64_t(c.volts.size()));
    }
}

TEST(ImportIsf, CutOrGarbledPreamblesNameTheByte) {
    const std::string bon = Isf(kPreambule, Gros16({1, 2, 3}));
    // The offsets below count from here: the # is 7 bytes further, its digit 8 and the length
    // itself 9.
    const size_t courbe = bon.find(":CURVE");
    // Changes the first occurrence in a copy of the good file. One replacement, ENV, is longer
    // than what it replaces, but the byte it must name lies at the change, so offsets measured in
    // the good file still hold.
    auto remplace = [&](const char* de, const char* par) {
        std::string s = bon;
        s.replace(s.find(de), std::strlen(de), par);
        return s;
    };
    // Offset of a key in the good file; the number added to it in the table skips the key and its
    // blank to reach the value.
    auto ou = [&](const char* m) { return int64_t(bon.find(m)); };
    // A cut file is reported at the byte where it ends. A wrong value is reported where it starts,
    // and a scale that is absent altogether at the # of the curve, since it has no place of its
    // own.
    struct Cas {
        const char* nom;
        std::string fichier;
        int code;
        int64_t octet;
        std::string detail;
    } cas[] = {
        {"empty", "", IMP_ERR_TRONQUE, 0, ":CURVE"},
        {"cut in the preamble", bon.substr(0, 40), IMP_ERR_TRONQUE, 40, ":CURVE"},
        {"cut in the length", bon.substr(0, courbe + 9), IMP_ERR_TRONQUE, int64_t(courbe + 9), "#"},
        {"cut in the samples", bon.substr(0, bon.size() - 3), IMP_ERR_TRONQUE, int64_t(bon.size() - 3), ":CURVE"},
        {"no block mark", remplace("#16", "x16"), IMP_ERR_ENTETE, int64_t(courbe + 7), "#"},
        {"length not a number", remplace("#16", "#1x"), IMP_ERR_ENTETE, int64_t(courbe + 9), "#"},
        {"odd length", remplace("#16", "#15"), IMP_ERR_ENTETE, int64_t(courbe + 9), "#"},
        {"sample size", remplace("BYT_NR 2", "BYT_NR 3"), IMP_ERR_DTYPE, ou("BYT_NR 2") + 7, "BYT_NR"},
        {"text encoding", remplace("ENCDG BIN", "ENCDG ASC"), IMP_ERR_DTYPE, ou("ENCDG") + 6, "ENCDG ASC"},
        {"envelope", remplace("PT_FMT Y", "PT_FMT ENV"), IMP_ERR_DTYPE, ou("PT_FMT") + 7, "PT_FMT ENV"},
        {"points disagree", remplace("NR_PT 3", "NR_PT 4"), IMP_ERR_ENTETE, ou("NR_PT") + 6, "NR_PT"},
        {"scale not a number", remplace("YMULT 0.5", "YMULT x.5"), IMP_ERR_ENTETE, ou("YMULT") + 6, "YMULT"},
        {"no scale", remplace("YMULT 0.5", "YMULX 0.5"), IMP_ERR_ENTETE, int64_t(courbe + 7), "YMULT"},
        {"byte order", remplace("BYT_OR MSB", "BYT_OR XSB"), IMP_ERR_ENTETE, ou("BYT_OR") + 7, "BYT_OR"},
        {"binary in a key", remplace("BIT_NR", "BI\x01_NR"), IMP_ERR_ENTETE, ou("BIT_NR") + 2, "key"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        // A mark to show that a refused file leaves the caller's format as it was.
        f.colonnes = 77;
        ErreurImport e;
        EXPECT_EQ(AnalyseIsf(Vue(c.fichier), &f, &e), c.code);
        EXPECT_EQ(e.lieu, LIEU_OCTET);
        EXPECT_EQ(e.position, c.octet);
        EXPECT_EQ(e.detail, c.detail);
        EXPECT_EQ(f.colonnes, 77);   // untouched
    }
    // a scale that overflows the samples is refused, not turned into infinite volts
    std::string pre = kPreambule;
    // 20 is the length of the two entries replaced. YZERO stays at 1, which does not matter at
    // this size.
    pre.replace(pre.find("YMULT 0.5;YOFF 2.0E0"), 20, "YMULT 1e308;YOFF 0");
    const std::string enorme = Isf(pre, Gros16({1, 2, 30000}));
    FormatImport f;
    ErreurImport e;
    // The header is well formed and the analysis accepts it; the overflow shows when the samples
    // are scaled. 1 × 1e308 still fits in a double, whose limit is about 1.8e308, and 2 × 1e308
    // does not.
    ASSERT_EQ(AnalyseIsf(Vue(enorme), &f, &e), IMP_OK) << MessageImport(e, 1);
    Valeurs v;
    EXPECT_EQ(LitBloc(Vue(enorme), f, 0, &v, &e), IMP_ERR_NONFINI);
    EXPECT_EQ(e.position, f.blocs[0].debut + 2);   // the second sample: 2 * 1e308
}

// ---------------------------------------------------------------- .bin

void Ajoute32(std::string* s, int32_t v) {
    // Low byte first whatever the host: 140 gives 8C 00 00 00. The cast to unsigned keeps the
    // shift well defined for negative values.
    for (int k = 0; k < 4; ++k) *s += char((uint32_t(v) >> (8 * k)) & 0xFF);
}
// The same order on two bytes, for the type and the bytes per point of a buffer.
void Ajoute16(std::string* s, int16_t v) {
    *s += char(v & 0xFF);
    *s += char((uint16_t(v) >> 8) & 0xFF);
}

// One buffer of a waveform: its type code, the bytes per point and the raw samples. In these tests
// 2 is a maximum, 3 a minimum and 4 the times, which are not a column.
struct Tampon {
    int16_t type, octets;
    std::string donnees;
};
// A waveform needs at least one buffer, because Bin takes the number of points from the first.
struct Onde {
    std::string etiquette;
    std::vector<Tampon> tampons;
};

// Takes the floats as they lie in memory, so the bytes come out in the file's order on a
// little-endian host.
std::string Flottants(std::initializer_list<float> v) {
    std::string s;
    for (float x : v) s.append(reinterpret_cast<const char*>(&x), 4);
    return s;
}

// File header, then per waveform its 140-byte header and each buffer's 12-byte header and data.
std::string Bin(const std::vector<Onde>& ondes) {
    // The file header is 12 bytes: two letters of cookie, two digits of version, the file size and
    // the number of waveforms.
    std::string s = "AG10";
    Ajoute32(&s, 0);   // file size, set below
    Ajoute32(&s, int32_t(ondes.size()));
    for (const Onde& o : ondes) {
        std::string h;
        // The announced size has to equal what is appended below: 20 bytes of counts, 28 of x
        // values, 8 of units, 56 of date, time and frame, 16 of label and 12 at the end make 140.
        Ajoute32(&h, 140);
        Ajoute32(&h, 1);   // normal
        Ajoute32(&h, int32_t(o.tampons.size()));
        // Points, not bytes: three floats are 12 bytes, and 12 / 4 gives 3.
        Ajoute32(&h, int32_t(o.tampons[0].donnees.size() / size_t(o.tampons[0].octets)));
        Ajoute32(&h, 1);                 // count
        // Within the waveform header the x increment begins at byte 32 and the x units at byte 48;
        // the time test below writes at those places.
        h.append(4 + 8 + 8 + 8, '\0');   // x display range, x display origin, x increment, x origin
        Ajoute32(&h, 2);                 // x units: seconds
        Ajoute32(&h, 1);                 // y units: volts
        h.append(16 + 16 + 24, '\0');    // date, time, frame
        std::string e = o.etiquette;
        // The label field has a fixed width: a short name is padded with zero bytes, a long one
        // cut at 16.
        e.resize(16, '\0');
        h += e;
        h.append(8 + 4, '\0');   // time tag, segment index
        s += h;
        for (const Tampon& t : o.tampons) {
            // Buffer header: its own size, the type, the bytes per point and the length of the
            // data in bytes.
            Ajoute32(&s, 12);
            Ajoute16(&s, t.type);
            Ajoute16(&s, t.octets);
            Ajoute32(&s, int32_t(t.donnees.size()));
            s += t.donnees;
        }
    }
    const int32_t n = int32_t(s.size());
    // The total is known once the waveforms have been appended, so it is written last, over the
    // zero left at byte 4.
    std::memcpy(&s[4], &n, 4);
    return s;
}

TEST(ImportBin, WaveformsAndBuffersAreColumns) {
    // Sized first, then filled with memcpy: two doubles of 8 bytes.
    std::string doubles(16, '\0');
    const double d[2] = {0.125, -7};
    std::memcpy(doubles.data(), d, 16);
    std::string comptes;
    Ajoute32(&comptes, 5);
    Ajoute32(&comptes, -3);
    const std::string fichier =
        Bin({{"1", {{1, 4, Flottants({0.5f, -0.25f, 1.75f})}}},
             {"Channel 2", {{2, 4, Flottants({1, 2})}, {3, 4, Flottants({-1, -2})}, {4, 4, Flottants({0, 1e-9f})}}},
             {"", {{1, 8, doubles}, {5, 4, comptes}, {6, 1, std::string("\x00\x01\x01", 3)}}}});
    FormatImport f;
    // Three waveforms give six columns, in file order, and columns may differ in length: the third
    // waveform has buffers of two, two and three values.
    const auto col = Colonnes(fichier, IMPORT_BIN, &f);
    // the times buffer is not a column
    const std::vector<std::vector<double>> attendu = {{0.5, -0.25, 1.75}, {1, 2},  {-1, -2},
                                                      {0.125, -7},        {5, -3}, {0, 1, 1}};
    EXPECT_EQ(col, attendu);
    ASSERT_EQ(f.blocs.size(), 6u);
    EXPECT_EQ(f.blocs[0].nom, "1");
    // A waveform with several columns tells them apart by adding max or min to its label.
    EXPECT_EQ(f.blocs[1].nom, "Channel 2 max");
    EXPECT_EQ(f.blocs[2].nom, "Channel 2 min");
    EXPECT_EQ(f.blocs[3].nom, "3");   // no label: its number
    EXPECT_EQ(f.description, "Keysight BIN, 3 waveforms");
}

TEST(ImportBin, CutOrGarbledHeadersNameTheByte) {
    const std::string bon = Bin({{"1", {{1, 4, Flottants({1, 2, 3})}}}});
    // The waveform header follows the 12 bytes of the file header, and the first buffer header the
    // 140 bytes after that, at byte 152.
    const int64_t onde = 12, donnees = 12 + 140;
    // Overwrites bytes in place, so the size of the file and the offsets of the other fields stay
    // those of the good one.
    auto change = [&](int64_t o, const std::string& par) {
        std::string s = bon;
        s.replace(size_t(o), par.size(), par);
        return s;
    };
    auto entier = [](int32_t v) {
        std::string s;
        Ajoute32(&s, v);
        return s;
    };
    // Fields are named at their own offset, cuts at the end of the bytes. A buffer of 13 bytes is
    // no multiple of 4 and is an error in the header; 16 is a valid size but runs past the 12
    // bytes present. With two waveforms announced, the second header would begin where the file
    // stops.
    struct Cas {
        const char* nom;
        std::string fichier;
        int code;
        int64_t octet;
        std::string detail;
    } cas[] = {
        {"empty", "", IMP_ERR_TRONQUE, 0, "cookie"},
        {"cookie", change(1, "X"), IMP_ERR_ENTETE, 1, "cookie"},
        {"cut in the file header", bon.substr(0, 9), IMP_ERR_TRONQUE, 9, "file header"},
        {"version", change(2, "1."), IMP_ERR_ENTETE, 2, "version"},
        {"file longer than the bytes", bon.substr(0, bon.size() - 1), IMP_ERR_TRONQUE, int64_t(bon.size() - 1),
         "file size"},
        {"no waveform", change(8, entier(0)), IMP_ERR_ENTETE, 8, "waveforms"},
        {"more waveforms than bytes", change(8, entier(2)), IMP_ERR_TRONQUE, int64_t(bon.size()), "waveform header"},
        {"waveform header too short", change(onde, entier(100)), IMP_ERR_ENTETE, onde, "waveform header size"},
        {"no buffer", change(onde + 8, entier(0)), IMP_ERR_ENTETE, onde + 8, "buffers"},
        {"data header size", change(donnees, entier(4)), IMP_ERR_ENTETE, donnees, "data header size"},
        {"buffer type", change(donnees + 4, std::string("\x09\x00", 2)), IMP_ERR_DTYPE, donnees + 4, "buffer type"},
        {"bytes per point", change(donnees + 6, std::string("\x02\x00", 2)), IMP_ERR_DTYPE, donnees + 6,
         "bytes per point"},
        {"buffer size", change(donnees + 8, entier(13)), IMP_ERR_ENTETE, donnees + 8, "buffer size"},
        {"buffer past the end", change(donnees + 8, entier(16)), IMP_ERR_TRONQUE, int64_t(bon.size()), "buffer"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        f.colonnes = 77;
        ErreurImport e;
        EXPECT_EQ(AnalyseBin(Vue(c.fichier), &f, &e), c.code);
        EXPECT_EQ(e.lieu, LIEU_OCTET);
        EXPECT_EQ(e.position, c.octet);
        EXPECT_EQ(e.detail, c.detail);
        EXPECT_EQ(f.colonnes, 77);
    }
    // a NaN sample is named by its byte
    std::string nan = bon;
    const float q = std::numeric_limits<float>::quiet_NaN();
    // Second sample of the buffer: 12 bytes of buffer header, then one float of 4.
    std::memcpy(&nan[size_t(donnees + 12 + 4)], &q, 4);
    FormatImport f;
    ErreurImport e;
    // The analysis accepts the file; the NaN is met when the block is read.
    ASSERT_EQ(AnalyseBin(Vue(nan), &f, &e), IMP_OK);
    Valeurs v;
    EXPECT_EQ(LitBloc(Vue(nan), f, 0, &v, &e), IMP_ERR_NONFINI);
    EXPECT_EQ(e.position, donnees + 12 + 4);
    // The file has one buffer, so block 1 does not exist.
    EXPECT_EQ(LitBloc(Vue(nan), f, 1, &v, &e), IMP_ERR_COLONNE);
}

// ---------------------------------------------------------------- .mat

// A .mat file of the given level written by libmatio: a text, a 4 × 3 matrix M (0..11 by
// columns), an int16 row vector, a 3 × 50 matrix W (read by rows) and a complex vector.
bool EcritMat(const std::string& p, mat_ft niveau, bool compresse) {
    // Returns null when the library cannot write this level, for example 7.3 in a build without
    // HDF5; the caller then gets false.
    mat_t* m = Mat_CreateVer(p.c_str(), nullptr, niveau);
    if (!m) return false;
    const matio_compression z = compresse ? MAT_COMPRESSION_ZLIB : MAT_COMPRESSION_NONE;
    bool ok = true;
    // Writes one variable and remembers a failure. After a failure the later writes are skipped,
    // but the variables are still freed.
    auto ecrit = [&](matvar_t* v) {
        ok = ok && v && Mat_VarWrite(m, v, z) == 0;
        if (v) Mat_VarFree(v);
    };
    char texte[] = "ab";
    size_t dt[2] = {1, 2};
    // Left out at level 4, where the test expects no text variable.
    if (niveau != MAT_FT_MAT4) ecrit(Mat_VarCreate("label", MAT_C_CHAR, MAT_T_UINT8, 2, dt, texte, 0));
    double M[12];
    // MATLAB stores a matrix column by column, so the 4 × 3 matrix has 0 to 3 in its first column
    // and 4 to 7 in its second.
    for (int i = 0; i < 12; ++i) M[i] = i;
    size_t dM[2] = {4, 3};
    ecrit(Mat_VarCreate("M", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dM, M, 0));
    int16_t s[5] = {1, -2, 3, -4, 5};
    size_t ds[2] = {1, 5};
    ecrit(Mat_VarCreate("s", MAT_C_INT16, MAT_T_INT16, 2, ds, s, 0));
    double W[150];
    // Element i lies in row i % 3 and column i / 3. Row 2 therefore reads 200, 201, up to 249.
    for (int i = 0; i < 150; ++i) W[i] = (i % 3) * 100 + i / 3;   // row r: r*100 + 0..49
    size_t dW[2] = {3, 50};
    ecrit(Mat_VarCreate("W", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dW, W, 0));
    double re[2] = {1, 2}, im[2] = {3, 4};
    mat_complex_split_t z2 = {re, im};
    size_t dz[2] = {2, 1};
    ecrit(Mat_VarCreate("z", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dz, &z2, MAT_F_COMPLEX));
    // Closing comes first in the expression, so the file is closed even if a write failed.
    return Mat_Close(m) == 0 && ok;
}

TEST(ImportMat, LevelsVariablesColumnsAndRows) {
    QTemporaryDir dir;
    // lu is the level the reader should report. The compressed file is still level 5: compression
    // applies to its variables and changes nothing in the level.
    struct Cas {
        const char* nom;
        mat_ft niveau;
        bool compresse;
        const char* lu;
    } cas[] = {
        {"v4.mat", MAT_FT_MAT4, false, "4"},
        {"v5.mat", MAT_FT_MAT5, false, "5"},
        {"v7.mat", MAT_FT_MAT5, true, "5"},
        {"v73.mat", MAT_FT_MAT73, false, "7.3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string p = dir.filePath(c.nom).toStdString();
        ASSERT_TRUE(EcritMat(p, c.niveau, c.compresse)) << "libmatio without this level";
        // by path (the mapped file) and from the bytes alone (a temporary copy)
        FichierImport fichier;
        ASSERT_EQ(fichier.ouvre(p), IMP_OK);
        const std::string octets = Lit(p);
        // Both passes have to give the same results, so the reader may not depend on the bytes
        // being a mapped file.
        for (const Octets o : {fichier.octets(), Vue(octets)}) {
            FormatImport f;
            ErreurImport e;
            ASSERT_EQ(AnalyseMat(o, "", &f, &e), IMP_OK) << MessageImport(e, 1);
            EXPECT_EQ(f.typeSon, c.lu);
            // name, class, numeric (level 7.3 lists them by name)
            std::map<std::string, std::pair<std::string, bool>> vars;
            for (const auto& v : f.variables) vars[v.nom] = {v.classe, v.numerique};
            std::map<std::string, std::pair<std::string, bool>> attendu = {{"label", {"char", false}},
                                                                           {"M", {"double", true}},
                                                                           {"s", {"int16", true}},
                                                                           {"W", {"double", true}},
                                                                           {"z", {"double complex", false}}};
            if (c.niveau == MAT_FT_MAT4) {
                // level 4 holds neither text nor integer classes: s is stored as doubles
                attendu.erase("label");
                attendu["s"].first = "double";
            }
            EXPECT_EQ(vars, attendu);
            // the first numeric variable, by columns
            EXPECT_EQ(f.variables[size_t(f.variable)].nom, "M");
            EXPECT_EQ(f.colonnes, 3);
            EXPECT_FALSE(f.parLignes);
            Valeurs v;
            // Columns count from 0 here: index 1 is the second column and index 3 is past the
            // last.
            ASSERT_EQ(LitColonneMat(o, f, 1, &v, &e), IMP_OK) << MessageImport(e, 1);
            EXPECT_EQ(Vecteur(v), (std::vector<double>{4, 5, 6, 7}));
            EXPECT_EQ(LitColonneMat(o, f, 3, &v, &e), IMP_ERR_COLONNE);
            // a row vector of int16
            ASSERT_EQ(ChoisitVariableMat(&f, "s", &e), IMP_OK);
            // A 1 × 5 vector is one series of five values, not five columns of one value.
            EXPECT_EQ(f.colonnes, 1);
            ASSERT_EQ(LitColonneMat(o, f, 0, &v, &e), IMP_OK) << MessageImport(e, 1);
            EXPECT_EQ(Vecteur(v), (std::vector<double>{1, -2, 3, -4, 5}));
            // wider than tall: a row
            ASSERT_EQ(ChoisitVariableMat(&f, "W", &e), IMP_OK);
            EXPECT_TRUE(f.parLignes);
            // Read by rows, the 3 × 50 matrix has its three rows as columns, with 50 values in
            // each.
            EXPECT_EQ(f.colonnes, 3);
            EXPECT_EQ(f.lignes, 50);
            ASSERT_EQ(LitColonneMat(o, f, 2, &v, &e), IMP_OK) << MessageImport(e, 1);
            // Checked before v.v[49] is read.
            ASSERT_EQ(v.n, 50);
            EXPECT_EQ(v.v[0], 200);
            EXPECT_EQ(v.v[49], 249);
            // refused: complex, absent
            EXPECT_EQ(ChoisitVariableMat(&f, "z", &e), IMP_ERR_VARIABLE);
            EXPECT_EQ(MessageImport(e, 1), "Variable missing or not numeric: z");
            EXPECT_EQ(ChoisitVariableMat(&f, "nope", &e), IMP_ERR_VARIABLE);
            // The two refused choices leave W selected, so the format can still be used after an
            // error.
            EXPECT_EQ(f.variables[size_t(f.variable)].nom, "W");   // unchanged
        }
        // the whole import, by name
        OptionsImport o;
        o.variable = "s";
        o.echelle = ECHELLE_CODES;
        std::vector<double> out(POINTS_ARB);
        ErreurImport e;
        ASSERT_EQ(ImporteFichier(p, o, out.data(), &e), IMP_OK) << MessageImport(e, 1);
        EXPECT_EQ(out.front(), 1);
        // The five values are spread over the whole output: its first point is the first value and
        // its last point the last.
        EXPECT_EQ(out.back(), 5);
        // At level 4 this name is absent, at the others it is text; the same error is expected for
        // both.
        o.variable = "label";
        // Filled with 7 to show that a refused import does not write to the output.
        std::vector<double> garde(POINTS_ARB, 7);
        EXPECT_EQ(ImporteFichier(p, o, garde.data(), &e), IMP_ERR_VARIABLE);
        EXPECT_EQ(garde, std::vector<double>(POINTS_ARB, 7));
    }
}

TEST(ImportMat, BadFilesAreRefused) {
    QTemporaryDir dir;
    const std::string p = dir.filePath("ok.mat").toStdString();
    ASSERT_TRUE(EcritMat(p, MAT_FT_MAT5, false));
    const std::string bon = Lit(p);
    // Overwrites bytes of the good level 5 file without changing its length.
    auto change = [&](size_t o, const std::string& par) {
        std::string s = bon;
        s.replace(o, par.size(), par);
        return s;
    };
    // A level 5 header is 128 bytes, with the version at byte 124 and the endian mark at 126. A
    // file cut right after it is well formed but has no variable, so the error is "empty" and
    // names no place.
    struct Cas {
        const char* nom;
        std::string fichier;
        int code;
        int lieu;
        int64_t octet;
    } cas[] = {
        {"empty", "", IMP_ERR_TRONQUE, LIEU_OCTET, 0},
        {"cut in the header", bon.substr(0, 100), IMP_ERR_TRONQUE, LIEU_OCTET, 100},
        {"endian mark", change(126, "XX"), IMP_ERR_ENTETE, LIEU_OCTET, 126},
        {"version", change(124, std::string("\x07\x00", 2)), IMP_ERR_ENTETE, LIEU_OCTET, 124},
        {"not a MATLAB file", std::string(300, 'q'), IMP_ERR_ENTETE, LIEU_OCTET, 0},
        {"header only", bon.substr(0, 128), IMP_ERR_VIDE, LIEU_AUCUN, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        f.colonnes = 77;
        ErreurImport e;
        EXPECT_EQ(AnalyseMat(Vue(c.fichier), "", &f, &e), c.code) << MessageImport(e, 1);
        EXPECT_EQ(e.lieu, c.lieu);
        EXPECT_EQ(e.position, c.octet);
        EXPECT_EQ(f.colonnes, 77);
    }
    // level 4: headers the library would trust are checked first
    const std::string p4 = dir.filePath("v4.mat").toStdString();
    ASSERT_TRUE(EcritMat(p4, MAT_FT_MAT4, false));
    const std::string v4 = Lit(p4);
    // The same in-place edit on a level 4 file, which has no file header: its first bytes are
    // already the header of the matrix M.
    auto change4 = [&](size_t o, const std::string& par) {
        std::string s = v4;
        s.replace(o, par.size(), par);
        return s;
    };
    // Offsets in M's header: type at 0, rows at 4, imaginary flag at 12, name length at 16. The
    // values are little-endian, so the name length becomes 0x40000000, and 65536 rows of 3 doubles
    // need about 1.5 MB, far more than the file holds.
    struct Cas4 {
        const char* nom;
        std::string fichier;
        int code;
        int64_t octet;
        std::string detail;
    } cas4[] = {
        {"element type", change4(0, std::string("\x07\x00\x00\x00", 4)), IMP_ERR_ENTETE, 0, "type"},
        {"imaginary flag", change4(12, std::string("\x02", 1)), IMP_ERR_ENTETE, 12, "imaginary"},
        {"name length", change4(16, std::string("\x00\x00\x00\x40", 4)), IMP_ERR_ENTETE, 16, "name length"},
        {"rows beyond the data", change4(4, std::string("\x00\x00\x01\x00", 4)), IMP_ERR_TRONQUE, int64_t(v4.size()),
         "data"},
        {"cut", v4.substr(0, v4.size() - 1), IMP_ERR_TRONQUE, int64_t(v4.size() - 1), "data"},
    };
    for (const Cas4& c : cas4) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        EXPECT_EQ(AnalyseMat(Vue(c.fichier), "", &f, &e), c.code) << MessageImport(e, 1);
        EXPECT_EQ(e.position, c.octet);
        EXPECT_EQ(e.detail, c.detail);
    }
    // a file without any numeric variable
    const std::string q = dir.filePath("text.mat").toStdString();
    mat_t* m = Mat_CreateVer(q.c_str(), nullptr, MAT_FT_MAT5);
    ASSERT_TRUE(m);
    char texte[] = "abc";
    size_t dt[2] = {1, 3};
    matvar_t* v = Mat_VarCreate("t", MAT_C_CHAR, MAT_T_UINT8, 2, dt, texte, 0);
    Mat_VarWrite(m, v, MAT_COMPRESSION_NONE);
    Mat_VarFree(v);
    // Closed before Lit reads it back, so that the whole file is on disk.
    Mat_Close(m);
    FormatImport f;
    ErreurImport e;
    // Having variables is not enough: with none numeric, the answer is the same as for a file that
    // holds nothing. The string from Lit lives until the end of this statement, long enough for
    // the view.
    EXPECT_EQ(AnalyseMat(Vue(Lit(q)), "", &f, &e), IMP_ERR_VIDE);
    // --variable on a file that has none
    OptionsImport o;
    o.variable = "x";
    std::vector<double> out(POINTS_ARB);
    // A text file has no variables, so asking for one is an error that gives the name, not an
    // option quietly ignored.
    EXPECT_EQ(ImporteFichier(Ecrit(dir, "a.csv", "1\n2\n"), o, out.data(), &e), IMP_ERR_VARIABLE);
    EXPECT_EQ(e.detail, "x");
}

TEST(ExportMat, ReadBackIdenticalAndByTheCommandLineTables) {
    QTemporaryDir dir;
    std::vector<double> codes(POINTS_ARB);
    // Starts at -8192, -8155 and so on, wrapping at 16384. As 37 is odd, no code comes back within
    // 16384 points, so a shifted or swapped point would show.
    for (int k = 0; k < POINTS_ARB; ++k) codes[k] = double((k * 37) % 16384 - 8192);
    const std::string p = dir.filePath("w.mat").toStdString();
    // The last two arguments are the amplitude and the offset in volts: with 2 and 0.5, code 8191
    // stands for 1.5 V.
    ASSERT_EQ(EcritExport(p, codes.data(), 0, 2.0, 0.5), EXP_OK);
    FichierImport fichier;
    ASSERT_EQ(fichier.ouvre(p), IMP_OK);
    FormatImport f;
    ErreurImport e;
    ASSERT_EQ(AnalyseMat(fichier.octets(), "", &f, &e), IMP_OK) << MessageImport(e, 1);
    ASSERT_EQ(f.variables.size(), 2u);
    // The codes are written first, so a reader that takes the first numeric variable gets them and
    // not the volts.
    EXPECT_EQ(f.variables[0].nom, "codes");
    EXPECT_EQ(f.variables[1].nom, "volts");
    EXPECT_EQ(f.variables[0].lignes, POINTS_ARB);
    Valeurs v;
    ASSERT_EQ(LitColonneMat(fichier.octets(), f, 0, &v, &e), IMP_OK);
    EXPECT_EQ(Vecteur(v), codes);
    ASSERT_EQ(ChoisitVariableMat(&f, "volts", &e), IMP_OK);
    ASSERT_EQ(LitColonneMat(fichier.octets(), f, 0, &v, &e), IMP_OK);
    // Half the amplitude is 1 V, so a code divided by 8191 is added to the offset: -8192 gives
    // about -0.50012 V.
    EXPECT_DOUBLE_EQ(v.v[0], 0.5 + codes[0] / 8191.0);

    // zempra-cli convert: written and read by extension
    const std::string q = dir.filePath("c.mat").toStdString();
    std::string message;
    ASSERT_EQ(EcritForme(q, codes.data(), &message), FORME_OK) << message;
    std::vector<double> lu;
    OptionsImport o;
    // Without this the values could be rescaled on reading; as codes they have to come back
    // identical.
    o.echelle = ECHELLE_CODES;
    ASSERT_EQ(LitForme(q, &lu, &message, o), FORME_OK) << message;
    EXPECT_EQ(lu, codes);
    for (const char* ext : {".mat", ".isf", ".bin"}) {
        const auto l = ExtensionsLues();
        // The extension tables must list the formats, since they are what announces them as
        // readable.
        EXPECT_NE(std::find(l.begin(), l.end(), ext), l.end()) << ext;
    }
    const auto w = ExtensionsEcrites();
    EXPECT_NE(std::find(w.begin(), w.end(), ".mat"), w.end());
    // The extension is recognised in capitals too.
    EXPECT_EQ(GenreImport("A.MAT"), IMPORT_MAT);
    EXPECT_EQ(GenreImport("a.isf"), IMPORT_ISF);
    EXPECT_EQ(GenreImport("a.bin"), IMPORT_BIN);
}

}   // namespace

namespace {

// ---------------------------------------------------------------- the file's own time

// .isf and .bin give the time between samples in their headers (the x axis in seconds only); a
// .mat file, in a vector named like a time as long as the data.
TEST(TempsDuFichier, OscilloscopeHeadersAndMatlabTimeVectors) {
    std::string bin = Bin({{"1", {{1, 4, Flottants({0.5f, -0.25f, 1.75f})}}}});
    const double increment = 2.5e-9;
    // 12 bytes of file header, then byte 32 of the waveform header: the x increment that Bin left
    // at zero.
    std::memcpy(&bin[12 + 32], &increment, 8);
    std::string binHz = bin;
    // The field is little-endian and both values are small, so changing its low byte is enough.
    binHz[12 + 48] = 6;   // x units: hertz
    std::string preHz = kPreambule;
    preHz.replace(preHz.find("XUNIT \"s\""), 9, "XUNIT \"Hz\"");
    std::string sansX = kPreambule;
    // 13 is the length of the entry with its semicolon, so the preamble stays well formed without
    // it.
    sansX.replace(sansX.find("XINCR 4.0E-8;"), 13, "");
    // pas is the expected step in seconds; 0 means that the file gives no usable time, either
    // because its x axis is not in seconds or because the increment is absent.
    struct Cas {
        const char* nom;
        std::string fichier;
        int genre;
        double pas;
    } const cas[] = {
        {"isf", Isf(kPreambule, Gros16({10, -4, 0})), IMPORT_ISF, 4e-8},
        {"isf, x in hertz", Isf(preHz, Gros16({10, -4, 0})), IMPORT_ISF, 0},
        {"isf without XINCR", Isf(sansX, Gros16({10, -4, 0})), IMPORT_ISF, 0},
        {"bin", bin, IMPORT_BIN, 2.5e-9},
        {"bin, x in hertz", binHz, IMPORT_BIN, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FormatImport f;
        ErreurImport e;
        ASSERT_EQ(AnalyseImport(Vue(c.fichier), c.genre, &f, &e), IMP_OK) << MessageImport(e, 1);
        EXPECT_EQ(PasTempsImport(Vue(c.fichier), f, 0), c.pas);
    }

    QTemporaryDir dir;
    const std::string p = dir.filePath("t.mat").toStdString();
    mat_t* m = Mat_CreateVer(p.c_str(), nullptr, MAT_FT_MAT5);
    ASSERT_TRUE(m);
    // Four vectors to choose among: the data, a time of the same length that starts at 10 and not
    // 0, an evenly spaced index whose name is no time, and a time with just three values.
    double v[5] = {1, -1, 2, -2, 0}, t[5] = {10, 10.5, 11, 11.5, 12}, idx[5] = {0, 1, 2, 3, 4}, court[3] = {0, 1, 2};
    size_t d5[2] = {1, 5}, d3[2] = {3, 1};
    using Var = std::tuple<const char*, double*, size_t*>;
    // v is written first, so it is the variable selected by default and the others are candidates
    // for its time.
    for (auto [nom, x, d] : {Var{"v", v, d5}, Var{"index", idx, d5}, Var{"time", court, d3}, Var{"t_ms", t, d5}}) {
        matvar_t* var = Mat_VarCreate(nom, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, d, x, 0);
        ASSERT_TRUE(var);
        EXPECT_EQ(Mat_VarWrite(m, var, MAT_COMPRESSION_NONE), 0);
        Mat_VarFree(var);
    }
    ASSERT_EQ(Mat_Close(m), 0);
    FichierImport fichier;
    ASSERT_EQ(fichier.ouvre(p), IMP_OK);
    FormatImport f;
    ErreurImport e;
    ASSERT_EQ(AnalyseMat(fichier.octets(), "", &f, &e), IMP_OK);
    ASSERT_EQ(f.variables[size_t(f.variable)].nom, "v");
    // "index" is no time, "time" is too short: t_ms, 0.5 ms apart
    EXPECT_DOUBLE_EQ(PasTempsImport(fichier.octets(), f, 0), 0.5e-3);
    // the time vector itself read as the series has no time beside it
    ASSERT_EQ(ChoisitVariableMat(&f, "t_ms", &e), IMP_OK);
    EXPECT_EQ(PasTempsImport(fichier.octets(), f, 0), 0.0);
}

}   // namespace
