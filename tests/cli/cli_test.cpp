// zempra-cli end to end against zempra-simgen, one table of command lines per link kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "common/disque_plein.h"

namespace {

const QString kBin = ZEMPRA_BIN_DIR;

// How zempra-simgen serves a link, and which of the lines it prints names that link's resource.
struct Link {
    const char* name;
    QStringList simgenArgs;
    const char* resource;   // pattern of the resource in simgen's start-up lines
};

const Link kLinks[] = {
    {"socket", {"--model", "RQ7320", "--port", "0"}, R"((TCPIP\d*::\S+::\d+::SOCKET))"},
};

struct Result {
    int exit = -1;
    QString out, err;
};

// Runs zempra-cli; one that does not end within 20 s is a hang and fails the test.
Result run(const QStringList& args) {
    QProcess p;
    p.start(kBin + "/zempra-cli", args);
    Result r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "zempra-cli did not end: " << args.join(' ').toStdString();
        return r;
    }
    r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 16384 little-endian doubles: a sine, or a ramp.
QByteArray arb(bool sine) {
    QByteArray b(16384 * 8, 0);
    for (int i = 0; i < 16384; ++i) {
        double v = sine ? std::round(8000 * std::sin(2 * M_PI * i / 16384)) : i / 2 - 4096;
        std::memcpy(b.data() + 8 * i, &v, 8);
    }
    return b;
}

class CliEndToEnd : public testing::TestWithParam<Link> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(kBin + "/zempra-cli"));
        ASSERT_TRUE(dir_.isValid());
        simgen_.setProgram(kBin + "/zempra-simgen");
        simgen_.setArguments(GetParam().simgenArgs);
        simgen_.start();
        ASSERT_TRUE(simgen_.waitForStarted());
        QRegularExpression pattern(GetParam().resource);
        QString seen;
        while (resource_.isEmpty() && simgen_.waitForReadyRead(5000))
            while (simgen_.canReadLine()) {
                const QString line = QString::fromLocal8Bit(simgen_.readLine());
                seen += line;
                if (auto m = pattern.match(line); m.hasMatch() && resource_.isEmpty()) resource_ = m.captured(1);
            }
        ASSERT_FALSE(resource_.isEmpty()) << seen.toStdString();
        writeFile(path("sine.arb"), arb(true));
        writeFile(path("ramp.arb"), arb(false));
        writeFile(path("short.arb"), QByteArray(100, 'x'));
        // Its last data byte, the last point's high byte, is a line feed: 0x0A0A.
        QByteArray lf = arb(false);
        const double last = 0x0A0A;
        std::memcpy(lf.data() + lf.size() - 8, &last, 8);
        writeFile(path("lf.arb"), lf);
        // An oscilloscope trace: a 34-byte header, then 1000 big-endian words of a rising ramp.
        QByteArray trc(34, '\0');
        for (int i = 0; i < 1000; ++i) {
            const uint32_t w = ((uint32_t(i - 500) << 4) + 0x80000u) & 0xFFFFFu;
            trc.append(char(w >> 24)).append(char(w >> 16)).append(char(w >> 8)).append(char(w));
        }
        writeFile(path("ramp.trc"), trc);
        writeFile(path("bad.cfg"), "0;1000;4;0;0;0;0\r\n0;0;1\r\n");
        QByteArray two = "time,code\n";   // a time column, then codes
        for (int i = 0; i < 2500; ++i)
            two += QByteArray::number(i * 1e-6) + "," + QByteArray::number(i % 50 * 300 - 7000) + "\n";
        writeFile(path("two.csv"), two);
    }
    void TearDown() override {
        if (simgen_.state() != QProcess::NotRunning) {
            ::kill(pid_t(simgen_.processId()), SIGCONT);
            simgen_.kill();
            simgen_.waitForFinished();
        }
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // %R the simgen's resource, %D/ the test's folder.
    QStringList expand(const QStringList& args) const {
        QStringList a;
        for (QString s : args) a << s.replace("%R", resource_).replace("%D/", dir_.path() + "/");
        return a;
    }

    QTemporaryDir dir_;
    QProcess simgen_;
    QString resource_;
};

