// LAN listing: which find expressions start a network search, and discovery where no Avahi
// daemon answers.
#include "platform/visa/backend.h"
#include "platform/visa/resource.h"
#include "platform/visa/visa.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each expression is parsed, then asked whether some TCPIP name could match it. A yes may be too
// generous, but a wrong no would leave LAN instruments out of a listing. "T?*" counts because its
// wildcard can stand for the rest of "TCPIP", while "GPIB?*INSTR" already differs at the first
// letter.
TEST(LanFind, ExpressionsThatMayMatchTheLanInterface) {
    struct Case {
        const char* expr;
        bool tcpip;
    } cases[] = {
        {"USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", false},
        {"GPIB?*INSTR", false},
        {"ASRL*", false},
        {"TCPIP?*", true},
        {"tcpip0::192.168.1.7::INSTR", true},
        {"?*INSTR", true},
        {"?*", true},
        {"T?*", true},
        {"TCPIX*", true},   // X optional: TCPI… may still be TCPIP
        {"(USB|TCPIP)?*", true},
        {"USB?*|TCPIP?*", true},
    };
    for (const Case& c : cases) {
        visa::FindExpression e;
        ASSERT_TRUE(e.parse(c.expr)) << c.expr;
        EXPECT_EQ(e.mayMatchInterface("TCPIP"), c.tcpip) << c.expr;
    }
}

// Counts its searches; lists one LAN instrument.
struct CountingLan : visa::Backend {
    int searches = 0;
    const char* name() const override { return "counting"; }
    // Names the interface whose search is costly: an expression that cannot match it leaves find()
    // uncalled, which the counter makes visible.
    const char* costlyFind() const override { return "TCPIP"; }
    std::vector<Found> find() override {
        ++searches;
        return {{"TCPIP0::10.0.0.9::INSTR", 0}};
    }
    bool handles(const std::string&) const override { return false; }
    visa::Status open(const std::string&, uint32_t, std::unique_ptr<visa::Connection>*) override {
        return VI_ERROR_RSRC_NFOUND;
    }
};

TEST(LanFind, NetworkSearchedOnlyForExpressionsThatMayMatchIt) {
    // The test keeps its own reference so that it can read the counter after handing the backend
    // to the registry.
    auto lan = std::make_shared<CountingLan>();
    visa::clearBackends();
    visa::registerBackend(lan);
    ViSession rm = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViFindList list = 0;
    ViChar desc[VI_FIND_BUFLEN] = "";
    EXPECT_EQ(viFindRsrc(rm, "USB?*INSTR", &list, VI_NULL, desc), VI_ERROR_RSRC_NFOUND);
    // The status alone would not show this, since the pattern would drop a LAN name even after a
    // search.
    EXPECT_EQ(lan->searches, 0);
    EXPECT_EQ(viFindRsrc(rm, "TCPIP?*INSTR", &list, VI_NULL, desc), VI_SUCCESS);
    // The listed name comes back in canonical form, with the INST0 that the backend left out.
    EXPECT_STREQ(desc, "TCPIP0::10.0.0.9::INST0::INSTR");
    EXPECT_EQ(lan->searches, 1);
    viClose(rm);
    visa::resetDefaultBackends();
}

TEST(LanFind, WithoutAnAvahiDaemonNothingIsListed) {
    // No system bus, hence no daemon to ask.
    const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // A copy, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zempra-test-bus", 1);
    EXPECT_TRUE(visa::makeLanBackend()->find().empty());
    visa::clearBackends();
    visa::registerBackend(visa::makeLanBackend());
    ViSession rm = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViFindList list = 0;
    ViChar desc[VI_FIND_BUFLEN] = "";
    EXPECT_EQ(viFindRsrc(rm, "TCPIP?*", &list, VI_NULL, desc), VI_ERROR_RSRC_NFOUND);
    viClose(rm);
    visa::resetDefaultBackends();
    // Here the old pointer is only compared with null, which tells a variable that was unset from
    // one that was empty.
    if (old)
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}   // namespace
