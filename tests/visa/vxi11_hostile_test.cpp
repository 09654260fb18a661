// The VXI-11 client against a scripted hostile server on loopback: a port mapper and a core
// channel that answer with endless empty fragments, records too large, replies trickled byte by
// byte or replies to other calls. Every call ends by its deadline with a status, the connection
// out of step is given up; a reply cut in many fragments is read whole.
#include "platform/visa/backend.h"
#include "platform/visa/visa.h"
#include "platform/visa/vxi11/net.h"
#include "platform/visa/vxi11/rpc.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace visa::vxi11;
using Clock = std::chrono::steady_clock;

enum class Abuse {
    None,
    PortmapFlood,     // GETPORT answered by empty fragments without end
    LinkFlood,        // create_link answered so
    ReadFlood,        // device_read answered so
    ReadHuge,         // device_read answered by a fragment of 2 GB announced
    ReadTrickle,      // device_read's reply sent a byte every 20 ms
    ReadOtherXid,     // device_read answered by endless replies to another call
    ReadFragmented,   // device_read's reply in fragments of 1 byte, empty ones between
};

// A port mapper and a core channel in one thread, one connection at a time (the client makes one
// at a time); ended by its destructor.
class HostileServer {
public:
    explicit HostileServer(Abuse abuse) : abuse_(abuse) {
        portmapFd_ = listener(&portmapPort_);
        coreFd_ = listener(&corePort_);
        thread_ = std::thread([this] { run(); });
    }
    ~HostileServer() {
        stop_ = true;
        thread_.join();
        ::close(portmapFd_);
        ::close(coreFd_);
    }
    uint16_t portmapPort() const { return portmapPort_; }
    static constexpr char kReply[] = "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n";

private:
    static int listener(uint16_t* port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        *port = ntohs(a.sin_port);
        return fd;
    }
    void run() {
        while (!stop_) {
            pollfd p[2] = {{portmapFd_, POLLIN, 0}, {coreFd_, POLLIN, 0}};
            if (::poll(p, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & POLLIN)) continue;
                int fd = ::accept4(p[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                serve(fd, i == 0);
                ::close(fd);
            }
        }
    }
    // Waits for `fd` to be ready for `events`, 20 ms at a time, until stopped.
    bool ready(int fd, short events) {
        while (!stop_) {
            pollfd p{fd, events, 0};
            if (::poll(&p, 1, 20) > 0) return !(p.revents & (POLLERR | POLLNVAL));
        }
        return false;
    }
    bool sendAll(int fd, const uint8_t* data, size_t size) {
        while (size > 0) {
            if (!ready(fd, POLLOUT)) return false;
            ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    bool sendAll(int fd, const std::vector<uint8_t>& v) { return sendAll(fd, v.data(), v.size()); }
    // Empty fragments, never the last, until the client leaves or the server stops.
    void flood(int fd) {
        static const std::vector<uint8_t> empty(64 * 1024, 0);
        while (sendAll(fd, empty)) {}
    }
    // One call: its xid and procedure; false when the client left.
    bool receiveCall(int fd, RecordReader& reader, uint32_t* xid, uint32_t* procedure) {
        uint8_t b[4096];
        for (;;) {
            if (!ready(fd, POLLIN)) return false;
            ssize_t n = ::recv(fd, b, sizeof b, 0);
            if (n <= 0) return false;
            size_t used = 0;
            // The client sends one call and waits: a record ends its input.
            if (reader.take(b, size_t(n), &used) != RecordReader::kWhole) continue;
            Xdr x(reader.record().data(), reader.record().size());
            CallHeader h;
            if (!decodeCall(x, &h)) return false;
            *xid = h.xid;
            *procedure = h.procedure;
            return true;
        }
    }
    template <class Result>
    static std::vector<uint8_t> reply(uint32_t xid, Result result, size_t room = 64) {
        std::vector<uint8_t> out;
        Xdr x(&out, kHeaderRoom + room);
        encodeReply(x, xid, kSuccess);
        code(x, result);
        x.finishRecord();
        return out;
    }
    void serve(int fd, bool portmap) {
        RecordReader reader(1 << 20);
        uint32_t xid = 0, procedure = 0;
        while (receiveCall(fd, reader, &xid, &procedure)) {
            if (portmap) {
                if (abuse_ == Abuse::PortmapFlood) return flood(fd);
                if (!sendAll(fd, reply(xid, uint32_t(corePort_)))) return;
                continue;
            }
            if (procedure == kCreateLink) {
                if (abuse_ == Abuse::LinkFlood) return flood(fd);
                CreateLinkResp r;
                r.lid = 1;
                r.maxRecvSize = 4096;
                if (!sendAll(fd, reply(xid, r))) return;
            } else if (procedure == kDeviceWrite) {
                DeviceWriteResp r;
                r.size = 6;   // "*IDN?\n"
                if (!sendAll(fd, reply(xid, r))) return;
            } else if (procedure == kDeviceRead) {
                if (!abuseRead(fd, xid)) return;
            } else if (!sendAll(fd, reply(xid, int32_t(kNoError)))) {
                return;
            }
        }
    }
    // The reply to device_read as abused; false when the connection is done with.
    bool abuseRead(int fd, uint32_t xid) {
        DeviceReadResp r;
        r.reason = kReasonEnd;
        r.data = {reinterpret_cast<const uint8_t*>(kReply), uint32_t(sizeof kReply - 1)};
        std::vector<uint8_t> whole = reply(xid, r, 128);
        switch (abuse_) {
        case Abuse::ReadFlood: flood(fd); return false;
        case Abuse::ReadHuge: {
            static const uint8_t mark[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
            sendAll(fd, mark, sizeof mark);
            ready(fd, POLLIN);   // until the client leaves
            return false;
        }
        case Abuse::ReadTrickle:
            for (uint8_t b : whole) {
                if (!sendAll(fd, &b, 1)) return false;
                std::this_thread::sleep_for(20ms);
            }
            return false;
        case Abuse::ReadOtherXid: {
            std::vector<uint8_t> other = reply(xid + 1000, r, 128), many;
            for (int i = 0; i < 1000; ++i) many.insert(many.end(), other.begin(), other.end());
            while (sendAll(fd, many)) {}
            return false;
        }
        case Abuse::ReadFragmented: {
            std::vector<uint8_t> out;
            for (size_t i = 4; i < whole.size(); ++i) {
                const uint8_t empty[] = {0, 0, 0, 0};
                const uint8_t one[] = {uint8_t(i + 1 == whole.size() ? 0x80 : 0), 0, 0, 1, whole[i]};
                out.insert(out.end(), empty, empty + 4);
                out.insert(out.end(), one, one + 5);
            }
            return sendAll(fd, out);
        }
        default: return sendAll(fd, whole);
        }
    }

    Abuse abuse_;
    int portmapFd_ = -1, coreFd_ = -1;
    uint16_t portmapPort_ = 0, corePort_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class Vxi11Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        visa::clearBackends();
        visa::registerBackend(visa::makeVxi11Backend());
        ASSERT_EQ(viOpenDefaultRM(&rm_), VI_SUCCESS);
    }
    void TearDown() override {
        viClose(rm_);
        ::unsetenv(kPortmapEnvironment);
        visa::resetDefaultBackends();
    }
    struct Outcome {
        ViStatus open = VI_SUCCESS, read = VI_SUCCESS, after = VI_SUCCESS;
        std::string reply;
        Clock::duration took{};
    };
    // Opens the link (300 ms), asks *IDN? and reads the reply (300 ms), then writes again.
    Outcome exchange(Abuse abuse) {
        HostileServer server(abuse);
        ::setenv(kPortmapEnvironment, std::to_string(server.portmapPort()).c_str(), 1);
        Outcome o;
        const auto start = Clock::now();
        ViSession vi = 0;
        o.open = viOpen(rm_, "TCPIP0::127.0.0.1::INSTR", VI_NO_LOCK, 300, &vi);
        if (o.open == VI_SUCCESS) {
            viSetAttribute(vi, VI_ATTR_TMO_VALUE, 300);
            ViUInt32 n = 0;
            viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n);
            char b[256];
            o.read = viRead(vi, reinterpret_cast<ViPBuf>(b), sizeof b, &n);
            o.reply.assign(b, n);
            o.after = viWrite(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n);
            viClose(vi);
        }
        o.took = Clock::now() - start;
        return o;
    }
    ViSession rm_ = 0;
};

TEST_F(Vxi11Hostile, EveryCallEndsByItsDeadlineAndAConnectionOutOfStepIsGivenUp) {
    using Set = std::vector<ViStatus>;
    // A flood ends by the deadline or by the record's bound, whichever comes first.
    const Set byTimeOrSize = {VI_ERROR_TMO, VI_ERROR_IO}, linkByTimeOrSize = {VI_ERROR_TMO, VI_ERROR_RSRC_NFOUND};
    struct Case {
        Abuse abuse;
        const char* what;
        Set open, read;
        ViStatus after;   // VI_SUCCESS: fails, however (the time ran out in a record or between two)
    } cases[] = {
        {Abuse::PortmapFlood, "port mapper floods", {VI_ERROR_RSRC_NFOUND}, {}, VI_SUCCESS},
        {Abuse::LinkFlood, "create_link floods", linkByTimeOrSize, {}, VI_SUCCESS},
        {Abuse::ReadFlood, "device_read floods", {VI_SUCCESS}, byTimeOrSize, VI_ERROR_CONN_LOST},
        {Abuse::ReadHuge, "device_read of 2 GB", {VI_SUCCESS}, {VI_ERROR_IO}, VI_ERROR_CONN_LOST},
        {Abuse::ReadTrickle, "device_read trickled", {VI_SUCCESS}, {VI_ERROR_TMO}, VI_ERROR_CONN_LOST},
        {Abuse::ReadOtherXid, "replies to other calls", {VI_SUCCESS}, {VI_ERROR_TMO}, VI_SUCCESS},
    };
    auto in = [](ViStatus st, const Set& set) { return std::find(set.begin(), set.end(), st) != set.end(); };
    for (const Case& c : cases) {
        Outcome o = exchange(c.abuse);
        EXPECT_TRUE(in(o.open, c.open)) << c.what << ": open 0x" << std::hex << o.open;
        if (o.open == VI_SUCCESS) {
            EXPECT_TRUE(in(o.read, c.read)) << c.what << ": read 0x" << std::hex << o.read;
            if (c.after != VI_SUCCESS)
                EXPECT_EQ(o.after, c.after) << c.what;
            else
                EXPECT_LT(o.after, VI_SUCCESS) << c.what;
        }
        // 300 ms for the open and each call, a second's grace for each reply: far less than this.
        EXPECT_LT(o.took, 10s) << c.what;
    }
}

TEST_F(Vxi11Hostile, ReplyInOneByteFragmentsWithEmptyOnesBetweenIsReadWhole) {
    Outcome o = exchange(Abuse::ReadFragmented);
    ASSERT_EQ(o.open, VI_SUCCESS);
    EXPECT_EQ(o.read, VI_SUCCESS);
    EXPECT_EQ(o.reply, HostileServer::kReply);
}

TEST(RecordReader, FragmentsHeadersCountedAndEachByteTakenOnce) {
    // Two records: "ab" + "" + "c" (three fragments), then "xyz"; fed in every piece size.
    const std::vector<uint8_t> stream = {0, 0, 0, 2,   'a',  'b', 0, 0, 0,   0,   0x80,
                                         0, 0, 1, 'c', 0x80, 0,   0, 3, 'x', 'y', 'z'};
    for (size_t piece = 1; piece <= stream.size(); ++piece) {
        RecordReader reader(64);
        std::vector<std::string> records;
        for (size_t at = 0; at < stream.size();) {
            size_t used = 0, n = std::min(piece, stream.size() - at);
            if (reader.take(stream.data() + at, n, &used) == RecordReader::kWhole)
                records.emplace_back(reader.record().begin(), reader.record().end());
            ASSERT_GT(used, 0u);
            at += used;
        }
        EXPECT_EQ(records, (std::vector<std::string>{"abc", "xyz"})) << "pieces of " << piece;
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        size_t max;
        RecordReader::Result result;
    } cases[] = {
        {"data beyond the bound", {0x80, 0, 0, 9}, 12, RecordReader::kTooLarge},
        {"data up to the bound", {0x80, 0, 0, 8}, 12, RecordReader::kMore},
        {"empty fragments beyond the bound", std::vector<uint8_t>(20, 0), 16, RecordReader::kTooLarge},
        {"2 GB announced", {0xFF, 0xFF, 0xFF, 0xFF}, 1 << 20, RecordReader::kTooLarge},
    };
    for (const Case& c : cases) {
        RecordReader reader(c.max);
        size_t used = 0;
        EXPECT_EQ(reader.take(c.stream.data(), c.stream.size(), &used), c.result) << c.what;
    }
}

}   // namespace
