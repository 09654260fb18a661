// The simulator's VXI-11 side as other clients see it: the port mapper on TCP and UDP (GETPORT,
// DUMP), denied replies to malformed calls, and the exclusive lock between links.
#include "platform/visa/tcp.h"
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace visa;
using namespace visa::vxi11;
using Ms = std::chrono::milliseconds;

// Raw RPC over one TCP connection: calls are sent as records, replies read back as words.
class Raw {
public:
    explicit Raw(uint16_t port) : fd_(connectTcp("127.0.0.1", port, 2000)) {}
    ~Raw() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // A call record: header words as given (so that they may be wrong), then the arguments.
    bool send(const std::vector<uint32_t>& words) {
        std::vector<uint8_t> b(4 + 4 * words.size());
        uint32_t mark = htonl(0x80000000u | uint32_t(4 * words.size()));
        std::memcpy(b.data(), &mark, 4);
        for (size_t i = 0; i < words.size(); ++i) {
            uint32_t w = htonl(words[i]);
            std::memcpy(b.data() + 4 + 4 * i, &w, 4);
        }
        return ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL) == ssize_t(b.size());
    }
    // The next reply record as words; empty when none came within `ms`.
    std::vector<uint32_t> reply(int ms = 3000) {
        auto deadline = deadlineAfter(uint32_t(ms));
        for (;;) {
            size_t used = 0;
            const RecordReader::Result got =
                in_.empty() ? RecordReader::kMore : reader_.take(in_.data(), in_.size(), &used);
            in_.erase(in_.begin(), in_.begin() + std::ptrdiff_t(used));
            if (got == RecordReader::kTooLarge) return {};
            if (got == RecordReader::kWhole) {
                const std::vector<uint8_t>& record = reader_.record();
                std::vector<uint32_t> w(record.size() / 4);
                for (size_t i = 0; i < w.size(); ++i) {
                    std::memcpy(&w[i], record.data() + 4 * i, 4);
                    w[i] = ntohl(w[i]);
                }
                return w;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, msLeft(deadline)) <= 0) return {};
            uint8_t buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return {};
            in_.insert(in_.end(), buf, buf + n);
        }
    }

private:
    int fd_;
    std::vector<uint8_t> in_;
    RecordReader reader_{1 << 20};
};

// A call's header words, AUTH_NONE both ways.
std::vector<uint32_t> header(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure) {
    return {xid, 0, 2, program, version, procedure, 0, 0, 0, 0};
}

std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Words of an accepted reply after its header (xid, REPLY, ACCEPTED, verifier, SUCCESS).
std::vector<uint32_t> results(const std::vector<uint32_t>& r) {
    if (r.size() < 6 || r[1] != 1 || r[2] != 0 || r[5] != 0) return {0xDEAD};
    return {r.begin() + 6, r.end()};
}

class Vxi11Family : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<sim::Server>(sim::Model::RQ7320);
        std::string error;
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, &error)) << error;
        ASSERT_TRUE(server_->listenVxi11("127.0.0.1", &error)) << error;
        ASSERT_TRUE(server_->listenPortmap("127.0.0.1", 0, &error)) << error;
        thread_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        server_->stop();
        thread_.join();
    }
    // create_link to inst0 (lock asked or not): {error, link id}.
    std::vector<uint32_t> createLink(Raw& r, bool lock = false, uint32_t lockTimeout = 0) {
        // clientId, lockDevice, lock_timeout, "inst0" (5 bytes, padded to 8)
        r.send(header(10, kCoreProgram, 1, kCreateLink) +
               std::vector<uint32_t>{7, lock, lockTimeout, 5, 0x696E7374, 0x30000000});
        std::vector<uint32_t> w = results(r.reply());
        return w.size() >= 2 ? std::vector<uint32_t>{w[0], w[1]} : std::vector<uint32_t>{0xDEAD, 0};
    }
    std::unique_ptr<sim::Server> server_;
    std::thread thread_;
};