// Passes one client's bytes to a TCP port and back; when the client sends `trigger`, calls
// `cut` (which kills the generator) and closes both ends: the link is lost in mid-session.
class Relay {
public:
    Relay(uint16_t target, QByteArray trigger, std::function<void()> cut)
        : target_(target), trigger_(std::move(trigger)), cut_(std::move(cut)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(listen_, 1) == 0 &&
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Relay() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    uint16_t port() const { return port_; }
    bool cut() const { return cutDone_; }

private:
    void serve() {
        pollfd l{listen_, POLLIN, 0};
        while (!stop_ && ::poll(&l, 1, 50) == 0) {}
        if (stop_) return;
        const int client = ::accept(listen_, nullptr, nullptr);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(target_);
        if (client < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) stop_ = true;
        QByteArray seen;
        char buf[65536];
        while (!stop_) {
            pollfd f[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(f, 2, 50) <= 0) continue;
            if (f[0].revents) {
                const ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0) break;
                seen.append(buf, n);
                if (seen.contains(trigger_)) {
                    cut_();
                    cutDone_ = true;
                    break;
                }
                if (::write(server, buf, size_t(n)) != n) break;
            }
            if (f[1].revents) {
                const ssize_t n = ::read(server, buf, sizeof buf);
                if (n <= 0 || ::write(client, buf, size_t(n)) != n) break;
            }
        }
        ::close(server);
        if (client >= 0) ::close(client);
    }

    uint16_t target_, port_ = 0;
    QByteArray trigger_;
    std::function<void()> cut_;
    int listen_ = -1;
    std::atomic<bool> stop_{false}, cutDone_{false};
    std::thread thread_;
};

