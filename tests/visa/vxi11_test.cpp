// The VXI-11 client backend against the simulator's server on loopback: the port mapper, links,
// END and request sizes, termination characters, timeouts and a server that goes away.
#include "common/garde_processus.h"
#include "platform/visa/backend.h"
#include "platform/visa/visa.h"
#include "platform/visa/vxi11/net.h"
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
// The reply is 49 bytes with its newline; the piece counts and the split at commas in the tests
// below depend on that exact text.
const std::string kIdn = "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n";
const char* const kResource = "TCPIP0::127.0.0.1::INSTR";

// Runs the simulator in the test process on a thread of its own and reaches it through the
// ordinary VISA calls. The server, its thread and the resource manager are replaced together:
// start() builds all three and TearDown() ends them, in that order of calls.
class Vxi11Test : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Port 0 lets the system choose free ports, so the client learns the port mapper's port from
    // the environment variable set here. Before a second call the earlier server must have been
    // stopped and its thread joined, because assigning to a std::thread that is still joinable
    // terminates the program.
    void start(sim::Server::Limits limits = {}) {
        server_ = std::make_unique<sim::Server>(sim::Model::RQ7320, limits);
        std::string error;
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, &error)) << error;
        ASSERT_TRUE(server_->listenVxi11("127.0.0.1", &error)) << error;
        ASSERT_TRUE(server_->listenPortmap("127.0.0.1", 0, &error)) << error;
        ::setenv(visa::vxi11::kPortmapEnvironment, std::to_string(server_->portmapPort()).c_str(), 1);
        // Started only once the three listeners are up, so a client that connects straight away
        // finds them.
        thread_ = std::thread([this] { server_->run(); });
        // Leaves just the two backends named here, registered before the resource manager is
        // opened.
        visa::clearBackends();
        visa::registerBackend(visa::makeVxi11Backend());
        visa::registerBackend(visa::makeSocketBackend());
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    // May be called twice: after the first join the thread is no longer joinable. The lost
    // connection test relies on this, since it stops the server itself and TearDown() does so
    // again.
    void stopServer() {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    void TearDown() override {
        // Closing the resource manager also closes the sessions opened through it, so it comes
        // first, while the server still runs to answer them.
        if (rm_) viClose(rm_);
        stopServer();
        ::unsetenv(visa::vxi11::kPortmapEnvironment);
        visa::resetDefaultBackends();
    }
    // Uses EXPECT because the ASSERT macros need a function returning void. A failed open is
    // recorded and the test carries on with whatever handle came back, 0 if none was set.
    ViSession open(const char* resource = kResource) {
        ViSession vi = 0;
        EXPECT_EQ(viOpen(rm_, resource, VI_NO_LOCK, 2000, &vi), VI_SUCCESS) << resource;
        return vi;
    }
    // A success that took fewer bytes than given is turned into VI_ERROR_IO, so callers need to
    // check the status alone.
    static ViStatus write(ViSession vi, const std::string& s) {
        ViUInt32 n = 0;
        ViStatus st = viWrite(vi, reinterpret_cast<ViConstBuf>(s.data()), ViUInt32(s.size()), &n);
        return st == VI_SUCCESS && n != s.size() ? VI_ERROR_IO : st;
    }
    // Returns just the bytes received, which may be none, and hands the status back through st.
    // Count is an upper limit, not an expected length.
    static std::string read(ViSession vi, size_t count, ViStatus* st) {
        std::string r(count, '\0');
        ViUInt32 got = 0;
        *st = viRead(vi, reinterpret_cast<ViPBuf>(r.data()), ViUInt32(count), &got);
        r.resize(got);
        return r;
    }

    std::unique_ptr<sim::Server> server_;
    std::thread thread_;
    ViSession rm_ = 0;
};

TEST_F(Vxi11Test, PortMapperGivesTheCoreChannelPortAndNothingForOtherPrograms) {
    using namespace visa::vxi11;
    const uint16_t pm = server_->portmapPort();
    EXPECT_EQ(portmapGetPort("127.0.0.1", pm, kCoreProgram, kCoreVersion, 2000), server_->vxi11Port());
    // Port 0 is the answer for "not registered": first an unknown program number, then the right
    // program under version 2.
    EXPECT_EQ(portmapGetPort("127.0.0.1", pm, kCoreProgram + 1, kCoreVersion, 2000), 0);
    EXPECT_EQ(portmapGetPort("127.0.0.1", pm, kCoreProgram, 2, 2000), 0);
    // The raw socket port speaks no RPC: no port, and an answer all the same.
    EXPECT_EQ(portmapGetPort("127.0.0.1", server_->port(), kCoreProgram, kCoreVersion, 300), 0);
}

