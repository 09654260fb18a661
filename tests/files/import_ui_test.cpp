// File > Import and Export through the engine as a user would: the column panel, the selection
// panel, one undo step, errors that leave the buffer alone, the writers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures_texte.h"
#include "common/seam.h"
#include "core/export_codec.h"
#include "core/import_codec.h"
#include "editor/editeur.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"
#include "temp_files.h"

namespace {

// Fixture shared by the import and export tests. The panels are loaded once for the suite and keep
// their control values from one test to the next, so SetUp puts back the state the tests count on:
// English, a known pattern, an empty history, the fitted scale and default playback.
class ImportUi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static storage keeps argc and argv alive after this function returns, because
        // InitUserInterface receives the address of argc and may hold on to it.
        static int argc = 1;
        static char a0[] = "test_files";
        static char* argv[] = {a0, nullptr};
        InitUserInterface(&argc, argv);
        const std::string uir = std::string(ZEMPRA_BIN_DIR) + "/zempra.uir";
        // PRINC has to come first in this list: the other panels are loaded with Panel[PRINC] as
        // their parent. A panel that already has a handle is not loaded twice.
        for (int p : {panneau::PRINC, panneau::TRACE, panneau::IMPORTE, panneau::EXPORTE, panneau::ENVARB})
            if (Panel[p] <= 0) Panel[p] = LoadPanel(p == panneau::PRINC ? 0 : Panel[panneau::PRINC], uir.c_str(), p);
        menu = GetPanelMenuBar(Panel[panneau::PRINC]);
    }
    void SetUp() override {
        // SetUpTestSuite does not check its loads. A fatal failure here makes gtest skip the test
        // body, so no test goes on with an invalid handle.
        for (int p : {panneau::PRINC, panneau::TRACE, panneau::IMPORTE, panneau::EXPORTE}) ASSERT_GT(Panel[p], 0);
        SetUiSeam(&seam);
        // 1 is English and 0 French; the expected texts are in English unless a test switches the
        // language itself.
        langue = 1;
        // The pattern Inchangee compares against: 0 to 99 repeated, so point 150 holds 50.
        for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = k % 100;
        // Emptied after the buffer is filled, so that NbEtapes() starts from 0 for the test.
        ViderHistorique();
        // Some tests leave this control on codes or volts, and the panel outlives them.
        SetCtrlVal(Panel[panneau::IMPORTE], importe::ECHELLE, ECHELLE_AJUSTE);
        workspace().document().setPlayback({});
    }
    // A test stopped by a failed ASSERT can leave panels open. They are popped one at a time until
    // the depth is 0, otherwise the next test would find them on top.
    void TearDown() override {
        while (GetPopupDepth() > 0) RemovePopup(0);
        // The seam is a member of the fixture and dies with it, so the pointer installed by SetUp
        // has to be withdrawn first.
        SetUiSeam(nullptr);
    }
    // Calls the File menu's handler directly with the item's identifier, so a test can inspect the
    // popup stack as soon as it returns.
    void Menu(int item) { GestionFichier(menu, item, nullptr, Panel[panneau::PRINC]); }
    // True while the buffer still holds the pattern written by SetUp. A test that imports must
    // refill the pattern before it can rely on this again.
    bool Inchangee() const {
        for (int k = 0; k < NB_POINTS; ++k)
            if (Trace()[k] != k % 100) return false;
        return true;
    }
    // GetCtrlVal gets no buffer size, so the control's text has to fit in 1024 bytes with its
    // terminator.
    std::string Texte(int panel, int ctrl) const {
        char t[1024] = "";
        GetCtrlVal(panel, ctrl, t);
        return t;
    }
    // gtest builds a new fixture object for each test, so messages, questions and file names
    // recorded here do not carry over.
    RecordingSeam seam;
    QTemporaryDir dir;
};

