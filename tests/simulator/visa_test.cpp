// The simulated generator as VISA clients see it: the sim backend in-process, zempra-simgen over TCP.
#include "platform/visa/visa.h"
#include "common/garde_processus.h"
#include "platform/visa/backend.h"
#include "simulator/visa_backend.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Drives the simulated generator through the VISA C calls, first inside this process and then as a
// separate program on a TCP socket. The fixture leaves the sim backend as the only one registered
// before it opens the resource manager, so instruments attached to the machine cannot affect the
// results. An environment variable decides which model a search lists. The last two tests work
// without the fixture and rebuild the default backends themselves.
class SimVisa : public testing::Test {
protected:
    void SetUp() override {
        visa::clearBackends();
        visa::registerBackend(sim::makeVisaBackend());
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    void TearDown() override {
        viClose(rm_);
        // The variable belongs to the whole process and would otherwise carry over into later
        // tests.
        unsetenv(sim::kVisaEnvironment);
        visa::resetDefaultBackends();
    }
    ViSession rm_ = 0;
};

}   // namespace

TEST_F(SimVisa, SimulatedGeneratorOnlyWhenTheEnvironmentAsks) {
    ViChar desc[VI_FIND_BUFLEN];
    ViFindList list;
    // Empty, in lower case or naming an unknown model: none of these lists an instrument.
    for (const char* value : {"", "rq7320", "RQ7330"}) {
        setenv(sim::kVisaEnvironment, value, 1);
        EXPECT_EQ(viFindRsrc(rm_, "USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", &list, VI_NULL, desc), VI_ERROR_RSRC_NFOUND)
            << value;
    }
    setenv(sim::kVisaEnvironment, "RQ7310", 1);
    ASSERT_EQ(viFindRsrc(rm_, "USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", &list, VI_NULL, desc), VI_SUCCESS);
    EXPECT_STREQ(desc, "USB0::0xF4ED::0x7310::RQ7310S000087::INSTR");
    ViSession vi;
    ASSERT_EQ(viOpen(rm_, desc, VI_EXCLUSIVE_LOCK, 0, &vi), VI_SUCCESS);
    uint8_t buf[64] = {};
    ViUInt32 n = 0;
    EXPECT_EQ(viRead(vi, buf, sizeof buf, &n), VI_ERROR_TMO);   // nothing asked
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n), VI_SUCCESS);
    EXPECT_EQ(n, 6u);
    // A reply read in pieces: the count first, then the rest up to END.
    EXPECT_EQ(viRead(vi, buf, 10, &n), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "RQ Instrum");
    EXPECT_EQ(viRead(vi, buf, sizeof buf, &n), VI_SUCCESS);
    // The text is built from n because viRead's count, not a terminator, marks where the reply
    // ends.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "ents,RQ7310,RQ7310S000087,2.01.01.19R4\n");
    // With termination-character reads on, a read also ends at that character.
    viSetAttribute(vi, VI_ATTR_TERMCHAR, ',');
    viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE);
    viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n);
    EXPECT_EQ(viRead(vi, buf, sizeof buf, &n), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "RQ Instruments,");
    // Three bytes, "RQ7", fill the count before a comma comes, so the status is the count's; the
    // next read goes on with "310,".
    EXPECT_EQ(viRead(vi, buf, 3, &n), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(viRead(vi, buf, sizeof buf, &n), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "310,");
    viClose(vi);
}

// Named, either model opens whatever the environment asks for; it is listed only when asked for.
TEST_F(SimVisa, EitherModelOpensByItsName) {
    for (const char* env : {"", "RQ7310", "RQ7320"}) {
        setenv(sim::kVisaEnvironment, env, 1);
        for (sim::Model m : {sim::Model::RQ7310, sim::Model::RQ7320}) {
            ViSession vi = 0;
            ASSERT_EQ(viOpen(rm_, sim::visaResourceName(m).c_str(), VI_NO_LOCK, 0, &vi), VI_SUCCESS) << env;
            ViUInt32 n = 0;
            viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n);
            // One byte more than the read may fill, so the zeroed buffer still ends the string.
            char buf[101] = {};
            viRead(vi, reinterpret_cast<ViPBuf>(buf), 100, &n);
            EXPECT_NE(std::string(buf).find(sim::modelName(m)), std::string::npos) << env << ": " << buf;
            viClose(vi);
        }
    }
    ViSession vi = 0;
    // The variable still holds RQ7320 from the last pass, yet a resource name with another serial
    // part is not found.
    EXPECT_EQ(viOpen(rm_, "USB0::0xF4ED::0x7320::OTHER::INSTR", VI_NO_LOCK, 0, &vi), VI_ERROR_RSRC_NFOUND);
}

TEST(SimVisaDefaults, RegisteredOnceAheadOfTheRealInstruments) {
    sim::registerVisaBackend();
    // The second call is deliberate: after the defaults are rebuilt, the backend must still appear
    // once, at the front.
    sim::registerVisaBackend();
    visa::resetDefaultBackends();
    auto list = visa::backends();
    ASSERT_FALSE(list.empty());
    EXPECT_STREQ(list.front()->name(), "sim");
    int sims = 0;
    for (auto& b : list) sims += std::string(b->name()) == "sim";
    EXPECT_EQ(sims, 1);
}

TEST(Simgen, ServesOverTcpAndStopsOnSigterm) {
    std::string program = std::string(ZEMPRA_BIN_DIR) + "/zempra-simgen";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "zempra-simgen not built";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the pipe, through which the parent learns the port.
        dup2(out[1], 1);
        close(out[0]);
        execl(program.c_str(), program.c_str(), "--model", "RQ7310", "--port", "0", static_cast<char*>(nullptr));
        // Reached only if execl() failed; _exit() skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    GardeProcessus garde(pid);   // ended whatever happens below
    // With the parent's write end open, fgets() would never see end of file if the child died
    // without printing.
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[200] = "";
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    unsigned port = 0;
    // Port 0 was asked for, so the real one is taken from this line. The result 1 means that the
    // text before the number matched too.
    ASSERT_EQ(std::sscanf(line, "zempra-simgen: RQ7310 on TCPIP0::127.0.0.1::%u::SOCKET", &port), 1) << line;

    // The fixture's tests work with the sim backend alone; a TCPIP name needs the default ones.
    visa::resetDefaultBackends();
    ViSession rm, vi;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    std::string name = "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET";
    ASSERT_EQ(viOpen(rm, name.c_str(), VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    ViUInt32 n;
    ASSERT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n), VI_SUCCESS);
    char buf[101] = {};
    // The termination character is left at its VISA default, the newline, so the read stops at the
    // end of the reply.
    viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE);
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buf), 100, &n), VI_SUCCESS_TERM_CHAR);
    EXPECT_STREQ(buf, "RQ Instruments,RQ7310,RQ7310S000087,2.01.01.19R4\n");
    // Closing the resource manager also closes the session opened from it.
    viClose(rm);

    kill(pid, SIGTERM);
    const int status = garde.attend();
    ASSERT_NE(status, -1);
    // Tells a normal exit from death by the signal itself: the program has to handle SIGTERM and
    // return 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The read end stays open until the child has ended, since writing to a pipe without a reader
    // would raise SIGPIPE there. This also closes out[0], which f took over.
    fclose(f);
}
