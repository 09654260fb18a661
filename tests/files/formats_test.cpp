// The recent list and path rules, without windows.
#include <gtest/gtest.h>

#include "files/fichier.h"
#include "shell/main.h"

namespace {

class ListeRecente : public ::testing::Test {
protected:
    // The nom entries are shared between tests and MemoListe builds on what they hold, so
    // leftovers from one test would change the order seen by the next.
    void SetUp() override {
        for (auto& e : nom) e.clear();
    }
};

TEST_F(ListeRecente, PathAlreadyThirdMovesToTopRenumbered) {
    nom[0] = "__1 c:\\w\\x.arb";
    nom[1] = "__2 c:\\w\\y.trc";
    nom[2] = "__3 c:\\w\\a.arb";
    nom[3] = "__4 c:\\w\\z.arb";
    // The match ignores case, so the third entry is taken out and the new spelling goes on top.
    // Entries above it slide down by one and get new numbers; the fourth keeps its place.
    MemoListe("C:\\W\\A.ARB");
    EXPECT_EQ(nom[0], "__1 C:\\W\\A.ARB");
    EXPECT_EQ(nom[1], "__2 c:\\w\\x.arb");
    EXPECT_EQ(nom[2], "__3 c:\\w\\y.trc");
    EXPECT_EQ(nom[3], "__4 c:\\w\\z.arb");
}

TEST_F(ListeRecente, FifthFileDropsTheOldestAndListFillsFromTheTop) {
    MemoListe("/a.arb");
    EXPECT_EQ(nom[0], "__1 /a.arb");
    EXPECT_EQ(nom[1], "");
    for (const char* p : {"/b.arb", "/c.trc", "/d.cfg", "/e.arb"}) MemoListe(p);
    EXPECT_EQ(nom[0], "__1 /e.arb");
    EXPECT_EQ(nom[1], "__2 /d.cfg");
    EXPECT_EQ(nom[2], "__3 /c.trc");
    EXPECT_EQ(nom[3], "__4 /b.arb");
    MemoListe("/e.arb");   // already first: nothing else moves, no duplicate
    EXPECT_EQ(nom[1], "__2 /d.cfg");
    EXPECT_EQ(nom[3], "__4 /b.arb");
}

TEST_F(ListeRecente, LongPathsKeptWhole) {
    std::string longue = "/" + std::string(300, 'd') + "/wave.arb";
    MemoListe(longue);
    MemoListe("/other.arb");
    // CheminRecent strips the "__2 " prefix, so the 300-letter directory must come back uncut.
    EXPECT_EQ(CheminRecent(nom[1]), longue);
    MemoListe(longue);
    EXPECT_EQ(CheminRecent(nom[0]), longue);
    EXPECT_EQ(nom[2], "");
}

TEST(TypeDeFichier, ArbTestedFirstCaseIgnored) {
    // The directory already contains ".ARB", and that wins over the final ".TRC": the result is 1,
    // not 2.
    EXPECT_EQ(TypeFichier("D:\\DATA.ARBRE\\X.TRC"), 1);
    EXPECT_EQ(TypeFichier("/data/x.Trc"), 2);
    EXPECT_EQ(TypeFichier("/data/x.cfg"), 0);
    EXPECT_EQ(NomBase("C:\\W\\Wave.ARB"), "Wave.ARB");   // titles keep the name's own case
    EXPECT_EQ(NomBase("/tmp/Dir/T.trc"), "T.trc");
    EXPECT_EQ(NomBase("plain.arb"), "plain.arb");
    // The dot in the directory "d.x" is not an extension, so ".arb" is still added.
    EXPECT_EQ(ForceExtension("/d.x/wave", ".arb"), "/d.x/wave.arb");
    EXPECT_EQ(ForceExtension("/d/wave.txt", ".arb"), "/d/wave.txt");   // refused later, not renamed
    EXPECT_EQ(ForceExtension("/d/", ".arb"), "/d/");
}

}   // namespace