TEST_F(Vxi11Test, ResourceNamesThatOpenAndThoseThatDoNot) {
    struct Case {
        const char* resource;
        ViStatus status;
    } cases[] = {
        {"TCPIP0::127.0.0.1::INSTR", VI_SUCCESS},
        {"TCPIP::127.0.0.1::inst0::INSTR", VI_SUCCESS},
        {"tcpip0::localhost::INST0::instr", VI_SUCCESS},
        {"TCPIP0::127.0.0.1::gpib0,5::INSTR", VI_ERROR_RSRC_NFOUND},   // no such device behind it
    };
    for (const Case& c : cases) {
        ViSession vi = 0;
        EXPECT_EQ(viOpen(rm_, c.resource, VI_NO_LOCK, 2000, &vi), c.status) << c.resource;
        if (vi) viClose(vi);
    }
    ::setenv(visa::vxi11::kPortmapEnvironment, "1", 1);   // no port mapper there
    // The variable changed after the backend was registered, so this result depends on the port
    // being looked up at each open.
    ViSession vi = 0;
    EXPECT_EQ(viOpen(rm_, kResource, VI_NO_LOCK, 2000, &vi), VI_ERROR_RSRC_NFOUND);
}

TEST_F(Vxi11Test, QueryAnswersWithEndAndInPiecesOfTheCountAsked) {
    ViSession vi = open();
    // Piece sizes around the 49 byte reply: 7 divides it exactly, 48 leaves the newline alone in a
    // second read, 49 makes the full count and END fall together, and 4096 is far more than
    // needed.
    struct Case {
        size_t piece;
    } cases[] = {{1}, {7}, {kIdn.size() - 1}, {kIdn.size()}, {4096}};
    for (const Case& c : cases) {
        ASSERT_EQ(write(vi, "*IDN?\n"), VI_SUCCESS);
        std::string all;
        std::vector<ViStatus> statuses;
        ViStatus st = VI_SUCCESS_MAX_CNT;
        // VI_SUCCESS_MAX_CNT means the count was filled and more is to come. The size limit ends
        // the loop if END never arrives.
        while (st == VI_SUCCESS_MAX_CNT && all.size() <= kIdn.size()) {
            all += read(vi, c.piece, &st);
            statuses.push_back(st);
        }
        EXPECT_EQ(all, kIdn) << "pieces of " << c.piece;
        EXPECT_EQ(st, VI_SUCCESS) << "the last piece carries END, pieces of " << c.piece;
        // Rounded up division: 49 bytes by 7 give 55 / 7 = 7 reads, by 48 give 96 / 48 = 2. An
        // extra empty read after a full last piece would show here.
        EXPECT_EQ(statuses.size(), (kIdn.size() + c.piece - 1) / c.piece) << "pieces of " << c.piece;
    }
}

TEST_F(Vxi11Test, TerminationCharacterEndsAReadAndTheRestFollows) {
    ViSession vi = open();
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, ','), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    ASSERT_EQ(write(vi, "*IDN?\n"), VI_SUCCESS);
    ViStatus st;
    // The comma is part of what is returned, and the read ends there although 100 bytes were
    // allowed.
    EXPECT_EQ(read(vi, 100, &st), "RQ Instruments,");
    EXPECT_EQ(st, VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(read(vi, 100, &st), "RQ7320,");
    // With the character off, the comma inside the remaining 27 bytes no longer ends the read; END
    // does.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_FALSE), VI_SUCCESS);
    EXPECT_EQ(read(vi, 100, &st), "RQ7320S000142,2.01.01.19R4\n");
    EXPECT_EQ(st, VI_SUCCESS);
}

