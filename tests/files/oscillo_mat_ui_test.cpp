// File > Import of .mat, .isf and .bin files through the panels as a user would: the variable
// list of a .mat file, a matrix row, an oscilloscope file's volts, a .bin file's buffers.
#include <gtest/gtest.h>

#include <matio.h>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

#include "common/seam.h"
#include "core/import_codec.h"
#include "editor/edition.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "temp_files.h"

namespace {

// Drives the import and trace panels with simulated user actions and checks what their controls
// then show. Each test writes a file into its own temporary directory, calls OuvertureImport and
// expects the import panel on top of the popup stack; one test goes on through the trace panel
// until the values reach Trace(). The panels and langue outlive a test, so SetUp resets what the
// tests depend on and TearDown closes what they left open. Messages land in the recording seam,
// and the first one is printed when the panel does not open.
class ImportOscilloMat : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char a0[] = "test_files";
        static char* argv[] = {a0, nullptr};
        InitUserInterface(&argc, argv);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        // PRINC comes first because the other panels are loaded as its children and need its
        // handle. A panel whose handle is already positive is left alone.
        for (int p : {panneau::PRINC, panneau::TRACE, panneau::IMPORTE, panneau::ENVARB})
            if (Panel[p] <= 0) Panel[p] = LoadPanel(p == panneau::PRINC ? 0 : Panel[panneau::PRINC], uir.c_str(), p);
    }
    void SetUp() override {
        for (int p : {panneau::PRINC, panneau::TRACE, panneau::IMPORTE}) ASSERT_GT(Panel[p], 0);
        SetUiSeam(&seam);
        langue = 1;
        // The panels are loaded once for the suite and one test selects ECHELLE_CODES, so the
        // scale is put back here.
        SetCtrlVal(Panel[panneau::IMPORTE], importe::ECHELLE, ECHELLE_AJUSTE);
    }
    // A failed ASSERT leaves a test with its popups still open; they are removed here so the next
    // test starts from an empty stack. The seam is detached because it is a member and dies with
    // the fixture.
    void TearDown() override {
        while (GetPopupDepth() > 0) RemovePopup(0);
        SetUiSeam(nullptr);
    }
    static std::string Texte(int panel, int ctrl) {
        char t[1024] = "";
        GetCtrlVal(panel, ctrl, t);
        return t;
    }
    static std::string Etiquette(int panel, int ctrl) {
        char t[256] = "";
        GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, t);
        return t;
    }
    static int Visible(int panel, int ctrl) {
        // Starts at -1 so that a read that sets nothing matches neither 0 nor 1.
        int v = -1;
        GetCtrlAttribute(panel, ctrl, ATTR_VISIBLE, &v);
        return v;
    }
    RecordingSeam seam;
    QTemporaryDir dir;
};

TEST_F(ImportOscilloMat, MatVariablesListedAndARowChosen) {
    const std::string p = dir.filePath("two.mat").toStdString();
    mat_t* m = Mat_CreateVer(p.c_str(), nullptr, MAT_FT_MAT5);
    ASSERT_TRUE(m);
    std::vector<double> a(100);
    for (int i = 0; i < 100; ++i) a[size_t(i)] = i;
    std::vector<int16_t> b(600);
    // MATLAB matrices are stored column by column, so in a 2 × 300 one index i is row i % 2 + 1,
    // column i / 2 + 1. Index 599 is row 2, column 300, and holds -299; row 1 holds 0 to 299.
    for (int i = 0; i < 600; ++i) b[size_t(i)] = int16_t(i % 2 ? -(i / 2) : i / 2);   // row 2: 0, -1, ..., -299
    char t[] = "note";
    size_t da[2] = {100, 1}, db[2] = {2, 300}, dt[2] = {1, 4};
    // The text variable is written first so that list positions and file positions differ: "a" is
    // item 0 but variable 1. With the last argument 0, matio copies the data, so Mat_VarFree
    // leaves the vectors alone.
    for (matvar_t* v : {Mat_VarCreate("note", MAT_C_CHAR, MAT_T_UINT8, 2, dt, t, 0),
                        Mat_VarCreate("a", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, da, a.data(), 0),
                        Mat_VarCreate("b", MAT_C_INT16, MAT_T_INT16, 2, db, b.data(), 0)}) {
        ASSERT_EQ(Mat_VarWrite(m, v, MAT_COMPRESSION_ZLIB), 0);
        Mat_VarFree(v);
    }
    // The file must be closed before the import opens it, or its contents may not all be written.
    Mat_Close(m);

    OuvertureImport(p);
    const int imp = Panel[panneau::IMPORTE];
    ASSERT_EQ(GetTopPopup(), imp) << (seam.messages.empty() ? "" : seam.messages[0].text);
    EXPECT_EQ(Texte(imp, importe::FORMAT), "MATLAB level 5, a (double, 100 × 1) - 100 values read");
    EXPECT_EQ(Visible(imp, importe::VARIABLE), 1);
    int n = 0;
    GetNumListItems(imp, importe::VARIABLE, &n);
    ASSERT_EQ(n, 2);   // the numeric ones
    char l[256] = "";
    GetLabelFromIndex(imp, importe::VARIABLE, 1, l);
    EXPECT_EQ(std::string(l), "b  (int16, 2 × 300)");
    int variable = -1;
    GetCtrlVal(imp, importe::VARIABLE, &variable);
    EXPECT_EQ(variable, 1);   // "a", the second of the file

    // The list's value is the zero-based position in the file, counting the text variable: note 0,
    // a 1, b 2.
    UserSetCtrlVal(imp, importe::VARIABLE, 2.0);   // "b"
    EXPECT_EQ(Texte(imp, importe::FORMAT), "MATLAB level 5, b (int16, 2 × 300), by rows - 300 values read");
    EXPECT_EQ(Etiquette(imp, importe::COLONNE), "Row");
    double max = 0;
    GetCtrlAttribute(imp, importe::COLONNE, ATTR_MAX_VALUE, &max);
    // The limit is the row count of "b", and rows are numbered from 1, so 2 picks the last one.
    EXPECT_EQ(max, 2);
    UserSetCtrlVal(imp, importe::COLONNE, 2.0);
    // Codes are taken unscaled, which lets the end values below be compared with the numbers
    // written.
    UserSetCtrlVal(imp, importe::ECHELLE, double(ECHELLE_CODES));
    UserClickCtrl(imp, importe::OK);
    const int sel = Panel[panneau::TRACE];
    ASSERT_EQ(GetTopPopup(), sel);
    double largeur = 0;
    GetCtrlAttribute(sel, trace::LARGEUR, ATTR_MAX_VALUE, &largeur);
    EXPECT_EQ(largeur, 300);
    UserSetCtrlVal(sel, trace::REECHANT, 0.0);   // pick: the last value at the last point
    UserClickCtrl(sel, trace::OK);
    EXPECT_EQ(Trace()[0], 0);
    // Row 1 would end at +299, so the sign proves that the second row was imported.
    EXPECT_EQ(Trace()[NB_POINTS - 1], -299);
    EXPECT_TRUE(seam.messages.empty());

    // in French: the same list, the row field named in French
    langue = 0;
    OuvertureImport(p);
    UserSetCtrlVal(imp, importe::VARIABLE, 2.0);
    EXPECT_EQ(Texte(imp, importe::FORMAT), "MATLAB niveau 5, b (int16, 2 × 300), par lignes - 300 valeurs lues");
    EXPECT_EQ(Etiquette(imp, importe::COLONNE), "Ligne");
    UserClickCtrl(imp, importe::QUITTER);
}

