// USBTMC class protocol against an emulated device.
#include "emulated_device.h"
#include "platform/visa/visa.h"
#include "simulator/instrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

using namespace visa::usb;
using usbtest::Device;
using Bytes = Device::Bytes;

namespace {

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The simulated generator behind the emulated device: one whole message in, its replies out.
struct Generator {
    sim::Instrument inst{sim::Model::RQ7320};
    Bytes operator()(const Bytes& m) {
        inst.write(m.data(), m.size(), true);
        std::string r;
        while (inst.hasReply()) r += inst.takeReply();
        return bytes(r);
    }
};

const std::string kIdn = sim::Instrument(sim::Model::RQ7320).identification() + "\n";

struct Link {
    std::shared_ptr<Device> dev = std::make_shared<Device>();
    Generator gen;
    UsbtmcConnection conn{std::make_unique<usbtest::Transport>(dev)};
    Link() {
        dev->respond = [this](const Bytes& m) { return gen(m); };
    }

    visa::Status send(const std::string& s, size_t* written = nullptr) {
        size_t w = 0;
        return conn.write(reinterpret_cast<const uint8_t*>(s.data()), s.size(), written ? written : &w, 1000);
    }
    visa::Status receive(std::string* out, size_t count) {
        std::string buf(count, '\0');
        size_t got = 0;
        visa::Status st = conn.read(reinterpret_cast<uint8_t*>(buf.data()), count, &got, 1000);
        out->assign(buf.data(), got);
        return st;
    }
    std::string query(const std::string& q, visa::Status* st = nullptr) {
        std::string r;
        visa::Status s = send(q);
        if (s == VI_SUCCESS) s = receive(&r, 100);
        if (st) *st = s;
        return r;
    }
};

Bytes waveformUpload(int store) {
    std::string head = "WVDT M" + std::to_string(store) +
                       ",WVNM,ramp,TYPE,5,LENGTH,32KB,FREQ,1000.000000,AMPL,2.000000,OFST,0.000000,PHASE,0.0,WAVEDATA,";
    Bytes b = bytes(head);
    for (int i = 0; i < 16384; ++i) {
        uint16_t v = uint16_t(i - 8192) & 0x3FFF;   // 14-bit codes, as the generator keeps them
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    return b;
}

}   // namespace

TEST(UsbResourceName, InterfaceNumberOnlyWhenNotZero) {
    EXPECT_EQ(resourceName(0xF4ED, 0xEE3A, "RQ7320S000142", 0), "USB0::0xF4ED::0xEE3A::RQ7320S000142::INSTR");
    EXPECT_EQ(resourceName(0xF4ED, 0x1, "a1", 2), "USB0::0xF4ED::0x0001::a1::2::INSTR");
}

TEST(Usbtmc, QueryFramesMessagesAndChecksTags) {
    Link l;
    visa::Status st;
    EXPECT_EQ(l.query("*IDN?\n", &st), kIdn);
    EXPECT_EQ(st, VI_SUCCESS);
    ASSERT_EQ(l.dev->messages.size(), 1u);
    EXPECT_EQ(l.dev->messages[0], bytes("*IDN?\n"));
    // One tag per transfer, 1..255 then 1 again (0 is never used).
    for (int i = 0; i < 300; ++i) l.send("X");
    for (size_t i = 1; i < l.dev->outTags.size(); ++i) {
        EXPECT_NE(l.dev->outTags[i], 0);
        EXPECT_EQ(l.dev->outTags[i], l.dev->outTags[i - 1] % 255 + 1);
    }
}

TEST(Usbtmc, WaveformUploadAndDownloadSpanManyPackets) {
    struct Case {
        size_t packet;
        size_t maxTransfer;
        size_t splitAfter;
    };
    for (Case c : {Case{64, 1u << 20, 0}, Case{512, 1u << 20, 0}, Case{64, 1000, 0}, Case{512, 4096, 300}}) {
        SCOPED_TRACE(testing::Message() << c.packet << " " << c.maxTransfer << " " << c.splitAfter);
        Link l;
        l.dev->packetSize = c.packet;
        l.dev->maxTransfer = c.maxTransfer;
        l.dev->splitAfter = c.splitAfter;
        Bytes up = waveformUpload(50);
        size_t written = 0;
        ASSERT_EQ(l.conn.write(up.data(), up.size(), &written, 1000), VI_SUCCESS);
        EXPECT_EQ(written, up.size());
        ASSERT_EQ(l.dev->messages.size(), 1u);
        EXPECT_EQ(l.dev->messages[0], up);   // one message, EOM on the last transfer only
        EXPECT_GT(l.dev->outTags.size(), 8u);

        ASSERT_EQ(l.send("WVDT M50?\r"), VI_SUCCESS);
        Bytes down(32968, 0);
        size_t got = 0;
        EXPECT_EQ(l.conn.read(down.data(), down.size(), &got, 1000), VI_SUCCESS);
        down.resize(got);
        std::string text(down.begin(), down.end());
        size_t at = text.find("WAVEDATA,");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.substr(0, 14), "WVDT M50,WVNM,");
        ASSERT_EQ(down.size() - at - 9, 32768u + 1);   // the data, then the message's line feed
        EXPECT_TRUE(std::equal(down.begin() + at + 9, down.end() - 1, up.end() - 32768));
        EXPECT_EQ(down.back(), '\n');
    }
}