TEST_F(ImportUi, ScopeCsvThroughColumnAndSelectionPanels) {
    std::string csv = "# scope export\nTime;Volt;Other\n";
    // The middle column uses a decimal comma: row 0 is -100,5, row 100 is 0,5 and row 101 is 1,5.
    // The halves are there to show how codes are rounded.
    for (int i = 0; i < 20000; ++i) csv += std::to_string(i) + ";" + std::to_string((i % 200) - 100) + ",5;1\n";
    const std::string p = Ecrit(dir, "scope.csv", csv);
    // The list stands in for the user's answer to the file dialog that the menu item opens.
    seam.fichiers = {p};
    Menu(barre::ITEM_IMPORTER);
    const int imp = Panel[panneau::IMPORTE];
    ASSERT_EQ(GetTopPopup(), imp);
    EXPECT_TRUE(Inchangee());
    EXPECT_EQ(Texte(imp, importe::ENTETE), "2 header line(s) skipped");
    EXPECT_EQ(Texte(imp, importe::FORMAT),
              "Text, 3 column(s), separator: semicolon, decimal comma - 20000 values read");
    int colonne = 0;
    GetCtrlVal(imp, importe::COLONNE, &colonne);
    EXPECT_EQ(colonne, 2);   // the first column is most often the time
    int max = 0;
    // The control counts columns from 1, so its maximum is the number of columns.
    GetCtrlAttribute(imp, importe::COLONNE, ATTR_MAX_VALUE, &max);
    EXPECT_EQ(max, 3);
    std::vector<std::string> lignes;
    // The preview holds the two skipped header lines, a rule of 40 dashes, then the data as it is
    // written in the file.
    for (int i = 0; i < 4; ++i) {
        char l[256] = "";
        GetLabelFromIndex(imp, importe::APERCU, i, l);
        lignes.push_back(l);
    }
    EXPECT_EQ(lignes,
              (std::vector<std::string>{"# scope export", "Time;Volt;Other", std::string(40, '-'), "0;-100,5;1"}));

    UserSetCtrlVal(imp, importe::COLONNE, 2.0);
    // Raw codes, so that the values are rounded but not stretched to full scale; the checks on
    // samples 100 and 101 depend on it.
    UserSetCtrlVal(imp, importe::ECHELLE, double(ECHELLE_CODES));
    UserClickCtrl(imp, importe::OK);
    const int sel = Panel[panneau::TRACE];
    ASSERT_EQ(GetTopPopup(), sel);
    // Depth 1 shows that the selection panel replaced the column panel instead of being stacked on
    // it.
    EXPECT_EQ(GetPopupDepth(), 1);
    double n = 0;
    // The width can go up to the number of values read, here more than the buffer holds.
    GetCtrlAttribute(sel, trace::LARGEUR, ATTR_MAX_VALUE, &n);
    EXPECT_EQ(n, 20000);
    EXPECT_TRUE(Inchangee());
    UserSetCtrlVal(sel, trace::DEBUT, 100.0);
    // As many samples as the buffer has points, so nothing is resampled: point k is sample 100 +
    // k, and the last one, 16483, is still inside the 20000.
    UserSetCtrlVal(sel, trace::LARGEUR, 16384.0);
    // Counted just before OK, so the difference measured below belongs to that click alone.
    const int etapes = NbEtapes();
    UserClickCtrl(sel, trace::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_EQ(NbEtapes(), etapes + 1);   // one undo step
    EXPECT_EQ(Trace()[0], 0);            // sample 100: 0.5 as a code, rounded to even
    EXPECT_EQ(Trace()[1], 2);            // sample 101: 1.5
    EXPECT_TRUE(seam.messages.empty());
    // A single undo has to bring back the whole pattern, not just the points checked above.
    Annuler();
    EXPECT_TRUE(Inchangee());
}

// The selection panel's resampling: linear offered for an imported file, each choice giving what the
// same import by the command line's rule gives, and a short capture no longer stair-stepped.
TEST_F(ImportUi, ResamplingChoiceOnTheSelectionPanel) {
    std::string csv;
    // The values start at -1000, -963, -926 and drop back when they pass 999. Neighbours always
    // differ, so repeated points can come only from the resampling.
    for (int i = 0; i < 1000; ++i) csv += std::to_string((i * 37) % 2000 - 1000) + "\n";
    const std::string p = Ecrit(dir, "court.csv", csv);
    const int sel = Panel[panneau::TRACE];
    struct Cas {
        int choix;   // -1: as offered
        core::Reechantillonnage methode;
    } const cas[] = {
        {-1, core::Reechantillonnage::Lineaire},
        {0, core::Reechantillonnage::Choix},
        {2, core::Reechantillonnage::Sinc},
    };
    std::vector<std::vector<double>> resultats;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.choix);
        // Opens the column panel on a given path, without the menu or the file dialog.
        OuvertureImport(p);
        UserClickCtrl(Panel[panneau::IMPORTE], importe::OK);
        ASSERT_EQ(GetTopPopup(), sel);
        int offert = -1;
        GetCtrlVal(sel, trace::REECHANT, &offert);
        // Linear, index 1, is offered in all three passes, so the choice made in one pass does not
        // stick for the next.
        EXPECT_EQ(offert, 1);
        if (c.choix >= 0) UserSetCtrlVal(sel, trace::REECHANT, double(c.choix));
        UserClickCtrl(sel, trace::OK);
        // The expected points come from the import routine with its default options and just the
        // method changed. Those defaults therefore have to match the column and scale the panel
        // starts with.
        OptionsImport o;
        o.reechantillonnage = c.methode;
        std::vector<double> attendu(NB_POINTS);
        ErreurImport e;
        ASSERT_EQ(ImporteFichier(p, o, attendu.data(), &e), IMP_OK);
        // Copied out, because the next pass writes new points and the three results are compared
        // after the loop.
        resultats.emplace_back(Trace(), Trace() + NB_POINTS);
        EXPECT_EQ(resultats.back(), attendu);
    }
    // pick repeats each sample about 16 times; linear and sinc go between them
    EXPECT_EQ(resultats[1][1], resultats[1][2]);
    // The first two samples are 37 apart, about 303 codes once the peak of 1000 is fitted to 8191.
    // Spread over some 16 points that is about 18 codes a point, so neighbours differ even after
    // rounding.
    EXPECT_NE(resultats[0][9], resultats[0][10]);
    EXPECT_NE(resultats[0], resultats[1]);
    EXPECT_NE(resultats[0], resultats[2]);
    EXPECT_TRUE(seam.messages.empty());
}