// An instrument that identifies as an RQ7320 and answers any other line with `reply`; one
// connection after another.
class Replier {
public:
    explicit Replier(QByteArray reply) : reply_(std::move(reply)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(listen_, 4) == 0 &&
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Replier() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    QString resource() const { return "TCPIP0::127.0.0.1::" + QString::number(port_) + "::SOCKET"; }

private:
    void serve() {
        while (!stop_) {
            pollfd l{listen_, POLLIN, 0};
            if (::poll(&l, 1, 50) <= 0) continue;
            const int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            QByteArray line;
            char buf[4096];
            while (!stop_) {
                pollfd f{c, POLLIN, 0};
                if (::poll(&f, 1, 50) <= 0) continue;
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                line.append(buf, n);
                for (qsizetype at; (at = line.indexOf('\n')) >= 0; line.remove(0, at + 1)) {
                    const QByteArray cmd = line.left(at).trimmed();
                    const QByteArray r = cmd.isEmpty()    ? QByteArray()
                                         : cmd == "*IDN?" ? QByteArray("RQ Instruments,RQ7320,X,1\n")
                                                          : reply_;
                    for (qsizetype sent = 0; sent < r.size();) {
                        const ssize_t w = ::send(c, r.constData() + sent, size_t(r.size() - sent), MSG_NOSIGNAL);
                        if (w <= 0) break;
                        sent += w;
                    }
                }
            }
            ::close(c);
        }
    }
    QByteArray reply_;
    int listen_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A resource where nothing listens: a command that reaches for it fails with exit 3.
const char* const kNobody = "TCPIP0::127.0.0.1::1::SOCKET";

}   // namespace

// One generator, command lines in order: each one's exit status, what it prints, and for some
// a file it leaves (compared with another or matched line by line).
TEST_P(CliEndToEnd, CommandLinesInTurn) {
    struct Step {
        QStringList args;
        int exit;
        const char* out;          // pattern stdout matches ("" : anything)
        const char* err;          // text stderr holds ("" : anything)
        const char* same = "";    // "a=b": files a and b of the folder hold the same bytes
        const char* holds = "";   // "f:pattern": file f matches the pattern
    };
    const Step steps[] = {
        {{"idn", "--resource", "%R"}, 0, R"(^RQ Instruments,RQ7320,RQ7320S000142,\S+\n$)", ""},
        {{"--resource", "%R", "idn", "--json"}, 0, R"("link":"LAN".*"model":"RQ7320")", ""},
        {{"upload", "%D/sine.arb", "--store", "3", "--name", "SINE", "--verify", "--resource", "%R"},
         0,
         "store 3 verified",
         ""},
        {{"download", "--store", "3", "-o", "%D/back.arb", "--resource", "%R"}, 0, "^$", "", "back.arb=sine.arb"},
        {{"query", "STL?", "--resource", "%R"}, 0, "M52, SINE,", ""},
        // An upload whose last data byte is a line feed is ended by the driver all the same.
        {{"upload", "%D/lf.arb", "--store", "4", "--verify", "--resource", "%R"}, 0, "store 4 verified", ""},
        {{"query", "*IDN?;C1:OUTP?", "--resource", "%R"}, 0, R"(^RQ Instruments,RQ7320,[^;]+;C1:OUTP OFF,\S+\n$)", ""},
        {{"query", "C1:BSWV WVTP,SINE,FRQ,2.5KHZ,AMP,500MV;C1:BSWV?", "--resource", "%R"},
         0,
         R"(^C1:BSWV WVTP,SINE,FRQ,2500HZ,.*AMP,0.5V,)",
         ""},
        {{"query", "FOO?", "--resource", "%R", "--timeout", "300"}, 3, "^$", "no reply"},
        {{"query", "SYST:ERR?", "--resource", "%R"}, 0, R"(^-113,"Undefined header"\n$)", ""},
        {{"query", "STL?", "--max-bytes", "0", "--resource", "%R"}, 1, "", "--max-bytes"},
        {{"upload", "%D/ramp.trc", "--store", "5", "--verify", "--resource", "%R"}, 0, "store 5 verified", ""},
        // A dry run prints the block by its header and length and leaves the store as it was.
        {{"--dry-run", "--resource", "%R", "upload", "%D/ramp.arb", "--store", "3", "--name", "RAMP"},
         0,
         R"(^WVDT M52,WVNM,RAMP,TYPE,5,LENGTH,32KB,FREQ,1000\.0+,AMPL,1\.0+,OFST,0\.0+,PHASE,0\.0,WAVEDATA,\[32768 bytes\]\n$)",
         ""},
        {{"download", "--store", "3", "-o", "%D/after.arb", "--resource", "%R"}, 0, "", "", "after.arb=sine.arb"},
        // A dry run reaches for no instrument at all.
        {{"--dry-run", "--resource", kNobody, "write", "C1:OUTP ON"}, 0, "^C1:OUTP ON\n$", ""},
        // Commands that read replies show, in a dry run, what they would ask.
        {{"--dry-run", "--resource", "%R", "cfg", "save", "%D/e.cfg"},
         0,
         R"(^C1:BSWV\?\nC1:MDWV\?\nC1:SWWV\?\nC1:BTWV\?\nC2:BSWV\?\nC2:MDWV\?\nC2:SWWV\?\nC2:BTWV\?\nC1:ARWV\?\nC2:ARWV\?\n$)",
         ""},
        {{"--dry-run", "--resource", "%R", "download", "--store", "10", "-o", "%D/e.arb"}, 0, "^WVDT M59\\?\n$", ""},
        {{"--dry-run", "idn"}, 0, "^\\*IDN\\?\n$", ""},
        // The simulated generator in the process; list and idn for machines.
        {{"idn", "--sim", "RQ7310"}, 0, "^RQ Instruments,RQ7310,RQ7310S000087,", ""},
        {{"--sim", "rq7320", "upload", "%D/ramp.arb", "--store", "10", "--verify"}, 0, "store 10 verified", ""},
        {{"--sim", "RQ7330", "idn"}, 1, "", "--sim"},
        {{"list", "--json"}, 0, R"(^\[(\{"link":"[A-Za-z]+","resource":"[^"]+"\},?)*\]\n$)", ""},
        // Bad files: refused with 2 before any link is opened; the store keeps its waveform.
        {{"upload", "%D/short.arb", "--store", "3", "--resource", "%R"}, 2, "^$", "not a waveform file"},
        {{"upload", "%D/short.arb", "--store", "3", "--resource", kNobody}, 2, "", ""},
        {{"upload", "%D/missing.trc", "--store", "3", "--resource", "%R"}, 2, "", "cannot be read"},
        {{"upload", "%D/sine.wave", "--store", "3", "--resource", "%R"}, 2, "", "extension"},
        {{"download", "--store", "3", "-o", "%D/after2.arb", "--resource", "%R"}, 0, "", "", "after2.arb=sine.arb"},
        // A two-column CSV: its second column, as convert reads it, is what the store holds.
        {{"convert", "%D/two.csv", "%D/two.arb", "--column", "2", "--scale", "codes"}, 0, "^$", "column 2 of 2"},
        {{"upload", "%D/two.csv", "--column", "2", "--scale", "codes", "--store", "4", "--verify", "--resource", "%R"},
         0,
         "store 4 verified",
         "column 2 of 2, 2500 values, scaled to codes: taken as codes"},
        {{"download", "--store", "4", "-o", "%D/two_back.arb", "--resource", "%R"}, 0, "", "", "two_back.arb=two.arb"},
        {{"upload", "%D/two.csv", "--store", "4", "--quiet", "--dry-run", "--resource", "%R"}, 0, "", ""},
        {{"upload", "%D/two.csv", "--store", "4", "--separator", "pipe", "--resource", "%R"}, 1, "", "--separator"},
        // Configuration files: saved, the generator changed, the first file sent back restores it.
        {{"cfg", "save", "%D/a.cfg", "--resource", "%R"},
         0,
         "^$",
         "",
         "",
         R"(a.cfg:^(\d+;[-\d.e]+;.*\r\n){8}\d+;\d+\r\n$)"},
        {{"write", "C1:BSWV FRQ,2500", "--resource", "%R"}, 0, "^$", ""},
        {{"cfg", "save", "%D/b.cfg", "--resource", "%R"}, 0, "", "", "", R"(b.cfg:^0;2500;)"},
        {{"cfg", "send", "%D/a.cfg", "--resource", "%R"}, 0, "^$", ""},
        {{"cfg", "save", "%D/c.cfg", "--resource", "%R"}, 0, "", "", "c.cfg=a.cfg"},
        {{"--dry-run", "--resource", "%R", "cfg", "send", "%D/b.cfg"}, 0, R"(^C1:BSWV WVTP,SINE,FRQ,2500\.0+,)", ""},
        {{"cfg", "save", "%D/d.cfg", "--resource", "%R"}, 0, "", "", "d.cfg=a.cfg"},
        {{"cfg", "send", "%D/bad.cfg", "--resource", kNobody}, 2, "", "not a configuration file"},
        // Usage errors.
        {{"upload", "%D/sine.arb", "--store", "11", "--resource", "%R"}, 1, "", "--store"},
        {{"upload", "%D/sine.arb", "--store", "1", "--amp", "30", "--resource", "%R"}, 1, "", "--amp"},
        {{"download", "--store", "1", "-o", "%D/x.xyz", "--resource", "%R"}, 1, "", "extension"},
        // An empty store: said so, nothing written.
        {{"download", "--store", "9", "-o", "%D/empty.arb", "--resource", "%R"}, 2, "^$", "store 9 is empty"},
        {{"idn", "--resource", "%R", "--sim", "RQ7310"}, 1, "", "exclude"},
        {{"frobnicate"}, 1, "", "unknown command"},
        {{"--version"}, 0, R"(^zempra-cli \(ZEMPRA\) \d+\.\d+\n$)", ""},
        {{"--resource", kNobody, "--version"}, 0, R"(^zempra-cli \(ZEMPRA\) )", ""},
        // An argument no command takes is a usage error, in every command.
        {{"idn", "extra", "args", "--resource", "%R"}, 1, "^$", "unexpected argument 'extra'"},
        {{"list", "extra"}, 1, "^$", "unexpected argument 'extra'"},
        {{"query", "*IDN?", "extra", "--resource", "%R"}, 1, "^$", ""},
        {{"write", "C1:OUTP ON", "extra", "--resource", "%R"}, 1, "^$", ""},
        {{"upload", "%D/sine.arb", "extra", "--store", "1", "--resource", "%R"}, 1, "^$", ""},
        {{"download", "--store", "1", "-o", "%D/x.arb", "extra", "--resource", "%R"}, 1, "^$", ""},
        {{"cfg", "save", "%D/x.cfg", "extra", "--resource", "%R"}, 1, "^$", ""},
        {{"formula", "t", "extra", "-o", "%D/x.arb"}, 1, "^$", ""},
        {{"convert", "%D/sine.arb", "%D/x.csv", "extra"}, 1, "^$", ""},
        // An IPv6 resource as VISA writes it is a resource (nothing listens on port 1).
        {{"idn", "--resource", "TCPIP0::[::1]::1::SOCKET"}, 3, "^$", "no RQ7310 or RQ7320"},
        // No generator there.
        {{"idn", "--resource", kNobody}, 3, "^$", "no RQ7310 or RQ7320"},
    };
    for (const Step& s : steps) {
        const QStringList args = expand(s.args);
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = run(args);
        EXPECT_EQ(r.exit, s.exit) << r.err.toStdString();
        EXPECT_TRUE(QRegularExpression(s.out).match(r.out).hasMatch()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(s.err)) << r.err.toStdString();
        if (*s.same) {
            const QStringList ab = QString(s.same).split('=');
            const QByteArray a = readFile(path(ab[0]));
            EXPECT_FALSE(a.isEmpty()) << ab[0].toStdString();
            EXPECT_TRUE(a == readFile(path(ab[1]))) << s.same;
        }
        if (*s.holds) {
            const QString h = s.holds;
            const qsizetype colon = h.indexOf(':');
            const QString text = QString::fromLatin1(readFile(path(h.left(colon))));
            EXPECT_TRUE(QRegularExpression(h.mid(colon + 1)).match(text).hasMatch()) << text.toStdString();
        }
    }
}