TEST_F(ImportOscilloMat, OscilloscopeFilesGiveVolts) {
    // .isf: 2000 samples, (raw - 100) * 0.001 + 0.5
    std::string donnees;
    for (int i = 0; i < 2000; ++i) {
        const int16_t x = int16_t(i - 1000);
        // High byte first, to agree with BYT_OR MSB in the header: -1000 is 0xFC18 and is written
        // as FC, then 18.
        donnees += char((x >> 8) & 0xFF);
        donnees += char(x & 0xFF);
    }
    // In "#44000" the first 4 says that four digits follow, and these give the byte count: 2000
    // samples of 2 bytes make 4000.
    const std::string isf =
        ":WFMPRE:BYT_NR 2;BIT_NR 16;ENCDG BIN;BN_FMT RI;BYT_OR MSB;NR_PT 2000;PT_FMT Y;"
        "YMULT 1.0E-3;YOFF 1.0E2;YZERO 0.5;:CURVE #44000" +
        donnees + "\n";
    OuvertureImport(Ecrit(dir, "a.isf", isf));
    const int imp = Panel[panneau::IMPORTE];
    ASSERT_EQ(GetTopPopup(), imp) << (seam.messages.empty() ? "" : seam.messages[0].text);
    EXPECT_EQ(Texte(imp, importe::FORMAT), "Tektronix ISF waveform, 16-bit, 2000 points - 2000 values read");
    EXPECT_EQ(Visible(imp, importe::VARIABLE), 0);
    char l[256] = "";
    GetLabelFromIndex(imp, importe::APERCU, 0, l);
    EXPECT_EQ(std::string(l), "       0  -0.6");   // (-1000 - 100) * 0.001 + 0.5
    UserClickCtrl(imp, importe::QUITTER);

    // .bin: two waveforms, the second chosen
    auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::string corps;
    for (const char* nom : {"1", "2"}) {
        // The pieces of this header must add up to the 140 it starts with: 20 + 28 + 8 + 56 here,
        // then 16 for the name and 12 zeros.
        std::string h = i32(140) + i32(1) + i32(1) + i32(4) + i32(1) + std::string(28, '\0') + i32(2) + i32(1) +
                        std::string(56, '\0');
        std::string e(nom);
        e.resize(16, '\0');
        h += e + std::string(12, '\0');
        // The first value equals the waveform's number, so the preview shows which of the two was
        // read.
        const float v[4] = {float(nom[0] - '0'), 0.5f, -0.5f, 0};
        // The explicit length 4 is needed because the literal holds zero bytes and would otherwise
        // be cut after the first. The 12 covers this block's own 4 + 4 + 4 bytes, and 16 is four
        // floats.
        corps += h + i32(12) + std::string("\x01\x00\x04\x00", 4) + i32(16) +
                 std::string(reinterpret_cast<const char*>(v), 16);
    }
    // The size counts the 12 bytes in front as well: each waveform takes 140 + 12 + 16 = 168, so
    // the file is 12 + 336 = 348 bytes.
    const std::string bin = "AG10" + i32(int32_t(12 + corps.size())) + i32(2) + corps;
    OuvertureImport(Ecrit(dir, "a.bin", bin));
    ASSERT_EQ(GetTopPopup(), imp) << (seam.messages.empty() ? "" : seam.messages[0].text);
    // The same control that was labelled "Row" for a matrix selects the channel here.
    EXPECT_EQ(Etiquette(imp, importe::COLONNE), "Channel");
    UserSetCtrlVal(imp, importe::COLONNE, 2.0);
    EXPECT_EQ(Texte(imp, importe::FORMAT), "Keysight/Agilent BIN file, 2 buffer(s), this one: 2 - 4 values read");
    GetLabelFromIndex(imp, importe::APERCU, 0, l);
    EXPECT_EQ(std::string(l), "       0  2");
    UserClickCtrl(imp, importe::QUITTER);
}

}   // namespace