TEST_F(Vxi11Test, ReadWithNothingToReadTimesOutAndTheLinkGoesOn) {
    ViSession vi = open();
    // Short, because the first read is meant to run out its whole timeout.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 200), VI_SUCCESS);
    ViStatus st;
    EXPECT_EQ(read(vi, 100, &st), "");
    EXPECT_EQ(st, VI_ERROR_TMO);
    ASSERT_EQ(write(vi, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(read(vi, 100, &st), kIdn);
    EXPECT_EQ(st, VI_SUCCESS);
}

TEST_F(Vxi11Test, ClearAndFlushDropTheRestOfTheReply) {
    ViSession vi = open();
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 200), VI_SUCCESS);
    struct Case {
        const char* what;
        size_t firstPiece;   // read before dropping
        bool clear;          // viClear, else viFlush of the read buffer
    } cases[] = {
        {"clear before reading", 0, true}, {"clear after a piece", 5, true}, {"flush after a piece", 5, false}};
    // All cases share one session, so anything a drop left behind would also spoil the next case.
    for (const Case& c : cases) {
        ASSERT_EQ(write(vi, "*IDN?\n"), VI_SUCCESS);
        ViStatus st;
        if (c.firstPiece) {
            EXPECT_EQ(read(vi, c.firstPiece, &st), kIdn.substr(0, c.firstPiece)) << c.what;
        }
        EXPECT_EQ(c.clear ? viClear(vi) : viFlush(vi, VI_READ_BUF_DISCARD), VI_SUCCESS);
        // No new query was sent, so any byte here would be left over from the dropped reply.
        EXPECT_EQ(read(vi, 100, &st), "") << c.what;
        EXPECT_EQ(st, VI_ERROR_TMO) << c.what;
    }
}

TEST_F(Vxi11Test, ServerGoneDuringAReadEndsItWithLostConnection) {
    ViSession vi = open();
    // Far longer than the 300 ms before the stop, so the read cannot end by timeout instead.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 60000), VI_SUCCESS);
    std::thread killer([this] {
        std::this_thread::sleep_for(300ms);
        stopServer();
    });
    ViStatus st;
    read(vi, 100, &st);   // nothing asked: waits until the server goes
    killer.join();
    EXPECT_EQ(st, VI_ERROR_CONN_LOST);
    EXPECT_EQ(write(vi, "*IDN?\n"), VI_ERROR_CONN_LOST);
}

TEST_F(Vxi11Test, StoreUploadInPiecesOfTheAnnouncedSizeAndDownloadWhole) {
    TearDown();
    // TearDown() runs again after the test and closes rm_ if it is set. Clearing it keeps the
    // closed handle from being closed twice should start() fail before opening a new one.
    rm_ = 0;
    // With at most 1000 bytes accepted per write, a longer block has to be split by the client and
    // joined again by the server.
    start({.maxRecvSize = 1000});
    ViSession vi = open();
    std::string block = "WVDT M53,WVNM,vxi,TYPE,5,LENGTH,32KB,FREQ,1000,AMPL,2,OFST,0,PHASE,0.0,WAVEDATA,";
    for (int i = 0; i < sim::kPoints; ++i) {
        // Each point is a 14 bit value, low byte first: point 100 is 700, 0x02BC, stored as BC 02.
        // Neighbouring points differ, so a lost or shifted piece shows up in the comparison.
        uint16_t w = uint16_t((i * 7) & 0x3FFF);
        block += char(w & 0xFF);
        block += char(w >> 8);
    }
    // The data holds newline bytes of its own, as in point 38, which is 266 or 0x010A, so a
    // newline cannot mark the end of the upload.
    ASSERT_EQ(write(vi, block), VI_SUCCESS);
    ASSERT_EQ(write(vi, "WVDT M53?\n"), VI_SUCCESS);
    ViStatus st;
    std::string reply = read(vi, 100000, &st);
    EXPECT_EQ(st, VI_SUCCESS);
    size_t data = reply.find("WAVEDATA,");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(reply.compare(0, 12, "WVDT M53,WVN"), 0);
    // Steps over the 9 characters of "WAVEDATA," to the first data byte.
    data += 9;
    ASSERT_GE(reply.size(), data + sim::kWaveBytes);
    EXPECT_EQ(reply.substr(data, sim::kWaveBytes), block.substr(block.size() - sim::kWaveBytes));
}