// A file that gives its time offers the playback frequency that plays the interval at its own speed,
// following the width; ticked, OK sets it; left alone, the playback settings stay.
TEST_F(ImportUi, TheFilesOwnTimeOffersAPlaybackFrequency) {
    std::string csv = "time (us),volts\n";
    for (int i = 0; i < 1000; ++i) csv += std::to_string(i) + ".0," + std::to_string((i % 50) * 0.01) + "\n";
    std::vector<double> son(NB_POINTS);   // a waveform exported as WAV
    for (size_t i = 0; i < son.size(); ++i) son[i] = double(i % 100) * 50;
    const std::string wav = EncodeWav(son.data(), 48000);
    ASSERT_FALSE(wav.empty());
    const int sel = Panel[panneau::TRACE];
    // Gives the label of the playback tick box, or "(hidden)" when the box is not shown, so that
    // text left on a hidden control is not taken for an offer.
    auto offre = [&] {
        int visible = 0;
        GetCtrlAttribute(sel, trace::LECTURE, ATTR_VISIBLE, &visible);
        char t[512] = "";
        GetCtrlAttribute(sel, trace::LECTURE, ATTR_LABEL_TEXT, t);
        return visible ? std::string(t) : std::string("(hidden)");
    };
    // Opens a file and accepts the column panel. It returns a bool because gtest's ASSERT macros
    // cannot be used in a function that returns a value; the caller asserts on the result.
    auto ouvre = [&](const std::string& chemin) {
        OuvertureImport(chemin);
        UserClickCtrl(Panel[panneau::IMPORTE], importe::OK);
        return GetTopPopup() == sel;
    };

    // 1000 samples 1 µs apart: 1 kHz; half the width plays twice as fast.
    ASSERT_TRUE(ouvre(Ecrit(dir, "temps.csv", csv)));
    // The label follows from width times time step: 1000 × 1 µs is 1 ms, hence 1 kHz.
    EXPECT_EQ(offre(), "Set the playback frequency to 1 kHz so it plays at its own speed");
    int coche = -1;
    GetCtrlVal(sel, trace::LECTURE, &coche);
    EXPECT_EQ(coche, 0);   // offered, not imposed
    UserSetCtrlVal(sel, trace::LARGEUR, 500.0);
    EXPECT_EQ(offre(), "Set the playback frequency to 2 kHz so it plays at its own speed");
    UserSetCtrlVal(sel, trace::LECTURE, 1.0);
    UserClickCtrl(sel, trace::OK);
    EXPECT_EQ(workspace().document().playback().frequency, 2000.0);
    // Ticking the box changes the frequency and leaves the amplitude at its default.
    EXPECT_EQ(workspace().document().playback().amplitude, core::Playback{}.amplitude);

    // A WAV at 48 kHz: 16384 samples, 48000 / 16384 Hz; 4800 samples last 0.1 s, 10 Hz. Not ticked: the
    // frequency stays.
    ASSERT_TRUE(ouvre(Ecrit(dir, "son.wav", wav)));
    // 48000 / 16384 is 2.9297, shown with three significant digits.
    EXPECT_EQ(offre(), "Set the playback frequency to 2.93 Hz so it plays at its own speed");
    UserSetCtrlVal(sel, trace::LARGEUR, 4800.0);
    EXPECT_EQ(offre(), "Set the playback frequency to 10 Hz so it plays at its own speed");
    UserClickCtrl(sel, trace::OK);
    // Still the 2000 Hz set by the first import, not the 10 Hz offered here.
    EXPECT_EQ(workspace().document().playback().frequency, 2000.0);

    // In French, with its decimal mark; a file without time offers nothing.
    langue = 0;
    ASSERT_TRUE(ouvre(Ecrit(dir, "temps2.csv", csv)));
    // 400 samples of 1 µs last 0.4 ms, hence 2.5 kHz, written with a comma in French.
    UserSetCtrlVal(sel, trace::LARGEUR, 400.0);
    EXPECT_EQ(offre(), "Régler la fréquence de lecture à 2,5 kHz pour qu'il joue à sa propre vitesse");
    UserClickCtrl(sel, trace::QUITTER);
    langue = 1;
    // Evenly rising values alone are not taken for a time axis.
    ASSERT_TRUE(ouvre(Ecrit(dir, "valeurs.csv", "1\n2\n3\n4\n")));
    EXPECT_EQ(offre(), "(hidden)");
    UserClickCtrl(sel, trace::QUITTER);
}

