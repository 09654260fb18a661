// Forwarding to an installed VISA library, with a stand-in library built for the tests.
#include "platform/visa/system/system_backend.h"
#include "platform/visa/visa.h"
#include "simulator/visa_backend.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

using namespace visa;

namespace {

const std::string kStandinName = "USB0::0xF4ED::0xEE3A::standin01::INSTR";   // as the library spells it
const std::string kStandinCanonical = "USB0::0xF4ED::0xEE3A::STANDIN01::INSTR";

// The stand-in's record of the calls it received.
struct Journal {
    // Loading the same path again yields the library instance already in the process, so this
    // handle sees the log that the backend's calls write. It is initialised before the
    // constructor's body, which needs it for reset().
    void* handle = dlopen(ZEMPRA_VISA_STANDIN, RTLD_NOW | RTLD_LOCAL);
    Journal() { reset(); }
    ~Journal() { dlclose(handle); }
    std::string text() const { return reinterpret_cast<const char* (*)()>(dlsym(handle, "standin_log"))(); }
    void reset() const { reinterpret_cast<void (*)()>(dlsym(handle, "standin_reset"))(); }
};

// The layer's default backends, with the simulator's as the program registers it, under the
// given settings; restored afterwards.
struct Environment {
    // A null argument unsets its variable. The reset comes last because the list of backends
    // depends on the simulator's registration and on the settings made before it.
    Environment(const char* system, const char* simModel) {
        sim::registerVisaBackend();
        setenv(kSystemLibraryEnvironment, ZEMPRA_VISA_STANDIN, 1);
        system ? setenv(kSystemOrderEnvironment, system, 1) : unsetenv(kSystemOrderEnvironment);
        simModel ? setenv(sim::kVisaEnvironment, simModel, 1) : unsetenv(sim::kVisaEnvironment);
        resetDefaultBackends();
    }
    // The variables are removed first, so the reset builds the list without any of them.
    ~Environment() {
        unsetenv(kSystemLibraryEnvironment);
        unsetenv(kSystemOrderEnvironment);
        unsetenv(sim::kVisaEnvironment);
        resetDefaultBackends();
    }
};

std::string firstFound(ViSession rm) {
    ViChar desc[VI_FIND_BUFLEN] = {};
    ViFindList list = 0;
    if (viFindRsrc(rm, "USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", &list, nullptr, desc) != VI_SUCCESS) return "";
    return desc;
}

}   // namespace

TEST(SystemBackend, FindsTheLibrarysInstrumentsAndServesOnlyThose) {
    Journal journal;
    // The first path cannot be loaded, so the search has to go on to the second.
    auto b = makeSystemBackend({"/nonexistent/libvisa.so", ZEMPRA_VISA_STANDIN});
    EXPECT_FALSE(b->handles(kStandinCanonical));   // nothing offered before a search
    auto found = b->find();
    // Stops the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].resource, kStandinName);
    EXPECT_EQ(found[0].manfId, 0xF4ED);
    EXPECT_EQ(found[1].manfId, 0x1234);
    EXPECT_EQ(journal.text(), "viOpenDefaultRM;viFindRsrc USB?*INSTR;viClose 8;");   // find list closed
    // The question is put in canonical spelling although find() listed the library's own, so the
    // backend has to relate the two.
    EXPECT_TRUE(b->handles(kStandinCanonical));
    EXPECT_FALSE(b->handles("USB0::0xF4ED::0xEE3A::ELSEWHERE::INSTR"));
    EXPECT_FALSE(b->handles("TCPIP0::127.0.0.1::5025::SOCKET"));
}

TEST(SystemBackend, MissingLibraryOffersNothing) {
    auto b = makeSystemBackend({"/nonexistent/libvisa.so"});
    EXPECT_TRUE(b->find().empty());
    std::unique_ptr<Connection> c;
    EXPECT_EQ(b->open(kStandinCanonical, 0, &c), VI_ERROR_RSRC_NFOUND);
    EXPECT_FALSE(c);
}

TEST(SystemBackend, SessionForwardsEveryOperation) {
    Journal journal;
    Environment env(nullptr, nullptr);
    ViSession rm = 0, vi = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    // The search is needed before the open: the backend handles only names that a search has
    // listed. Resetting the log afterwards leaves just the session's calls to compare.
    ASSERT_EQ(firstFound(rm), kStandinCanonical);
    journal.reset();
    ASSERT_EQ(viOpen(rm, kStandinCanonical.c_str(), VI_EXCLUSIVE_LOCK, 0, &vi), VI_SUCCESS);
    viSetAttribute(vi, VI_ATTR_TMO_VALUE, 1000);
    ViUInt32 n = 0;
    EXPECT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n), VI_SUCCESS);
    EXPECT_EQ(n, 6u);
    char buf[100] = {};
    // The reply has 36 bytes: ten are taken here and the next read gets the remaining 26.
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buf), 10, &n), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(std::string(buf, n), "RQ Instrum");
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buf), sizeof buf, &n), VI_SUCCESS);
    EXPECT_EQ(std::string(buf, n), "ents,RQ7320,STANDIN01,1.0\n");
    // Nothing is left, so the library's timeout status must come through unchanged.
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buf), sizeof buf, &n), VI_ERROR_TMO);
    EXPECT_EQ(viClear(vi), VI_SUCCESS);
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
    // The library's own spelling, an exclusive lock, reads ending at END, the timeout set once.
    EXPECT_EQ(journal.text(), "viOpen " + kStandinName +
                                  " 1;viSetAttribute 3FFF0038 0;viSetAttribute 3FFF001A 1000;"
                                  "viWrite *IDN?\n;viRead 10;viRead 100;viRead 100;viClear;viClose 100;");
    viClose(rm);
}

TEST(SystemBackend, SettingChoosesTheOrder) {
    Journal journal;
    struct Case {
        const char* setting;
        std::string order;
    };
    for (const Case& c :
         {Case{nullptr, "sim system usb socket vxi11 lan"}, Case{"first", "sim system usb socket vxi11 lan"},
          Case{"last", "sim usb socket vxi11 lan system"}, Case{"off", "sim usb socket vxi11 lan"}}) {
        SCOPED_TRACE(c.setting ? c.setting : "default");
        // Built anew in each round and destroyed at its end, so no setting reaches the next case.
        Environment env(c.setting, nullptr);
        std::string order;
        for (auto& b : backends()) order += (order.empty() ? "" : " ") + std::string(b->name());
        EXPECT_EQ(order, c.order);
        ViSession rm = 0;
        viOpenDefaultRM(&rm);
        // The simulator stands first in every order but has no model set here, so the library's
        // instrument is the first one found wherever "system" is listed. With "off" nothing is
        // found.
        EXPECT_EQ(firstFound(rm), c.order.find("system") != std::string::npos ? kStandinCanonical : "");
        viClose(rm);
    }
}

TEST(SystemBackend, AskedForSimulationComesFirst) {
    Journal journal;
    // With a model set, the simulator offers an instrument too. It precedes the library in the
    // default order, so the first name found is the simulated one.
    Environment env(nullptr, "RQ7310");
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    EXPECT_EQ(firstFound(rm), sim::visaResourceName(sim::Model::RQ7310));
    viClose(rm);
}
