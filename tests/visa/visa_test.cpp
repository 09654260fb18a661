/*
 * Checks the VISA layer through its C calls, from resource names and find expressions to sessions
 * and bytes on a TCP socket. The Visa fixture registers a fixed list of resources whose
 * connections accept every write and deliver nothing, so the statuses come mostly from the layer
 * itself. SocketVisa instead runs a simulator server in a thread and reaches it through the
 * default backends, while the last test plays the peer itself and compares raw bytes. The list of
 * backends is shared by the whole process, so each setup puts it in a known state before opening a
 * resource manager.
 */
#include "platform/visa/visa.h"
#include "platform/visa/backend.h"
#include "simulator/server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Claims every byte as written and answers every read with a timeout at once, so no test waits on
// it.
struct NullConnection : visa::Connection {
    visa::Status write(const uint8_t*, size_t count, size_t* written, uint32_t) override {
        *written = count;
        return VI_SUCCESS;
    }
    visa::Status read(uint8_t*, size_t, size_t* got, uint32_t) override {
        *got = 0;
        return VI_ERROR_TMO;
    }
};

// Offers a fixed list of resources.
struct ListBackend : visa::Backend {
    std::vector<Found> items;
    const char* name() const override { return "list"; }
    std::vector<Found> find() override { return items; }
    bool handles(const std::string& resource) const override {
        // Compares canonical forms, so the lower-case entry "usb0::0xf4ed::0x7320::c::instr"
        // answers to "USB0::0xF4ED::0x7320::C::INSTR". An entry that does not parse is passed
        // over.
        for (const Found& f : items) {
            visa::ResourceName r;
            if (visa::parseResource(f.resource, &r) && r.canonical == resource) return true;
        }
        return false;
    }
    // Succeeds for any name, so a refused open in these tests was decided before this call.
    visa::Status open(const std::string&, uint32_t, std::unique_ptr<visa::Connection>* out) override {
        *out = std::make_unique<NullConnection>();
        return VI_SUCCESS;
    }
};

class Visa : public testing::Test {
protected:
    void SetUp() override {
        backend_ = std::make_shared<ListBackend>();
        // The last entry is in lower case and gives no maker number, yet the maker filter is
        // expected to find it: the number then has to come from the name.
        backend_->items = {{"USB0::0xF4ED::0x7310::A::INSTR", 0xF4ED},
                           {"USB0::0x1234::0x0001::B::INSTR", 0x1234},
                           {"TCPIP0::127.0.0.1::5025::SOCKET", 0},
                           {"usb0::0xf4ed::0x7320::c::instr", 0}};
        visa::clearBackends();
        visa::registerBackend(backend_);
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    void TearDown() override {
        // The sessions are closed while their backend is still registered; the defaults come back
        // afterwards for the tests that follow.
        viClose(rm_);
        visa::resetDefaultBackends();
    }
    std::shared_ptr<ListBackend> backend_;
    ViSession rm_ = 0;
};

}   // namespace