// Files the commands write: a full disk keeps the old file whole and fails the command; a FIFO without
// reader or a device is never replaced by a file.
TEST_P(CliEndToEnd, WritesNeverLoseOrReplaceAFile) {
    ASSERT_EQ(run(expand({"upload", "%D/sine.arb", "--store", "3", "--resource", "%R"})).exit, 0);
    DisquePlein disque;
    if (disque.ok()) {
        disque.ancien("old.cfg", "old\r\n");
        disque.ancien("old.arb", "old");
        disque.remplit();
        for (const QStringList& args :
             {QStringList{"cfg", "save", QString::fromStdString(disque.chemin("old.cfg"))},
              QStringList{"download", "--store", "3", "-o", QString::fromStdString(disque.chemin("old.arb"))}}) {
            const Result r = run(expand(args + QStringList{"--resource", "%R"}));
            EXPECT_EQ(r.exit, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("written")) << r.err.toStdString();
        }
        EXPECT_EQ(readFile(QString::fromStdString(disque.chemin("old.cfg"))), "old\r\n");
        EXPECT_EQ(readFile(QString::fromStdString(disque.chemin("old.arb"))), "old");
        EXPECT_EQ(disque.fichiers(), (QStringList{"old.arb", "old.cfg"}));
    }
    const std::string fifo = FifoDans(dir_, "fifo.csv");
    ASSERT_FALSE(fifo.empty());
    ASSERT_EQ(::symlink("/dev/full", path("full.csv").toLocal8Bit().constData()), 0);
    for (const char* nom : {"fifo.csv", "full.csv"}) {
        const Result r = run(expand({"download", "--store", "3", "-o", "%D/" + QString(nom), "--resource", "%R"}));
        EXPECT_EQ(r.exit, 2) << nom << ": " << r.err.toStdString();
    }
    const Result r = run(expand({"convert", "%D/sine.arb", "%D/fifo.csv"}));
    EXPECT_EQ(r.exit, 2) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fifo)).isFile() == false);
    EXPECT_TRUE(QFileInfo(path("full.csv")).isSymLink());
    if (!disque.ok()) GTEST_SKIP() << "the full-disk part needs root (a tmpfs)";
}