// Each fixture on the panel: the column offered first, and the codes it gives once chosen.
TEST_F(ImportUi, FilesEngineersHaveOpenOnTheirDataColumn) {
    // Besides its text, a fixture carries what the panel should find: the column offered, counted
    // from 1, the number of columns, whether the commas are ambiguous and whether something stands
    // beside the data.
    for (const FixtureTexte& c : FixturesTexte()) {
        SCOPED_TRACE(c.nom);
        const std::string p = Ecrit(dir, c.fichier, c.contenu);
        OuvertureImport(p);
        const int imp = Panel[panneau::IMPORTE];
        ASSERT_EQ(GetTopPopup(), imp);
        int colonne = 0, max = 0;
        GetCtrlVal(imp, importe::COLONNE, &colonne);
        GetCtrlAttribute(imp, importe::COLONNE, ATTR_MAX_VALUE, &max);
        EXPECT_EQ(colonne, c.colonne);
        EXPECT_EQ(max, c.colonnes);
        // Two booleans are compared, so the word must appear for an ambiguous file and be absent
        // for the others.
        EXPECT_EQ(Texte(imp, importe::FORMAT).find("ambiguous") != std::string::npos, c.ambigu)
            << Texte(imp, importe::FORMAT);
        EXPECT_EQ(Texte(imp, importe::ENTETE).find("beside the data") != std::string::npos, c.aCote > 0);
        UserClickCtrl(imp, importe::OK);
        ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
        UserClickCtrl(Panel[panneau::TRACE], trace::OK);
        OptionsImport o;
        // The panel counts columns from 1, the import options from 0.
        o.colonne = c.colonne - 1;
        // The scale SetUp put on the panel; the two imports can agree only if it is the same here.
        o.echelle = ECHELLE_AJUSTE;
        o.reechantillonnage = core::Reechantillonnage::Lineaire;   // as the selection panel offers
        std::vector<double> attendu(NB_POINTS);
        ErreurImport e;
        ASSERT_EQ(ImporteFichier(p, o, attendu.data(), &e), IMP_OK);
        EXPECT_EQ(std::vector<double>(Trace(), Trace() + NB_POINTS), attendu);
        EXPECT_TRUE(seam.messages.empty());
    }
}