TEST(VisaResource, ParsesToCanonicalNames) {
    // Decimal and hexadecimal numbers lead to one canonical name: 62701 is 0xF4ED and 29472 is
    // 0x7320. A missing board number becomes 0, and a missing INSTR or INST0 is filled in.
    // Rejected are numbers beyond 16 bits such as 0x1F4ED, ports outside 1 to 65535, empty fields,
    // and brackets that are unpaired or hold no IPv6 address.
    struct Case {
        const char* text;
        const char* canonical;   // nullptr: not a resource name
        visa::ResourceName::Kind kind;
    } cases[] = {
        {"USB::0xF4ED::0x7320::ab12::INSTR", "USB0::0xF4ED::0x7320::AB12::INSTR", visa::ResourceName::Usb},
        {"usb1::62701::29472::X", "USB1::0xF4ED::0x7320::X::INSTR", visa::ResourceName::Usb},
        {"USB0::0xF4ED::0x7320::X::2::INSTR", "USB0::0xF4ED::0x7320::X::2::INSTR", visa::ResourceName::Usb},
        {"TCPIP::127.0.0.1::5025::SOCKET", "TCPIP0::127.0.0.1::5025::SOCKET", visa::ResourceName::TcpipSocket},
        {"tcpip2::localhost::5025::socket", "TCPIP2::LOCALHOST::5025::SOCKET", visa::ResourceName::TcpipSocket},
        {"TCPIP0::127.0.0.1::INSTR", "TCPIP0::127.0.0.1::INST0::INSTR", visa::ResourceName::TcpipInstr},
        {"GPIB0::5::INSTR", "GPIB0::5::INSTR", visa::ResourceName::Other},
        {"", nullptr, {}},
        {"USB0::0xF4ED", nullptr, {}},
        {"USB0::0x1F4ED::0x1::S::INSTR", nullptr, {}},
        {"USB0::::0x1::S::INSTR", nullptr, {}},
        {"USB0::-1::0x1::S::INSTR", nullptr, {}},
        {"TCPIP0::h::0::SOCKET", nullptr, {}},
        {"TCPIP0::h::70000::SOCKET", nullptr, {}},
        {"TCPIP0::h::12ab::SOCKET", nullptr, {}},
        {"5::INSTR", nullptr, {}},
        {"USB::62702::29236::SER:", nullptr, {}},   // the canonical name "…::SER:::INSTR" would read otherwise
        {"USB0::0xF4ED::0x7320:::S::INSTR", nullptr, {}},
        {"TCPIP0::host:::5025::SOCKET", nullptr, {}},
        // IPv6 addresses in brackets, as resource names write them
        {"TCPIP0::[::1]::5025::SOCKET", "TCPIP0::[::1]::5025::SOCKET", visa::ResourceName::TcpipSocket},
        {"TCPIP::[fe80::1%eth0]::inst0::INSTR", "TCPIP0::[FE80::1%ETH0]::INST0::INSTR", visa::ResourceName::TcpipInstr},
        {"TCPIP0::[2001:db8::7]::INSTR", "TCPIP0::[2001:DB8::7]::INST0::INSTR", visa::ResourceName::TcpipInstr},
        {"TCPIP0::[::1::5025::SOCKET", nullptr, {}},
        {"TCPIP0::[]::5025::SOCKET", nullptr, {}},
        {"TCPIP0::[host]::5025::SOCKET", nullptr, {}},
        {"TCPIP0::a]b::5025::SOCKET", nullptr, {}},
    };
    for (const Case& c : cases) {
        visa::ResourceName r;
        bool ok = visa::parseResource(c.text, &r);
        EXPECT_EQ(ok, c.canonical != nullptr) << c.text;
        // The second condition keeps a null expectation out of the string comparison when a bad
        // name is accepted by mistake; the check above has then already reported it.
        if (ok && c.canonical) {
            EXPECT_EQ(r.canonical, c.canonical);
            EXPECT_EQ(r.kind, c.kind) << c.text;
            visa::ResourceName again;   // a canonical name reads as itself
            EXPECT_TRUE(visa::parseResource(r.canonical, &again) && again.canonical == r.canonical) << c.text;
        }
    }
    visa::ResourceName r;
    ASSERT_TRUE(visa::parseResource("TCPIP0::127.0.0.1::5025::SOCKET", &r));
    EXPECT_EQ(r.host, "127.0.0.1");
    EXPECT_EQ(r.port, 5025);
    ASSERT_TRUE(visa::parseResource("TCPIP0::[::1]::5025::SOCKET", &r));
    EXPECT_EQ(r.host, "::1");   // as getaddrinfo takes it
}

