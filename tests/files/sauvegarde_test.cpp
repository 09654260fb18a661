// The one save routine and every writer on it: whole or nothing on a full disk, FIFOs and devices never
// replaced, names kept as bytes; and the same-file check.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "common/disque_plein.h"
#include "core/arb_codec.h"
#include "core/export_codec.h"
#include "core/fichier_regulier.h"
#include "core/sauvegarde.h"
#include "temp_files.h"

namespace {

// Saves to ordinary files, links, FIFOs, devices and full disks, then judges the result by the
// return code, by reading the path back and by the kind of node left there. Genre supplies that
// kind through lstat, so a link is reported as a link and not as its target, and a path that
// cannot be examined gives 0. The writers share the codes array, so a test that changes it must
// restore it. Tests that need a tmpfs or a device node skip themselves when it cannot be made.
mode_t Genre(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Every writer, by the format it writes: the result is whether the save worked.
struct Ecrivain {
    const char* nom;
    const char* fichier;
    // A plain function pointer, so the lambdas in the table can capture nothing; they reach codes
    // because it lives at namespace scope.
    bool (*ecrit)(const std::string& chemin);
};
// All zeros at the start, as static storage is.
double codes[POINTS_ARB];
// The csv, npy and wav rows make the same call, and only the extension of the path differs.
const Ecrivain kEcrivains[] = {
    {"routine", "a.bin", [](const std::string& c) { return SauveFichier(c, std::string(20000, 'x')) == SAUVE_OK; }},
    {"arb", "a.arb", [](const std::string& c) { return EcritArb(c, codes) == ARB_OK; }},
    {"csv", "a.csv", [](const std::string& c) { return EcritExport(c, codes, 48000, 1, 0) == EXP_OK; }},
    {"npy", "a.npy", [](const std::string& c) { return EcritExport(c, codes, 48000, 1, 0) == EXP_OK; }},
    {"wav", "a.wav", [](const std::string& c) { return EcritExport(c, codes, 48000, 1, 0) == EXP_OK; }},
};

TEST(Sauvegarde, FullDiskKeepsTheOldFileWholeForEveryWriter) {
    for (const Ecrivain& e : kEcrivains) {
        // Built anew for each writer, so no writer meets a disk filled or changed by the one
        // before. The old file has to be put there before the disk is filled, or there would be no
        // room for it.
        DisquePlein disque;
        if (!disque.ok()) GTEST_SKIP() << "a tmpfs needs root";
        disque.ancien(e.fichier, "old contents");
        disque.remplit();
        EXPECT_FALSE(e.ecrit(disque.chemin(e.fichier))) << e.nom;
        EXPECT_EQ(Lit(disque.chemin(e.fichier)), "old contents") << e.nom;
        // The whole listing is compared, so any extra file fails the test, whatever its name.
        EXPECT_EQ(disque.fichiers(), QStringList{e.fichier}) << e.nom << ": no temporary file left";
    }
}

TEST(Sauvegarde, WritesThroughLinksAndNeverReplacesANode) {
    QTemporaryDir d;
    const std::string dir = d.path().toStdString() + "/";
    const std::string contenu = "new contents\n";
    const std::string cible = Ecrit(d, "cible.txt", "old");
    ::chmod(cible.c_str(), 0640);
    ::symlink("cible.txt", (dir + "lien").c_str());
    ::symlink("absente.txt", (dir + "mort").c_str());
    ::symlink("/dev/full", (dir + "plein").c_str());
    ::mkdir((dir + "dossier").c_str(), 0755);
    const std::string fifo = FifoDans(d, "fifo");
    ASSERT_FALSE(fifo.empty());
    struct Cas {
        std::string chemin;
        int attendu;
        std::string lu;   // what the path then holds ("" : not read)
        // Compared with Genre, so a case on a link expects S_IFLNK even though the bytes go to its
        // target; 0 means the path must still not exist.
        mode_t genre;     // what the path is afterwards
    } cas[] = {
        {dir + "neuf.txt", SAUVE_OK, contenu, S_IFREG},   {cible, SAUVE_OK, contenu, S_IFREG},
        {dir + "lien", SAUVE_OK, contenu, S_IFLNK},         // the link stays, its target is written
        {dir + "mort", SAUVE_OK, contenu, S_IFLNK},         // the file it names is made
        {dir + "plein", SAUVE_ERR_ECRITURE, "", S_IFLNK},   // a full device: written straight, refused
        {fifo, SAUVE_ERR_OUVERTURE, "", S_IFIFO},           // no reader: refused at once, not awaited
        {dir + "dossier", SAUVE_ERR_TYPE, "", S_IFDIR},   {dir + "sans/dossier.txt", SAUVE_ERR_OUVERTURE, "", 0},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(SauveFichier(c.chemin, contenu), c.attendu) << c.chemin;
        EXPECT_EQ(Genre(c.chemin), c.genre) << c.chemin;
        // Paths with no expected text are not read: /dev/full yields zeros without end, and a FIFO
        // could wait for a writer.
        if (!c.lu.empty()) EXPECT_EQ(Lit(c.chemin), c.lu) << c.chemin;
    }
    struct stat st {};
    ASSERT_EQ(::stat(cible.c_str(), &st), 0);
    // stat is used here to look at the file itself. The 0640 was set with chmod, which the umask
    // does not alter, so the comparison is exact.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's mode is kept";
    EXPECT_EQ(Lit(dir + "absente.txt"), contenu);
    EXPECT_EQ(Genre("/dev/full"), mode_t(S_IFCHR));
    // Hidden is needed to see dot files, and System to see FIFOs and broken links, which QDir
    // otherwise leaves out.
    for (const QString& f : QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_FALSE(f.startsWith('.')) << "temporary file left: " << f.toStdString();
}

TEST(Sauvegarde, AFifoWithAReaderGetsTheBytes) {
    QTemporaryDir d;
    const std::string fifo = FifoDans(d, "tube.csv");
    ASSERT_FALSE(fifo.empty());
    // The reader holds the FIFO open from before the save to its end: the save never waits for one.
    const int lecteur = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // A non-blocking, read-only open of a FIFO succeeds at once even with no writer.
    ASSERT_GE(lecteur, 0);
    std::atomic<bool> fini{false};
    // Reads on another thread because a pipe holds a limited amount: without someone draining it,
    // a save larger than that could not finish.
    auto lu = std::async(std::launch::async, [lecteur, &fini] {
        std::string s;
        char b[4096];
        for (;;) {
            // The flag must be loaded before the read. Loaded after an empty read, it could
            // already be true for bytes written in between, and the loop would end without them.
            const bool dernier = fini.load();   // read once more after the save has ended
            const ssize_t n = ::read(lecteur, b, sizeof b);
            if (n > 0) {
                s.append(b, size_t(n));
                continue;
            }
            // An empty or failed read only means that nothing is there yet, so the loop ends on
            // this alone once the save was over beforehand.
            if (dernier) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return s;
    });
    EXPECT_EQ(EcritExport(fifo, codes, 48000, 1, 0), EXP_OK);
    fini = true;
    ASSERT_EQ(lu.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ::close(lecteur);
    const std::string texte = lu.get();
    EXPECT_EQ(texte.rfind("index,code,volts\n", 0), 0u);
    // The size matches a direct encoding with the same arguments, so a cut or repeated piece would
    // show.
    EXPECT_EQ(texte.size(), EncodeCsv(codes, 1, 0).size());
    EXPECT_EQ(Genre(fifo), mode_t(S_IFIFO));
}

TEST(Sauvegarde, ADeviceNodeIsWrittenIntoNotReplaced) {
    QTemporaryDir d;
    const std::string noeud = NoeudNulDans(d, "sink.arb");
    if (noeud.empty()) GTEST_SKIP() << "mknod needs root";
    const std::string lien = d.filePath("lien.arb").toStdString();
    ASSERT_EQ(::symlink(noeud.c_str(), lien.c_str()), 0);
    // The second pass goes through the link, and the node behind it is checked again, since a save
    // could replace either one.
    for (const std::string& p : {noeud, lien}) {
        EXPECT_EQ(EcritArb(p, codes), ARB_OK) << p;
        EXPECT_EQ(Genre(noeud), mode_t(S_IFCHR)) << p;
    }
    EXPECT_EQ(Genre(lien), mode_t(S_IFLNK));
}

TEST(Sauvegarde, ANameThatIsNotUtf8IsKeptByteForByte) {
    QTemporaryDir d;
    // Neither \xe9 before a hyphen nor \xff is valid UTF-8, so a trip through a decoded string
    // would change the name.
    const std::string nom = d.path().toStdString() + "/caf\xe9-\xff.arb";
    // A marker in an otherwise zero array: reading 123 back shows that these codes were saved and
    // found again under this name.
    codes[7] = 123;
    ASSERT_EQ(EcritArb(nom, codes), ARB_OK);
    static double lu[POINTS_ARB];
    ASSERT_EQ(LitArb(nom, lu), ARB_OK);
    EXPECT_EQ(lu[7], 123);
    DIR* dir = ::opendir(d.path().toLocal8Bit().constData());
    ASSERT_NE(dir, nullptr);
    // The names are taken from readdir because it gives the raw bytes, with no decoding on the
    // way.
    std::vector<std::string> noms;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') noms.push_back(e->d_name);
    ::closedir(dir);
    EXPECT_EQ(noms, std::vector<std::string>{"caf\xe9-\xff.arb"});
    codes[7] = 0;
    ::unlink(nom.c_str());   // QTemporaryDir cannot name it to remove it
}

TEST(MemeFichier, TheSameFileThroughAnyLink) {
    QTemporaryDir d;
    const std::string dir = d.path().toStdString();
    // Both files hold the same text, so the pair a, b is told apart by file identity and not by
    // contents.
    const std::string a = Ecrit(d, "a.csv", "1\n"), b = Ecrit(d, "b.csv", "1\n");
    ::symlink("a.csv", (dir + "/lien.csv").c_str());
    ::link(a.c_str(), (dir + "/dur.csv").c_str());
    ::mkdir((dir + "/sous").c_str(), 0755);
    struct Cas {
        std::string x, y;
        bool meme;
    } cas[] = {
        {a, a, true},
        {a, dir + "/lien.csv", true},
        {a, dir + "/dur.csv", true},
        {a, dir + "/sous/../a.csv", true},
        {a, b, false},
        {a, dir + "/absent.csv", false},
        {dir + "/absent.csv", dir + "/absent.csv", false},   // nothing to overwrite
    };
    for (const Cas& c : cas) EXPECT_EQ(MemeFichier(c.x, c.y), c.meme) << c.x << " " << c.y;
}

}   // namespace