// The generator gone: killed, or stopped so that it never answers. Exit 3, never a hang.
TEST_P(CliEndToEnd, LostGeneratorEndsWithStatus3) {
    writeFile(path("sine.arb"), arb(true));
    ::kill(pid_t(simgen_.processId()), SIGSTOP);
    for (const QStringList& args :
         {QStringList{"idn", "--timeout", "300"}, QStringList{"upload", "%D/sine.arb", "--store", "1"}}) {
        const Result r = run(expand(args + QStringList{"--resource", "%R"}));
        EXPECT_EQ(r.exit, 3) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    ::kill(pid_t(simgen_.processId()), SIGKILL);
    simgen_.waitForFinished();
    for (const QStringList& args : {QStringList{"idn"}, QStringList{"cfg", "save", "%D/x.cfg"},
                                    QStringList{"upload", "%D/sine.arb", "--store", "1", "--verify"}}) {
        const Result r = run(expand(args + QStringList{"--resource", "%R"}));
        EXPECT_EQ(r.exit, 3) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("x.cfg")));
}

// The generator killed in mid-session, as the command's first bytes of a kind reach it: exit 3
// (the upload's read-back or the queries find the link gone), and nothing written.
TEST(CliLostLink, GeneratorKilledMidSession) {
    QTemporaryDir dir;
    writeFile(dir.filePath("zempra-cli-lost.arb"), arb(true));
    struct Case {
        QStringList args;
        const char* trigger;
    };
    const Case cases[] = {
        {{"upload", dir.filePath("zempra-cli-lost.arb"), "--store", "2", "--verify"}, "WVDT M51?"},
        {{"cfg", "save", dir.filePath("zempra-cli-lost.cfg")}, "C2:BSWV?"},
        {{"query", "STL?"}, "STL?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess simgen;
        simgen.start(kBin + "/zempra-simgen", {"--model", "RQ7320", "--port", "0"});
        ASSERT_TRUE(simgen.waitForReadyRead(5000));
        const auto m = QRegularExpression(R"(::(\d+)::SOCKET)").match(QString::fromLocal8Bit(simgen.readLine()));
        ASSERT_TRUE(m.hasMatch());
        const pid_t pid = pid_t(simgen.processId());
        Relay relay(uint16_t(m.captured(1).toUInt()), c.trigger, [pid] { ::kill(pid, SIGKILL); });
        const Result r =
            run(c.args + QStringList{"--resource", "TCPIP0::127.0.0.1::" + QString::number(relay.port()) + "::SOCKET"});
        EXPECT_TRUE(relay.cut());
        EXPECT_EQ(r.exit, 3) << r.err.toStdString();
        simgen.waitForFinished();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("zempra-cli-lost.cfg")));
}