TEST_F(Visa, FindsWithPatternAndMakerFilter) {
    // Expected names stand in the order in which the backend lists them, in canonical spelling.
    // Both patterns and attribute names are covered with the maker in hexadecimal and decimal,
    // with inequality, and with two conditions that must both hold.
    struct Case {
        const char* expr;
        std::vector<std::string> expected;
    } cases[] = {
        {"USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", {"USB0::0xF4ED::0x7310::A::INSTR", "USB0::0xF4ED::0x7320::C::INSTR"}},
        {"usb?*instr{VI_ATTR_MANF_ID==62701}", {"USB0::0xF4ED::0x7310::A::INSTR", "USB0::0xF4ED::0x7320::C::INSTR"}},
        {"USB?*{VI_ATTR_MANF_ID != 0xF4ED}", {"USB0::0x1234::0x0001::B::INSTR"}},
        {"?*{VI_ATTR_MANF_ID == 0xF4ED && VI_ATTR_MODEL_CODE == 0x7320}", {"USB0::0xF4ED::0x7320::C::INSTR"}},
        {"TCPIP?*SOCKET", {"TCPIP0::127.0.0.1::5025::SOCKET"}},
        {"?*",
         {"USB0::0xF4ED::0x7310::A::INSTR", "USB0::0x1234::0x0001::B::INSTR", "TCPIP0::127.0.0.1::5025::SOCKET",
          "USB0::0xF4ED::0x7320::C::INSTR"}},
        {"USB[0-9]::0x1234?*", {"USB0::0x1234::0x0001::B::INSTR"}},
    };
    for (const Case& c : cases) {
        ViFindList list = 0;
        ViUInt32 count = 0;
        ViChar desc[VI_FIND_BUFLEN] = "";
        ASSERT_EQ(viFindRsrc(rm_, c.expr, &list, &count, desc), VI_SUCCESS) << c.expr;
        // The search itself delivers the first match and viFindNext the others. For the maker
        // 0xF4ED the count is 2: one name from the search, one from the loop.
        std::vector<std::string> got{desc};
        while (viFindNext(list, desc) == VI_SUCCESS) got.push_back(desc);
        EXPECT_EQ(got, c.expected) << c.expr;
        EXPECT_EQ(count, c.expected.size());
        // A find list is an object with a handle of its own, closed like a session.
        EXPECT_EQ(viClose(list), VI_SUCCESS);
    }
    ViChar desc[VI_FIND_BUFLEN] = "unchanged";
    ViFindList list = 0;
    // A valid expression without a match has a different status from a malformed one. The three
    // after it are malformed: an unknown attribute, an unclosed bracket and an unclosed brace.
    EXPECT_EQ(viFindRsrc(rm_, "GPIB?*INSTR", &list, VI_NULL, desc), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viFindRsrc(rm_, "USB?*INSTR{VI_ATTR_FOO == 1}", &list, VI_NULL, desc), VI_ERROR_INV_EXPR);
    EXPECT_EQ(viFindRsrc(rm_, "USB[0-9", &list, VI_NULL, desc), VI_ERROR_INV_EXPR);
    EXPECT_EQ(viFindRsrc(rm_, "USB?*{VI_ATTR_MANF_ID == 0xF4ED", &list, VI_NULL, desc), VI_ERROR_INV_EXPR);
    EXPECT_EQ(viFindRsrc(12345, "?*", &list, VI_NULL, desc), VI_ERROR_INV_OBJECT);
}