TEST_F(Vxi11Test, SeveralLinksAndARawClientEachGetTheirOwnReplies) {
    ViSession a = open(), b = open();
    ViSession raw = open(("TCPIP0::127.0.0.1::" + std::to_string(server_->port()) + "::SOCKET").c_str());
    ASSERT_EQ(write(a, "C1:BSWV FRQ,1234\n"), VI_SUCCESS);
    ASSERT_EQ(write(b, "*IDN?\n"), VI_SUCCESS);
    ASSERT_EQ(write(raw, "C1:BSWV?\n"), VI_SUCCESS);
    ASSERT_EQ(write(a, "C1:BSWV?\n"), VI_SUCCESS);
    ViStatus st;
    // Read in another order than asked: a reply delivered to the wrong link would show at once.
    EXPECT_EQ(read(b, 200, &st), kIdn);
    std::string fromA = read(a, 200, &st);
    EXPECT_EQ(st, VI_SUCCESS);
    EXPECT_NE(fromA.find("FRQ,1234HZ"), std::string::npos) << fromA;
    // A raw socket has no END to close a message, so the read has to stop at the termination
    // character, newline by default.
    ASSERT_EQ(viSetAttribute(raw, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    EXPECT_NE(read(raw, 200, &st).find("FRQ,1234HZ"), std::string::npos) << "one generator behind both links";
}

// zempra-simgen as its own process: found through its port mapper, a store it alters on upload
// read back as such, and killed in the middle of a read.
TEST(Vxi11Simgen, ProcessServesVxi11AndItsDeathEndsARead) {
    const std::string program = std::string(ZEMPRA_BIN_DIR) + "/zempra-simgen";
    // Skipped rather than failed where the program has not been built.
    if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << program;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, from which the test reads the chosen port.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {program.c_str(),       "--port", "0",    "--vxi11", "--portmapper-port", "0",
                          "--alter-store-point", "3",      nullptr};
    pid_t pid = 0;
    const int spawn = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawn, 0);
    GardeProcessus garde(pid);   // ended whatever happens below
    ::close(out[1]);
    // The parent's copy of the write end is already closed, so if the child exits early fgets
    // meets end of file and the loop stops with portmap still 0. The stream owns out[0] from here
    // and fclose closes it.
    FILE* text = ::fdopen(out[0], "r");
    unsigned portmap = 0;
    char line[512];
    while (!portmap && std::fgets(line, sizeof line, text))
        if (const char* at = std::strstr(line, "port mapper port ")) portmap = unsigned(std::atoi(at + 17));
    std::fclose(text);
    ASSERT_NE(portmap, 0u);
    ::setenv(visa::vxi11::kPortmapEnvironment, std::to_string(portmap).c_str(), 1);
    visa::clearBackends();
    visa::registerBackend(visa::makeVxi11Backend());
    ViSession rm = 0, vi = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ASSERT_EQ(viOpen(rm, kResource, VI_NO_LOCK, 2000, &vi), VI_SUCCESS);

    std::string block = "WVDT M50,WVNM,w,WAVEDATA,";
    // All points are zero, so the one altered by the server stands out.
    block.append(sim::kWaveBytes, '\0');
    ViUInt32 n = 0;
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(block.data()), ViUInt32(block.size()), &n), VI_SUCCESS);
    const char ask[] = "WVDT M50?\n";
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(ask), sizeof ask - 1, &n), VI_SUCCESS);
    std::string reply(100000, '\0');
    ASSERT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(reply.data()), ViUInt32(reply.size()), &n), VI_SUCCESS);
    reply.resize(n);
    size_t data = reply.find("WAVEDATA,") + 9;
    ASSERT_GE(reply.size(), data + 8);
    // Points take two bytes, so point 3 sits at offsets 6 and 7; 01 00 is the value 1, low byte
    // first. The explicit length 8 keeps the zero bytes in the expected string.
    EXPECT_EQ(reply.substr(data, 8), std::string("\0\0\0\0\0\0\1\0", 8)) << "point 3 altered";

    // As with the server on a thread, the timeout far exceeds the 300 ms delay, so only the killed
    // process can end the read.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 60000), VI_SUCCESS);
    std::thread killer([pid] {
        std::this_thread::sleep_for(300ms);
        ::kill(pid, SIGKILL);
    });
    ViStatus st = viRead(vi, reinterpret_cast<ViPBuf>(reply.data()), 100, &n);   // nothing asked
    killer.join();
    garde.attend();
    EXPECT_EQ(st, VI_ERROR_CONN_LOST);
    viClose(rm);
    ::unsetenv(visa::vxi11::kPortmapEnvironment);
    visa::resetDefaultBackends();
}

}   // namespace