TEST(Usbtmc, ReadEndsAtEomOrCount) {
    Link l;
    l.dev->maxTransfer = 7;   // EOM arrives on the last of several transfers
    l.send("*IDN?\n");
    std::string r;
    EXPECT_EQ(l.receive(&r, 10), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(r, "RQ Instrum");
    EXPECT_EQ(l.receive(&r, 100), VI_SUCCESS);
    EXPECT_EQ(r, kIdn.substr(10));
    // A reply shorter than asked: one short transfer with EOM.
    l.dev->maxTransfer = 1u << 20;
    l.dev->splitAfter = 5;
    EXPECT_EQ(l.query("*IDN?\n"), kIdn);
}

TEST(Usbtmc, ReadEndsAtTheTerminationCharacterKeepingTheRest) {
    Link l;
    l.send("*IDN?\n");
    size_t transfers = l.dev->outTags.size();
    auto readTo = [&](char term, size_t count, std::string* out) {
        std::string buf(count, '\0');
        size_t got = 0;
        visa::Status st =
            l.conn.readToTerm(reinterpret_cast<uint8_t*>(buf.data()), count, &got, 1000, static_cast<uint8_t>(term));
        out->assign(buf.data(), got);
        return st;
    };
    std::string r;
    EXPECT_EQ(readTo(',', 100, &r), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r, "RQ Instruments,");
    EXPECT_EQ(readTo(',', 3, &r), VI_SUCCESS_MAX_CNT);   // from what was kept: no transfer
    EXPECT_EQ(r, "RQ7");
    EXPECT_EQ(l.dev->outTags.size(), transfers + 1);
    EXPECT_EQ(l.receive(&r, 100), VI_SUCCESS);   // the rest, up to the END
    EXPECT_EQ(r, kIdn.substr(18));
    l.send("*IDN?\n");
    EXPECT_EQ(readTo('\n', 100, &r), VI_SUCCESS);   // the character and END together
    EXPECT_EQ(r, kIdn);
    l.send("*IDN?\n");
    l.conn.discardInput();   // only what was read ahead: the reply still comes
    EXPECT_EQ(readTo(',', 100, &r), VI_SUCCESS_TERM_CHAR);
    l.conn.discardInput();
    EXPECT_EQ(l.receive(&r, 100), VI_ERROR_TMO);
}

TEST(Usbtmc, SilentDeviceTimesOutAndIsAbortedThenAnswersAgain) {
    Link l;
    l.dev->silent = true;
    visa::Status st;
    EXPECT_EQ(l.query("*IDN?\n", &st), "");
    EXPECT_EQ(st, VI_ERROR_TMO);
    // INITIATE_ABORT_BULK_IN then CHECK_ABORT_BULK_IN_STATUS until done.
    ASSERT_GE(l.dev->controlRequests.size(), 2u);
    EXPECT_EQ(l.dev->controlRequests.front(), 3);
    EXPECT_EQ(l.dev->controlRequests.back(), 4);
    l.dev->silent = false;
    EXPECT_EQ(l.query("*IDN?\n", &st), kIdn);
    EXPECT_EQ(st, VI_SUCCESS);
}

TEST(Usbtmc, WrongTagIsAnErrorAndTheNextQueryWorks) {
    Link l;
    l.dev->badTagOnce = 1;
    visa::Status st;
    EXPECT_EQ(l.query("*IDN?\n", &st), "");
    EXPECT_EQ(st, VI_ERROR_IO);
    EXPECT_EQ(l.dev->controlRequests.front(), 3);
    EXPECT_EQ(l.query("*IDN?\n", &st), kIdn);
    EXPECT_EQ(st, VI_SUCCESS);
}

TEST(Usbtmc, RefusedAbortFallsBackToClear) {
    Link l;
    l.dev->silent = true;
    l.dev->abortFails = true;
    visa::Status st;
    EXPECT_EQ(l.query("*IDN?\n", &st), "");
    EXPECT_EQ(st, VI_ERROR_TMO);
    // INITIATE_ABORT_BULK_IN refused, INITIATE_CLEAR, CHECK_CLEAR_STATUS (pending, done), bulk OUT halt cleared.
    EXPECT_EQ(l.dev->controlRequests, (std::vector<uint8_t>{3, 5, 6, 6}));
    EXPECT_EQ(l.dev->haltsCleared, 1);
    l.dev->silent = false;
    EXPECT_EQ(l.query("*IDN?\n", &st), kIdn);
    EXPECT_EQ(st, VI_SUCCESS);
    EXPECT_EQ(l.conn.clear(), VI_SUCCESS);
}

TEST(Usbtmc, WriteTimeoutAbortsTheMessageAndTheNextQueryWorks) {
    Link l;
    Bytes up = waveformUpload(53);
    l.dev->outTimeoutAfter = 3;
    size_t written = 0;
    EXPECT_EQ(l.conn.write(up.data(), up.size(), &written, 1000), VI_ERROR_TMO);
    EXPECT_EQ(written, 3 * UsbtmcConnection::kMaxOutPayload);
    // INITIATE_ABORT_BULK_OUT, CHECK_ABORT_BULK_OUT_STATUS (pending, done), bulk OUT halt cleared.
    EXPECT_EQ(l.dev->controlRequests, (std::vector<uint8_t>{1, 2, 2}));
    EXPECT_EQ(l.dev->haltsCleared, 1);
    l.dev->outTimeoutAfter = -1;
    visa::Status st;
    EXPECT_EQ(l.query("*IDN?\n", &st), kIdn);
    EXPECT_EQ(st, VI_SUCCESS);
    EXPECT_EQ(l.dev->messages, (std::vector<Bytes>{bytes("*IDN?\n")}));   // the cut upload was dropped
}

TEST(Usbtmc, UnplugDuringReadGivesConnectionLostAndAFreshConnectionWorks) {
    Link l;
    l.dev->unplugAfterPackets = 10;
    Bytes up = waveformUpload(51);
    size_t written = 0;
    ASSERT_EQ(l.conn.write(up.data(), up.size(), &written, 1000), VI_SUCCESS);
    ASSERT_EQ(l.send("WVDT M51?\r"), VI_SUCCESS);
    Bytes down(32968, 0);
    size_t got = 0;
    EXPECT_EQ(l.conn.read(down.data(), down.size(), &got, 1000), VI_ERROR_CONN_LOST);
    EXPECT_LT(got, down.size());
    EXPECT_TRUE(l.conn.lost());
    EXPECT_EQ(l.send("*IDN?\n"), VI_ERROR_CONN_LOST);
    EXPECT_EQ(l.conn.clear(), VI_ERROR_CONN_LOST);

    // Plugged back: a new device, a new connection.
    auto back = std::make_shared<Device>();
    Generator gen;
    back->respond = [&](const Bytes& m) { return gen(m); };
    UsbtmcConnection again(std::make_unique<usbtest::Transport>(back));
    const char q[] = "*IDN?\n";
    size_t n = 0;
    ASSERT_EQ(again.write(reinterpret_cast<const uint8_t*>(q), 6, &n, 1000), VI_SUCCESS);
    char buf[100];
    EXPECT_EQ(again.read(reinterpret_cast<uint8_t*>(buf), sizeof buf, &n, 1000), VI_SUCCESS);
    EXPECT_EQ(std::string(buf, n), kIdn);
}

TEST(Usbtmc, UnplugDuringWriteGivesConnectionLost) {
    Link l;
    Bytes up = waveformUpload(52);
    l.dev->unplugged = true;
    size_t written = 99;
    EXPECT_EQ(l.conn.write(up.data(), up.size(), &written, 1000), VI_ERROR_CONN_LOST);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(l.dev->controlRequests.empty());
}

TEST(UsbBackend, ServesUsbNamesAndReportsAnAbsentDevice) {
    auto b = visa::makeUsbBackend();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->handles("USB0::0xF4ED::0xEE3A::NOSUCHSERIAL::INSTR"));
    EXPECT_FALSE(b->handles("TCPIP0::127.0.0.1::5025::SOCKET"));
    std::unique_ptr<visa::Connection> c;
    EXPECT_EQ(b->open("USB0::0xF4ED::0xEE3A::NOSUCHSERIAL::INSTR", 0, &c), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(b->open("TCPIP0::127.0.0.1::5025::SOCKET", 0, &c), VI_ERROR_RSRC_NFOUND);
    EXPECT_FALSE(c);
    for (const auto& f : b->find()) EXPECT_NE(f.resource.find("::INSTR"), std::string::npos);
}