// The separator and decimal-mark choices read the file again; ZEMPRA's own export opens as codes.
TEST_F(ImportUi, SeparatorAndDecimalMarkChoices) {
    OuvertureImport(Ecrit(dir, "de.csv", "0,5\n-0,25\n1,75\n"));
    const int imp = Panel[panneau::IMPORTE];
    ASSERT_EQ(GetTopPopup(), imp);
    EXPECT_EQ(Texte(imp, importe::FORMAT),
              "Text, 1 column(s), separator: blanks, decimal comma (ambiguous: the commas could also separate columns "
              "or mark decimals) - 3 values read");
    int max = 0;
    // With the comma as separator, "0,5" becomes two columns, 0 and 5, and the ambiguity note
    // disappears from the format line.
    UserSetCtrlVal(imp, importe::SEPARATEUR, 1.0);   // comma
    GetCtrlAttribute(imp, importe::COLONNE, ATTR_MAX_VALUE, &max);
    EXPECT_EQ(max, 2);
    EXPECT_EQ(Texte(imp, importe::FORMAT), "Text, 2 column(s), separator: comma - 3 values read");
    // The same comma cannot do both jobs: choosing it as decimal mark sends the separator back to
    // index 0, and the file is one column again.
    UserSetCtrlVal(imp, importe::DECIMALE, 2.0);   // comma: the separator cannot stay a comma
    int sep = -1;
    GetCtrlVal(imp, importe::SEPARATEUR, &sep);
    EXPECT_EQ(sep, 0);
    GetCtrlAttribute(imp, importe::COLONNE, ATTR_MAX_VALUE, &max);
    EXPECT_EQ(max, 1);
    EXPECT_TRUE(seam.messages.empty());
    UserClickCtrl(imp, importe::QUITTER);
    // the export: column 2, raw codes, the same points back
    std::vector<double> codes(NB_POINTS);
    // 31 is odd, so the 16384 points take each code from -8192 to 8191 once; a lost, swapped or
    // clipped point would show.
    for (int k = 0; k < NB_POINTS; ++k) codes[k] = double((k * 31) % 16384 - 8192);
    const std::string p = dir.filePath("own.csv").toStdString();
    ASSERT_EQ(EcritExport(p, codes.data(), 48000, 2, 0), EXP_OK);
    OuvertureImport(p);
    int colonne = 0, echelle = -1;
    GetCtrlVal(imp, importe::COLONNE, &colonne);
    GetCtrlVal(imp, importe::ECHELLE, &echelle);
    EXPECT_EQ(colonne, 2);
    // SetUp put the control on the fitted scale, so this value comes from recognising the export.
    EXPECT_EQ(echelle, ECHELLE_CODES);
    UserClickCtrl(imp, importe::OK);
    UserClickCtrl(Panel[panneau::TRACE], trace::OK);
    EXPECT_EQ(std::vector<double>(Trace(), Trace() + NB_POINTS), codes);
}

TEST_F(ImportUi, BadFilesSayWhereAndLeaveTheBuffer) {
    struct Cas {
        std::string path;
        std::string message;
    } cas[] = {
        {Ecrit(dir, "bad.csv", "v\n1\n2\n3\nabc\n"), "Not a number (line 5): abc"},
        {Ecrit(dir, "bad.npy", "\x93NUMPX"), "Invalid header (byte 5): magic"},
        {Ecrit(dir, "bad.wav", "RIFF...."), "Unreadable sound file (byte "},
        {dir.filePath("none.csv").toStdString(), "Error opening file"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.path);
        // The seam lives for the whole test, so the previous file's message has to go before the
        // count below.
        seam.messages.clear();
        seam.fichiers = {c.path};
        OuvertureImport(c.path);
        EXPECT_EQ(GetPopupDepth(), 0);
        ASSERT_EQ(seam.messages.size(), size_t(1));
        const std::string nomme = c.path + ":\n";   // the file named first
        // Just the beginning is compared: the path, then the message. What follows it is left
        // free.
        EXPECT_EQ(seam.messages[0].text.substr(0, nomme.size() + c.message.size()), nomme + c.message);
        EXPECT_TRUE(Inchangee());
        EXPECT_EQ(NbEtapes(), 0);
    }
}