TEST_F(Vxi11Family, PortMapperAnswersOnTcpAndUdpWithGetportAndDump) {
    const uint32_t core = server_->vxi11Port(), pm = server_->portmapPort();
    Raw tcp(pm);
    ASSERT_TRUE(tcp.ok());
    tcp.send(header(1, kPortmapProgram, 2, kPortmapGetPort) + std::vector<uint32_t>{kCoreProgram, 1, 6, 0});
    EXPECT_EQ(results(tcp.reply()), std::vector<uint32_t>{core});
    tcp.send(header(2, kPortmapProgram, 2, kPortmapGetPort) + std::vector<uint32_t>{kCoreProgram, 1, 17, 0});
    EXPECT_EQ(results(tcp.reply()), std::vector<uint32_t>{0});   // no core channel on UDP
    // DUMP: each mapping after TRUE, then FALSE.
    tcp.send(header(3, kPortmapProgram, 2, 4));
    EXPECT_EQ(results(tcp.reply()),
              (std::vector<uint32_t>{1, 100000, 2, 6, pm, 1, 100000, 2, 17, pm, 1, kCoreProgram, 1, 6, core, 0}));
    // SET is refused (FALSE): the mappings are the server's own.
    tcp.send(header(4, kPortmapProgram, 2, 1) + std::vector<uint32_t>{kCoreProgram, 1, 6, 4242});
    EXPECT_EQ(results(tcp.reply()), std::vector<uint32_t>{0});

    // The same GETPORT as one datagram.
    int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(udp, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(pm));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<uint32_t> call =
        header(77, kPortmapProgram, 2, kPortmapGetPort) + std::vector<uint32_t>{kCoreProgram, 1, 6, 0};
    for (uint32_t& w : call) w = htonl(w);
    ASSERT_EQ(::sendto(udp, call.data(), 4 * call.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              ssize_t(4 * call.size()));
    pollfd p{udp, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    uint32_t got[16] = {};
    ssize_t n = ::recv(udp, got, sizeof got, 0);
    ::close(udp);
    ASSERT_EQ(n, 7 * 4);
    for (uint32_t& w : got) w = ntohl(w);
    EXPECT_EQ(got[0], 77u);
    EXPECT_EQ(std::vector<uint32_t>(got, got + 7), (std::vector<uint32_t>{77, 1, 0, 0, 0, 0, core}));
}

TEST_F(Vxi11Family, MalformedCallsGetTheDeniedReply) {
    struct Case {
        const char* what;
        std::vector<uint32_t> call;
        std::vector<uint32_t> reply;   // after xid, REPLY, MSG_DENIED
    };
    const Case cases[] = {
        {"RPC version 3", {5, 0, 3, kPortmapProgram, 2, 0, 0, 0, 0, 0}, {0, 2, 2}},
        {"AUTH_SYS that is not", {5, 0, 2, kPortmapProgram, 2, 0, 1, 4, 0x12345678, 0, 0}, {1, 1}},
        {"an AUTH_NONE body", {5, 0, 2, kCoreProgram, 1, 0, 0, 4, 1, 0, 0}, {1, 1}},
        {"RPCSEC_GSS", {5, 0, 2, kCoreProgram, 1, 0, 6, 0, 0, 0}, {1, 2}},
        {"a verifier of another flavour", {5, 0, 2, kPortmapProgram, 2, 0, 0, 0, 1, 0}, {1, 3}},
    };
    for (uint16_t port : {server_->portmapPort(), server_->vxi11Port()}) {
        Raw r(port);
        ASSERT_TRUE(r.ok());
        for (const Case& c : cases) {
            r.send(c.call);
            const std::vector<uint32_t> denied = std::vector<uint32_t>{5, 1, 1} + c.reply;
            EXPECT_EQ(r.reply(), denied) << c.what << " on port " << port;
        }
        // Well-formed AUTH_SYS is accepted.
        r.send({6, 0, 2, kPortmapProgram, 2, 0, 1, 24, 0, 4, 0x686F7374, 1000, 1000, 0, 0, 0});
        EXPECT_EQ(r.reply(), (std::vector<uint32_t>{6, 1, 0, 0, 0, 0}));
    }
}

TEST_F(Vxi11Family, ExclusiveLockHoldsOtherLinksOff) {
    Raw a(server_->vxi11Port()), b(server_->vxi11Port());
    ASSERT_TRUE(a.ok() && b.ok());
    const std::vector<uint32_t> la = createLink(a), lb = createLink(b);
    ASSERT_EQ(la[0], 0u);
    ASSERT_EQ(lb[0], 0u);
    auto lock = [](uint32_t lid, uint32_t flags, uint32_t timeout) {
        return header(20, kCoreProgram, 1, kDeviceLock) + std::vector<uint32_t>{lid, flags, timeout};
    };
    auto unlock = [](uint32_t lid) { return header(21, kCoreProgram, 1, kDeviceUnlock) + std::vector<uint32_t>{lid}; };
    // lid, io_timeout, lock_timeout, flags (END and perhaps waitlock), "*OPC?\n"
    auto write = [](uint32_t lid, uint32_t flags, uint32_t lockTimeout) {
        return header(22, kCoreProgram, 1, kDeviceWrite) +
               std::vector<uint32_t>{lid, 1000, lockTimeout, flags | 8, 6, 0x2A4F5043, 0x3F0A0000};
    };
    a.send(lock(la[1], 0, 0));
    EXPECT_EQ(results(a.reply()), std::vector<uint32_t>{0});
    // Without the waitlock flag: refused at once (11). With it: after its lock timeout.
    b.send(lock(lb[1], 0, 5000));
    EXPECT_EQ(results(b.reply(1000)), std::vector<uint32_t>{11});
    b.send(write(lb[1], 0, 5000));
    EXPECT_EQ(results(b.reply(1000)), (std::vector<uint32_t>{11, 0}));
    auto t0 = std::chrono::steady_clock::now();
    b.send(write(lb[1], 1, 300));
    EXPECT_EQ(results(b.reply()), (std::vector<uint32_t>{11, 0}));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, Ms(250));
    b.send(header(10, kCoreProgram, 1, kCreateLink) + std::vector<uint32_t>{7, 1, 0, 5, 0x696E7374, 0x30000000});
    EXPECT_EQ(results(b.reply())[0], 11u);   // a new link asking for the lock
    // The holder works on; unlocking by another link is refused (12).
    a.send(write(la[1], 0, 0));
    EXPECT_EQ(results(a.reply()), (std::vector<uint32_t>{0, 6}));
    b.send(unlock(lb[1]));
    EXPECT_EQ(results(b.reply()), std::vector<uint32_t>{12});
    // A waiting lock is granted when the holder lets go, long before its timeout.
    b.send(lock(lb[1], 1, 10000));
    EXPECT_TRUE(b.reply(200).empty());
    t0 = std::chrono::steady_clock::now();
    a.send(unlock(la[1]));
    EXPECT_EQ(results(a.reply()), std::vector<uint32_t>{0});
    EXPECT_EQ(results(b.reply()), std::vector<uint32_t>{0});
    EXPECT_LT(std::chrono::steady_clock::now() - t0, Ms(2000));
    a.send(write(la[1], 0, 0));
    EXPECT_EQ(results(a.reply()), (std::vector<uint32_t>{11, 0}));
    // A holder whose link ends frees the lock.
    b.send(header(23, kCoreProgram, 1, kDestroyLink) + std::vector<uint32_t>{lb[1]});
    EXPECT_EQ(results(b.reply()), std::vector<uint32_t>{0});
    a.send(write(la[1], 0, 0));
    EXPECT_EQ(results(a.reply()), (std::vector<uint32_t>{0, 6}));
}

}   // namespace