// query prints the reply byte for byte, NUL bytes and line feeds in it included, up to
// --max-bytes; a longer one is cut and exit 3 says so.
TEST(CliQuery, PrintsTheWholeReplyBinaryTooAndSaysWhenItIsCut) {
    QByteArray big;
    for (int i = 0; i < 100000; ++i) big.append(char('a' + i % 26));
    struct Case {
        QByteArray reply;
        QStringList options;
        int exit;
        QByteArray printed;
        const char* err;
    };
    const QByteArray block = QByteArray("WVDT M50,WAVEDATA,") + QByteArray("\x00\n\x0A\r\xFF", 5) + "\n";
    const Case cases[] = {
        {QByteArray("\0\0\0abc\n", 7), {}, 0, QByteArray("\0\0\0abc\n", 7), ""},
        {big + "\n", {}, 0, big + "\n", ""},
        {block, {}, 0, block, ""},
        {big + "\n", {"--max-bytes", "1000"}, 3, big.left(1000), "cut"},
        {QByteArray("exact\n"), {"--max-bytes", "6"}, 0, "exact\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.left(20).toStdString() + " " + c.options.join(' ').toStdString());
        Replier instrument(c.reply);
        QProcess p;
        p.start(kBin + "/zempra-cli", QStringList{"query", "ASK?", "--resource", instrument.resource()} + c.options);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), c.exit);
        EXPECT_TRUE(p.readAllStandardOutput() == c.printed);
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(c.err));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CliEndToEnd, testing::ValuesIn(kLinks),
                         [](const testing::TestParamInfo<Link>& i) { return std::string(i.param.name); });