TEST_F(Visa, SessionsLocksAttributesAndStatus) {
    ViSession a = 0, b = 0;
    // Three separate refusals: a well-formed name that no backend offers, text that is no resource
    // name, and an access mode that does not exist.
    EXPECT_EQ(viOpen(rm_, "USB0::0xF4ED::0x9999::Z::INSTR", VI_NO_LOCK, 0, &a), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viOpen(rm_, "not a resource", VI_NO_LOCK, 0, &a), VI_ERROR_INV_RSRC_NAME);
    EXPECT_EQ(viOpen(rm_, "USB0::0xF4ED::0x7310::A::INSTR", 77, 0, &a), VI_ERROR_INV_ACC_MODE);

    // The short spelling is completed to the canonical name, and the lock belongs to that
    // resource. The second open spells it in full and asks for no lock, but is still refused.
    ASSERT_EQ(viOpen(rm_, "usb::0xf4ed::0x7310::a", VI_EXCLUSIVE_LOCK, 0, &a), VI_SUCCESS);
    EXPECT_EQ(viOpen(rm_, "USB0::0xF4ED::0x7310::A::INSTR", VI_NO_LOCK, 0, &b), VI_ERROR_RSRC_LOCKED);

    EXPECT_EQ(viSetAttribute(a, VI_ATTR_TMO_VALUE, 1000), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_TERMCHAR, 10), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS), VI_SUCCESS);
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_SUPPRESS_END_EN, VI_FALSE), VI_SUCCESS);
    // A termination character is one byte, so 300 is refused and the 10 set before stays, as the
    // later query shows.
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_TERMCHAR, 300), VI_ERROR_NSUP_ATTR_STATE);
    // A known attribute that cannot be set and an unknown one are told apart by their statuses.
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_MANF_ID, 1), VI_ERROR_ATTR_READONLY);
    EXPECT_EQ(viSetAttribute(a, 0x3FFF7777, 1), VI_ERROR_NSUP_ATTR);
    EXPECT_EQ(viSetBuf(a, VI_READ_BUF | VI_WRITE_BUF, 5000), VI_SUCCESS);
    EXPECT_EQ(viFlush(a, VI_WRITE_BUF), VI_SUCCESS);
    EXPECT_EQ(viFlush(a, VI_READ_BUF), VI_SUCCESS);
    EXPECT_EQ(viFlush(a, 0), VI_ERROR_INV_MASK);

    // Each variable has the width of its attribute: 32 bits for the timeout, 16 for the maker, 8
    // for the character. viGetAttribute writes through an untyped pointer, so a narrower variable
    // would let it overwrite neighbouring memory.
    ViUInt32 timeout = 0;
    ViUInt16 manf = 0;
    ViUInt8 term = 0;
    ViChar name[VI_FIND_BUFLEN] = "";
    EXPECT_EQ(viGetAttribute(a, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
    EXPECT_EQ(timeout, 1000u);
    EXPECT_EQ(viGetAttribute(a, VI_ATTR_TERMCHAR, &term), VI_SUCCESS);
    EXPECT_EQ(term, 10);
    EXPECT_EQ(viGetAttribute(a, VI_ATTR_MANF_ID, &manf), VI_SUCCESS);
    EXPECT_EQ(manf, 0xF4ED);
    EXPECT_EQ(viGetAttribute(a, VI_ATTR_RSRC_NAME, name), VI_SUCCESS);
    EXPECT_STREQ(name, "USB0::0xF4ED::0x7310::A::INSTR");

    uint8_t buf[10];
    // Starts at 99 so that the 0 checked below must have been written by the call.
    ViUInt32 got = 99;
    EXPECT_EQ(viRead(a, buf, sizeof buf, &got), VI_ERROR_TMO);
    EXPECT_EQ(got, 0u);

    EXPECT_EQ(viClose(a), VI_SUCCESS);
    // Succeeds only because closing the first session released its exclusive lock.
    EXPECT_EQ(viOpen(rm_, "USB0::0xF4ED::0x7310::A::INSTR", VI_EXCLUSIVE_LOCK, 0, &b), VI_SUCCESS);
    // A closed session answers every call with the standard status.
    EXPECT_EQ(viClose(a), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viWrite(a, buf, 1, &got), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viRead(a, buf, 1, &got), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viSetAttribute(a, VI_ATTR_TMO_VALUE, 1), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viFlush(a, VI_READ_BUF), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viWrite(0, buf, 1, &got), VI_ERROR_INV_OBJECT);
    // Closing the resource manager closes what it opened.
    EXPECT_EQ(viClose(rm_), VI_SUCCESS);
    // This session was never closed by itself; it went with its resource manager.
    EXPECT_EQ(viWrite(b, buf, 1, &got), VI_ERROR_INV_OBJECT);
    // Opened again so that TearDown has a valid handle to close.
    EXPECT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
}

// ---------------------------------------------------------------- socket backend

namespace {

class SocketVisa : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Port 0 lets the system choose a free one. Listening comes before the thread starts and
        // before port() is asked, so the client can connect without waiting for run().
        ASSERT_TRUE(server_.listen("127.0.0.1", 0, &error)) << error;
        thread_ = std::thread([this] { server_.run(); });
        visa::resetDefaultBackends();
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
        std::string name = "TCPIP0::127.0.0.1::" + std::to_string(server_.port()) + "::SOCKET";
        ASSERT_EQ(viOpen(rm_, name.c_str(), VI_EXCLUSIVE_LOCK, 0, &vi_), VI_SUCCESS);
        viSetAttribute(vi_, VI_ATTR_TMO_VALUE, 2000);
        lineReads();
    }
    // A socket has no END: text reads end at the line feed once asked to.
    void lineReads() {
        // The character alone changes nothing; the second attribute switches it on.
        viSetAttribute(vi_, VI_ATTR_TERMCHAR, '\n');
        viSetAttribute(vi_, VI_ATTR_TERMCHAR_EN, VI_TRUE);
    }
    void TearDown() override {
        // stop() must precede join(), which waits for run() to return. Without the join,
        // destroying a running thread object would end the whole program.
        viClose(rm_);
        server_.stop();
        thread_.join();
    }
    ViStatus write(const std::string& s) {
        ViUInt32 n;
        return viWrite(vi_, reinterpret_cast<ViConstBuf>(s.data()), static_cast<ViUInt32>(s.size()), &n);
    }
    ViStatus read(std::string* out, size_t count) {
        // The buffer is made as large as the count and then cut to what arrived, so bytes
        // delivered together with a timeout are seen by the caller as well.
        out->assign(count, '\0');
        ViUInt32 n = 0;
        ViStatus st = viRead(vi_, reinterpret_cast<ViPBuf>(out->data()), static_cast<ViUInt32>(count), &n);
        out->resize(n);
        return st;
    }
    sim::Server server_{sim::Model::RQ7320};
    std::thread thread_;
    ViSession rm_ = 0, vi_ = 0;
};

}   // namespace