// Beside unsaved changes an import asks nothing and lands in a new document, made at its OK only; the
// changes stay in theirs.
TEST_F(ImportUi, UnsavedChangesStayInTheirDocument) {
    const std::string p = Ecrit(dir, "a.csv", "1\n2\n3\n");
    // DebutModif and FinModif bracket the drawing, which makes the document count as modified.
    DebutModif(etape_dessin);
    Trace()[0] = 42;
    FinModif();
    // The reference is used again after the import has added a document, so documents must keep
    // their address when the workspace grows.
    core::WaveformDocument& modifie = Document();
    const size_t documents = workspace().documents().size();
    // Quitting comes first: it must add no document, so the count taken above still serves for the
    // OK pass.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        seam.fichiers = {p};
        Menu(barre::ITEM_IMPORTER);
        ASSERT_EQ(GetTopPopup(), Panel[panneau::IMPORTE]);
        if (!ok) {
            UserClickCtrl(Panel[panneau::IMPORTE], importe::QUITTER);
            EXPECT_EQ(workspace().documents().size(), documents);
            EXPECT_EQ(&Document(), &modifie);
            continue;
        }
        UserClickCtrl(Panel[panneau::IMPORTE], importe::OK);
        UserClickCtrl(Panel[panneau::TRACE], trace::OK);
        EXPECT_EQ(workspace().documents().size(), documents + 1);
        EXPECT_NE(&Document(), &modifie);
        // The new document has a history of its own, holding the import but not the drawing step.
        EXPECT_EQ(NbEtapes(), 1);
    }
    EXPECT_TRUE(seam.questions.empty());
    EXPECT_EQ(modifie.data()[0], 42);
    EXPECT_FALSE(modifie.isClean());
}

TEST_F(ImportUi, ScalingChoicesAndQuit) {
    const std::string p = Ecrit(dir, "v.csv", "0.5\n-0.25\n");
    // Amplitude 2 and offset 0.5 put 8191 at 1 V from the offset. In volts, 0.5 gives 0 and -0.25
    // gives -0.75 × 8191, rounded to -6143. Fitted, the peak 0.5 becomes 8191 and -0.25 becomes
    // -4095.5, rounded to -4096. As codes both round to 0.
    workspace().document().setPlayback({1000.0, 2.0, 0.5});   // 1 V = full scale
    struct Cas {
        int echelle;
        double premier, second;
    } cas[] = {{ECHELLE_CODES, 0, 0}, {ECHELLE_AJUSTE, 8191, -4096}, {ECHELLE_VOLTS, 0, -6143}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.echelle);
        OuvertureImport(p);
        const int imp = Panel[panneau::IMPORTE];
        ASSERT_EQ(GetTopPopup(), imp);
        UserSetCtrlVal(imp, importe::ECHELLE, double(c.echelle));
        // The volts text is filled for the volts scale and empty for the other two.
        EXPECT_EQ(Texte(imp, importe::VOLTS).empty(), c.echelle != ECHELLE_VOLTS);
        UserClickCtrl(imp, importe::OK);
        UserSetCtrlVal(Panel[panneau::TRACE], trace::REECHANT, 0.0);   // pick: the last value at the last point
        UserClickCtrl(Panel[panneau::TRACE], trace::OK);
        EXPECT_EQ(Trace()[0], c.premier);
        EXPECT_EQ(Trace()[NB_POINTS - 1], c.second);
    }
    // The three imports overwrote the pattern; it is put back so that Inchangee can judge the Quit
    // that follows.
    for (int k = 0; k < NB_POINTS; ++k) Trace()[k] = k % 100;
    OuvertureImport(p);
    UserClickCtrl(Panel[panneau::IMPORTE], importe::QUITTER);
    EXPECT_EQ(GetPopupDepth(), 0);
    EXPECT_TRUE(Inchangee());
}

TEST_F(ImportUi, BinaryFilesShowTheirFirstValues) {
    // a 2-D big-endian int16 array in Fortran order; column 2 is 10, 20, 30
    std::string h = "{'descr': '>i2', 'fortran_order': True, 'shape': (3, 2), }";
    while ((10 + h.size() + 1) % 64) h += ' ';
    // The lengths 8 and 12 are given because the literals contain zero bytes. The header text is
    // padded with blanks so that the 10 bytes before it, the text and its newline fill a multiple
    // of 64; here the length field is 118, which fits in its low byte.
    const std::string npy = std::string("\x93NUMPY\x01\x00", 8) + char(h.size() + 1) + '\0' + h + '\n' +
                            std::string("\0\1\0\2\0\3\0\x0a\0\x14\0\x1e", 12);
    OuvertureImport(Ecrit(dir, "a.npy", npy));
    const int imp = Panel[panneau::IMPORTE];
    ASSERT_EQ(GetTopPopup(), imp);
    EXPECT_EQ(Texte(imp, importe::FORMAT), "NumPy array >i2, 3 × 2, Fortran order - 3 values read");
    UserSetCtrlVal(imp, importe::COLONNE, 2.0);
    char l[256] = "";
    // The preview follows the column just chosen. Its rows are numbered from 0, so index 2 is the
    // third value.
    GetLabelFromIndex(imp, importe::APERCU, 2, l);
    EXPECT_EQ(std::string(l), "       2  30");
    EXPECT_TRUE(Inchangee());
}