// Every command of the general help has its own --help and its entry in the manual page, which
// groff reads without a warning.
TEST(CliHelp, EveryCommandHasItsHelpAndItsManualEntry) {
    const Result all = run({"--help"});
    ASSERT_EQ(all.exit, 0);
    QStringList commands;
    bool in = false;
    for (const QString& l : all.out.split('\n')) {
        if (l == "Commands:")
            in = true;
        else if (l.isEmpty())
            in = false;
        else if (in)
            commands << l.trimmed().section(' ', 0, 0);
    }
    ASSERT_GE(commands.size(), 7) << all.out.toStdString();
    const QString man = QString::fromUtf8(readFile(QString(ZEMPRA_SOURCE_DIR) + "/resources/man/zempra-cli.1"));
    ASSERT_FALSE(man.isEmpty());
    for (const QString& c : commands) {
        SCOPED_TRACE(c.toStdString());
        const Result r = run({c, "--help"});
        EXPECT_EQ(r.exit, 0);
        EXPECT_TRUE(r.out.startsWith("Usage: zempra-cli " + c)) << r.out.toStdString();
        EXPECT_TRUE(QRegularExpression("\\n\\.TP\\n\\.BI? \"?" + c + "\\b").match(man).hasMatch());
    }
    // The manual's upload entry names every file type upload reads (its --help lists them).
    const QString aide = run({"upload", "--help"}).out;
    const QRegularExpressionMatch liste = QRegularExpression("file \\(([^)]*)\\)").match(aide);
    ASSERT_TRUE(liste.hasMatch()) << aide.toStdString();
    const qsizetype debut = man.indexOf(".BI upload ");
    const QString entree = man.mid(debut, man.indexOf("\n.TP\n", debut) - debut);
    for (const QString& ext : liste.captured(1).split(", "))
        EXPECT_TRUE(entree.contains(ext + ' ') || entree.contains(ext + '\n')) << ext.toStdString();
    // The resampling default, by the file's kind, in --help and in the manual alike.
    for (const char* c : {"convert", "upload"}) {
        const QString h = run({c, "--help"}).out.simplified();
        EXPECT_TRUE(h.contains("the default for a .trc trace")) << h.toStdString();
        EXPECT_TRUE(h.contains("the default for any other file")) << h.toStdString();
    }
    EXPECT_TRUE(man.contains("the default for a\n.B .trc\ntrace")) << "pick";
    EXPECT_TRUE(man.contains("the default for any other file")) << "linear";
    EXPECT_EQ(run({}).exit, 1);
    QProcess groff;
    groff.start("groff", {"-man", "-ww", "-z", QString(ZEMPRA_SOURCE_DIR) + "/resources/man/zempra-cli.1"});
    if (!groff.waitForStarted()) GTEST_SKIP() << "no groff";
    groff.waitForFinished();
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(groff.readAllStandardError().toStdString(), "");
}
