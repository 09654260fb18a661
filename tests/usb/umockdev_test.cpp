// The libusb path against devices emulated by umockdev (run by the usb_umockdev test, which
// loads tests/usb/umockdev/rq7320.*; skipped elsewhere).
#include "platform/visa/backend.h"
#include "platform/visa/visa.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

class UsbUmockdev : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("UMOCKDEV_DIR")) GTEST_SKIP() << "needs umockdev-run";
        visa::clearBackends();
        visa::registerBackend(visa::makeUsbBackend());
    }
    void TearDown() override { visa::resetDefaultBackends(); }
};

}   // namespace

TEST_F(UsbUmockdev, FindsUsbtmcInterfacesOnly) {
    // Device 1-1: USBTMC on interface 0, no serial string. Device 1-2: vendor class on 0,
    // USBTMC on 1. The root hub is no instrument.
    auto found = visa::makeUsbBackend()->find();
    ASSERT_EQ(found.size(), 2u);
    std::map<std::string, uint16_t> names;
    for (auto& f : found) names[f.resource] = f.manfId;
    EXPECT_EQ(names["USB0::0xF4ED::0xEE3A::0::INSTR"], 0xF4ED);
    EXPECT_EQ(names["USB0::0x1234::0x0002::0::1::INSTR"], 0x1234);
}

TEST_F(UsbUmockdev, QueryThroughTheVisaFunctions) {
    ViSession rm = 0, vi = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ViChar desc[VI_FIND_BUFLEN] = {};
    ViFindList list = 0;
    ViUInt32 count = 0;
    ASSERT_EQ(viFindRsrc(rm, "USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", &list, &count, desc), VI_SUCCESS);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(desc, "USB0::0xF4ED::0xEE3A::0::INSTR");
    ASSERT_EQ(viOpen(rm, desc, VI_EXCLUSIVE_LOCK, 0, &vi), VI_SUCCESS);
    viSetAttribute(vi, VI_ATTR_TMO_VALUE, 1000);
    // The emulated device expects exactly these transfers (see rq7320.ioctl).
    ViUInt32 n = 0;
    EXPECT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n), VI_SUCCESS);
    char buf[100] = {};
    EXPECT_EQ(viRead(vi, reinterpret_cast<ViPBuf>(buf), sizeof buf, &n), VI_SUCCESS);
    EXPECT_EQ(std::string(buf, n), "RQ Instruments,RQ7320,RQ7320S000142,2.01\n");
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
    viClose(rm);
}