TEST_F(ImportUi, ExportWritesEachFormat) {
    // These names are written at once, with no panel; the WAV below needs a sampling rate and
    // opens one.
    for (const char* n : {"out.csv", "out.npy", "out"}) {
        seam.fichiers = {dir.filePath(n).toStdString()};
        Menu(barre::ITEM_EXPORTER);
        EXPECT_EQ(GetPopupDepth(), 0);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("out.csv")));   // no extension: CSV
    EXPECT_TRUE(QFile::exists(dir.filePath("out.npy")));
    // WAV: the rate on its panel first
    seam.fichiers = {dir.filePath("out.wav").toStdString()};
    Menu(barre::ITEM_EXPORTER);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::EXPORTE]);
    // Nothing is written until OK is clicked on the rate panel.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.wav")));
    UserSetCtrlVal(Panel[panneau::EXPORTE], exporte::FREQ, 22050.0);
    UserClickCtrl(Panel[panneau::EXPORTE], exporte::OK);
    EXPECT_EQ(GetPopupDepth(), 0);
    FichierImport f;
    // The file is opened again with the import code, to check that the rate typed on the panel
    // reached its header.
    ASSERT_EQ(f.ouvre(dir.filePath("out.wav").toStdString()), IMP_OK);
    FormatImport fmt;
    ErreurImport e;
    ASSERT_EQ(AnalyseSon(f.octets(), &fmt, &e), IMP_OK);
    EXPECT_EQ(fmt.frequence, 22050);
    EXPECT_TRUE(seam.messages.empty());
    // a failure says so
    const std::string absent = dir.filePath("no/such/dir/x.npy").toStdString();
    seam.fichiers = {absent};
    Menu(barre::ITEM_EXPORTER);
    ASSERT_EQ(seam.messages.size(), size_t(1));
    EXPECT_EQ(seam.messages[0].text, absent + ":\n" + exp_err[1]);
}

// After an import, the cursor read-out and cursor 1 show the imported value of their point.
TEST_F(ImportUi, CursorShowsTheImportedValue) {
    const int p = Panel[panneau::PRINC];
    MinMax(Trace());
    editeurCourant().cursX = 150;
    // The cursor is placed in free-form mode, at exactly the coordinates given, then set back to
    // snapping to the points.
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, VAL_FREE_FORM);
    SetGraphCursor(p, princ::GRAPHE, 1, 150.0, Trace()[150]);
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, VAL_SNAP_TO_POINT);
    std::string csv;
    // Point 150 goes from 50 to -150, so a read-out left from before the import cannot pass.
    for (int i = 0; i < NB_POINTS; ++i) csv += std::to_string(-(i % 1000)) + "\n";
    seam.fichiers = {Ecrit(dir, "codes.csv", csv)};
    Menu(barre::ITEM_IMPORTER);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::IMPORTE]);
    UserSetCtrlVal(Panel[panneau::IMPORTE], importe::ECHELLE, double(ECHELLE_CODES));
    UserClickCtrl(Panel[panneau::IMPORTE], importe::OK);
    ASSERT_EQ(GetTopPopup(), Panel[panneau::TRACE]);
    UserSetCtrlVal(Panel[panneau::TRACE], trace::DEBUT, 0.0);
    // Full width from sample 0, so point 150 is sample 150 of the file.
    UserSetCtrlVal(Panel[panneau::TRACE], trace::LARGEUR, 16384.0);
    UserClickCtrl(Panel[panneau::TRACE], trace::OK);
    ASSERT_EQ(Trace()[150], -150.0);
    EXPECT_EQ(Texte(p, princ::CURSY), "Y = -150");
    double cx = 0, cy = 0;
    GetGraphCursor(p, princ::GRAPHE, 1, &cx, &cy);
    // The cursor stays on its point; just its height follows the new data.
    EXPECT_EQ(cx, 150.0);
    EXPECT_EQ(cy, -150.0);
}

}   // namespace