TEST_F(SocketVisa, ReadsEndAtTheTerminationCharacterCountOrTimeout) {
    std::string r;
    ASSERT_EQ(write("*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(read(&r, 100), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r, "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n");

    ASSERT_EQ(write("STL?\r"), VI_SUCCESS);
    // The count of 10 is reached in the middle of the reply, and the rest waits for the next read.
    EXPECT_EQ(read(&r, 10), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(r, "STL M2, St");
    EXPECT_EQ(read(&r, 1000), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r.substr(r.size() - 11), "M59, EMPTY\n");

    // Another termination character; bytes after it stay for the next read.
    ASSERT_EQ(write("*IDN?\n"), VI_SUCCESS);
    viSetAttribute(vi_, VI_ATTR_TERMCHAR, ',');
    EXPECT_EQ(read(&r, 100), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r, "RQ Instruments,");
    // Without one, a read ends at the count: the reply's bytes, the line feed included.
    viSetAttribute(vi_, VI_ATTR_TERMCHAR_EN, VI_FALSE);
    // The reply has 49 bytes, of which 15 went up to the first comma. Asking for exactly the
    // remaining 34 ends at the count; one more would wait for the timeout.
    EXPECT_EQ(read(&r, 34), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(r, "RQ7320,RQ7320S000142,2.01.01.19R4\n");
    ASSERT_EQ(write("*IDN?\n"), VI_SUCCESS);
    // The 49 bytes never fill a count of 100 and no character ends the read, so the short timeout
    // keeps this wait brief.
    viSetAttribute(vi_, VI_ATTR_TMO_VALUE, 100);
    EXPECT_EQ(read(&r, 100), VI_ERROR_TMO);   // or at the timeout, with what came
    EXPECT_EQ(r, "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n");
    lineReads();

    // Nothing asked: the timeout, with the standard status.
    viSetAttribute(vi_, VI_ATTR_TMO_VALUE, 50);
    EXPECT_EQ(read(&r, 100), VI_ERROR_TMO);
    EXPECT_TRUE(r.empty());
}

TEST_F(SocketVisa, BinaryBlocksAreNeverCutShort) {
    // Every byte value occurs in the data, line feeds included.
    std::vector<uint16_t> words(sim::kPoints);
    // The second word is already 0x0A0B, sent as 0B 0A, so a line feed stands in the fourth data
    // byte. A read ending at line feeds would stop there.
    for (int i = 0; i < sim::kPoints; ++i) words[i] = static_cast<uint16_t>((i * 0x0A0B) & 0x3FFF);
    std::string block =
        "WVDT M53,WVNM,Net,TYPE,5,LENGTH,32KB,FREQ,10.000000,AMPL,1.000000,OFST,0.000000,PHASE,0.0,WAVEDATA,";
    std::string data;
    // The low byte goes first whatever the byte order of the machine.
    for (uint16_t w : words) data += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
    ASSERT_EQ(write(block + data + "\n"), VI_SUCCESS);   // the block's own end
    ASSERT_EQ(write("WVDT M53?\r"), VI_SUCCESS);
    std::string r;
    // Read by count, the line feeds in the data are data; the message's own one follows it.
    viSetAttribute(vi_, VI_ATTR_TERMCHAR_EN, VI_FALSE);
    // The first 200 bytes hold the header and the start of the data.
    EXPECT_EQ(read(&r, 200), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(r.substr(0, 18), "WVDT M53,WVNM,Net,");
    size_t mark = r.find("WAVEDATA,");
    ASSERT_NE(mark, std::string::npos);
    std::string rest;
    // The header ends 9 characters after the mark, the length of "WAVEDATA,". Header plus data,
    // less the 200 bytes already read, leaves exactly the final line feed unread.
    EXPECT_EQ(read(&rest, mark + 9 + data.size() - 200), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(r.substr(mark + 9) + rest, data);
    lineReads();
    // One byte of the ten asked for arrives, and it is the termination character.
    EXPECT_EQ(read(&r, 10), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r, "\n");

    // The bytes as given: a message without its line end is continued by the next one.
    ASSERT_EQ(write("C1:OUTP ON"), VI_SUCCESS);
    ASSERT_EQ(write(";C1:OUTP?\r"), VI_SUCCESS);
    EXPECT_EQ(read(&r, 200), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r, "C1:OUTP ON,LOAD,HZ,PLRT,NOR\n");
}

TEST_F(SocketVisa, FlushDropsTheInputWaiting) {
    std::string r;
    ASSERT_EQ(write("*IDN?\n"), VI_SUCCESS);
    ASSERT_EQ(write("*OPC?\n"), VI_SUCCESS);
    EXPECT_EQ(read(&r, 5), VI_SUCCESS_MAX_CNT);   // both replies are in once the second's end is
    // A flush can drop only what has arrived, so the pause gives the second reply time to come in.
    // Arriving later, it would be taken for the answer to the next question.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(viFlush(vi_, VI_READ_BUF_DISCARD), VI_SUCCESS);
    ASSERT_EQ(write("C2:OUTP?\n"), VI_SUCCESS);
    EXPECT_EQ(read(&r, 100), VI_SUCCESS_TERM_CHAR);
    // The start of the text shows that this is the new answer and not the rest of an old one.
    EXPECT_EQ(r.substr(0, 8), "C2:OUTP ");
    EXPECT_EQ(viFlush(vi_, VI_IO_IN_BUF_DISCARD | VI_WRITE_BUF), VI_SUCCESS);
    // A bit that names no buffer operation makes the mask invalid, as an empty mask does.
    EXPECT_EQ(viFlush(vi_, 0x100), VI_ERROR_INV_MASK);
}

TEST_F(SocketVisa, ClientsOneAfterAnotherAndHalfUploadsForgotten) {
    std::string name = "TCPIP0::127.0.0.1::" + std::to_string(server_.port()) + "::SOCKET";
    // A client leaves in the middle of an upload ...
    ASSERT_EQ(write("WVDT M50,WVNM,Half,TYPE,5,LENGTH,32KB,FREQ,1,AMPL,1,OFST,0,PHASE,0.0,WAVEDATA," +
                    std::string(1000, '\x01')),
              VI_SUCCESS);
    // Gives the server time to take in the partial upload before the connection closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * sim::Server::kPauseMs));
    ASSERT_EQ(viClose(vi_), VI_SUCCESS);
    // ... the next one is served from a clean start.
    ASSERT_EQ(viOpen(rm_, name.c_str(), VI_EXCLUSIVE_LOCK, 0, &vi_), VI_SUCCESS);
    // Attributes belong to the session, so the new one needs its timeout and line reads set again.
    viSetAttribute(vi_, VI_ATTR_TMO_VALUE, 2000);
    lineReads();
    std::string r;
    ASSERT_EQ(write("*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(read(&r, 100), VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(r, "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n");
    // The upload was for M50; its name must not have reached that store.
    EXPECT_NE(server_.instrument().store(50).name, "Half");
}

// The raw socket sends each message's bytes as given: the message's end is its writer's, a line
// feed added by the driver after a command or a block, never one added here.
TEST(SocketWrite, SendsTheBytesAsGiven) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The address was zeroed, so its port is 0 and the system picks one. getsockname() can report
    // it only after the bind.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    visa::resetDefaultBackends();
    ViSession rm = 0, vi = 0;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    const std::string name = "TCPIP0::127.0.0.1::" + std::to_string(ntohs(a.sin_port)) + "::SOCKET";
    // The connection completes in the listener's queue, before accept() is called, so one thread
    // can play both sides.
    ASSERT_EQ(viOpen(rm, name.c_str(), VI_NO_LOCK, 0, &vi), VI_SUCCESS);
    int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // No line end, a zero byte with a line feed, a carriage return, and a message larger than the
    // receive buffer below. The explicit length of 2 is needed because a plain literal would end
    // at its zero byte.
    const std::string messages[] = {"C1:OUTP ON", std::string("\x00\x0A", 2), "*IDN?\r", std::string(70000, '\x0D')};
    std::string expected;
    for (const std::string& m : messages) {
        ViUInt32 n = 0;
        // The peer reads nothing until all writes are done, so the 70018 bytes in total have to
        // fit in the sockets' buffers.
        EXPECT_EQ(viWrite(vi, reinterpret_cast<ViConstBuf>(m.data()), ViUInt32(m.size()), &n), VI_SUCCESS);
        EXPECT_EQ(n, m.size());
        expected += m;
    }
    // Closing first lets the loop below meet the end of the stream; with the connection open it
    // would stop only after two idle seconds.
    viClose(rm);
    std::string got;
    char buf[65536];
    for (pollfd p{peer, POLLIN, 0}; ::poll(&p, 1, 2000) > 0;) {
        ssize_t n = ::recv(peer, buf, sizeof buf, 0);
        // Zero means that the sender has closed and everything before it was read; a negative
        // result is an error.
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    ::close(peer);
    ::close(listener);
    // Compared as a plain condition, so a failure prints the two sizes and not 70000 bytes.
    EXPECT_TRUE(got == expected) << got.size() << " bytes, " << expected.size() << " expected";
}
