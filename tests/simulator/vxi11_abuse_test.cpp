// The simulator's ONC RPC side against hostile clients on loopback: endless empty fragments,
// reads parked by clients that then leave, silent connections filling every place. What a
// connection holds is bounded, a peer that left is noticed while it waits, a good client is
// served. Counts and waits bounded.
#include "platform/visa/vxi11/net.h"
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace visa::vxi11;

std::vector<uint8_t> callRecord(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure,
                                const std::vector<uint8_t>& args = {}) {
    std::vector<uint8_t> out;
    Xdr x(&out, kHeaderRoom + args.size());
    encodeCall(x, {xid, program, version, procedure});
    for (size_t i = 0; i + 4 <= args.size(); i += 4) {
        uint32_t w = uint32_t(args[i]) << 24 | uint32_t(args[i + 1]) << 16 | uint32_t(args[i + 2]) << 8 | args[i + 3];
        x.u32(w);
    }
    x.finishRecord();
    return out;
}

template <class Args>
std::vector<uint8_t> call(uint32_t xid, uint32_t procedure, Args args) {
    std::vector<uint8_t> out;
    Xdr x(&out, kHeaderRoom + 64);
    encodeCall(x, {xid, kCoreProgram, kCoreVersion, procedure});
    code(x, args);
    x.finishRecord();
    return out;
}

// A plain socket playing a client, well-behaved or not.
class Peer {
public:
    explicit Peer(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Peer() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool connected() const { return connected_; }
    // Sends all of `data` unless the server closes first or 5 s pass.
    bool send(const std::vector<uint8_t>& data) {
        size_t at = 0;
        while (at < data.size()) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 5000) <= 0) return false;
            ssize_t n = ::send(fd_, data.data() + at, data.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            at += size_t(n);
        }
        return true;
    }
    // The next reply record, or none after 5 s or when the server closed.
    std::vector<uint8_t> reply() {
        RecordReader reader(1 << 20);
        auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            uint8_t b;   // a byte at a time: what follows the record stays for the next
            if (::recv(fd_, &b, 1, 0) != 1) break;
            size_t used = 0;
            if (reader.take(&b, 1, &used) == RecordReader::kWhole) return reader.record();
        }
        return {};
    }
    // True once the server has closed this connection.
    bool closedByServer() {
        auto end = std::chrono::steady_clock::now() + 5s;
        char b[65536];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(fd_, b, sizeof b, 0) <= 0) return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// The first result word of a reply record (after its 24 header bytes), or -1.
int64_t firstResult(const std::vector<uint8_t>& r) {
    if (r.size() < 28) return -1;
    return int32_t(uint32_t(r[24]) << 24 | uint32_t(r[25]) << 16 | uint32_t(r[26]) << 8 | r[27]);
}

class Vxi11Abuse : public ::testing::Test {
protected:
    void start(sim::Server::Limits limits = {}) {
        server_ = std::make_unique<sim::Server>(sim::Model::RQ7310, limits);
        std::string error;
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, &error)) << error;
        ASSERT_TRUE(server_->listenVxi11("127.0.0.1", &error)) << error;
        ASSERT_TRUE(server_->listenPortmap("127.0.0.1", 0, &error)) << error;
        thread_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    bool waitClients(size_t n) {
        for (int i = 0; i < 100 && server_->clients() != n; ++i) std::this_thread::sleep_for(50ms);
        return server_->clients() == n;
    }
    // A link on a new connection, with a device_read parked on it for an hour.
    std::unique_ptr<Peer> parkedRead(uint32_t xid) {
        auto p = std::make_unique<Peer>(server_->vxi11Port());
        CreateLinkParms link;
        static const uint8_t kInst0[] = "inst0";
        link.device = {kInst0, 5};
        EXPECT_TRUE(p->send(call(xid, kCreateLink, link)));
        std::vector<uint8_t> r = p->reply();
        EXPECT_EQ(firstResult(r), kNoError);
        DeviceReadParms read;
        read.lid = r.size() >= 32 ? int32_t(r[28]) << 24 | r[29] << 16 | r[30] << 8 | r[31] : 0;
        read.requestSize = 100;
        read.ioTimeout = 3600 * 1000;
        EXPECT_TRUE(p->send(call(xid + 1, kDeviceRead, read)));
        return p;
    }
    // A good client's NULL call on a new connection to the core channel: answered.
    bool goodClientAnswered() {
        Peer good(server_->vxi11Port());
        return good.send(call(7, kNull, int32_t(0))) && !good.reply().empty();
    }
    std::unique_ptr<sim::Server> server_;
    std::thread thread_;
};

TEST_F(Vxi11Abuse, EmptyFragmentsWithoutEndEndTheConnectionToEitherPortOthersGoOn) {
    start();
    for (bool portmap : {false, true}) {
        Peer flood(portmap ? server_->portmapPort() : server_->vxi11Port());
        ASSERT_TRUE(flood.connected());
        // Headers count in a call's size: 8 MB of them is beyond any call taken.
        const std::vector<uint8_t> empty(1 << 20, 0);
        for (int i = 0; i < 8 && flood.send(empty); ++i) {}
        EXPECT_TRUE(flood.closedByServer()) << (portmap ? "port mapper" : "core channel");
        EXPECT_TRUE(goodClientAnswered());
    }
}

TEST_F(Vxi11Abuse, ClientsThatLeaveWhileTheirReadIsParkedAreReleased) {
    start();
    std::vector<std::unique_ptr<Peer>> parked;
    for (uint32_t i = 0; i < 8; ++i) parked.push_back(parkedRead(100 * i + 1));
    ASSERT_TRUE(waitClients(8));
    for (auto& p : parked) p->close();
    EXPECT_TRUE(waitClients(0)) << server_->clients() << " clients kept";
}

TEST_F(Vxi11Abuse, AParkedReadEndsByTheServersCapWithTheIoTimeoutError) {
    start({.parkMs = 200});
    std::unique_ptr<Peer> p = parkedRead(1);
    std::vector<uint8_t> reply = p->reply();   // within the 5 s the reply is awaited, not the hour asked
    EXPECT_EQ(firstResult(reply), kIoTimeout);
}

TEST_F(Vxi11Abuse, WhenEveryPlaceIsHeldBySilentOrParkedClientsAGoodOneIsServed) {
    start({.idleMs = 200, .maxClients = 4});
    std::vector<std::unique_ptr<Peer>> hostile;
    for (uint32_t i = 0; i < 2; ++i) hostile.push_back(parkedRead(100 * i + 1));
    for (int i = 0; i < 2; ++i) hostile.push_back(std::make_unique<Peer>(server_->vxi11Port()));
    ASSERT_TRUE(waitClients(4));
    // Each good client stays: the next one takes the place of another hostile one.
    std::vector<std::unique_ptr<Peer>> good;
    for (uint32_t i = 0; i < 3; ++i) {
        good.push_back(std::make_unique<Peer>(server_->vxi11Port()));
        EXPECT_TRUE(good.back()->send(call(i, kNull, int32_t(0))));
        EXPECT_FALSE(good.back()->reply().empty()) << i;
    }
}

TEST(Vxi11Feed, CallsCutAnywhereAreAnsweredAlikeAndAnOversizedOneEndsTheInput) {
    sim::Server server(sim::Model::RQ7310);
    CreateLinkParms link;
    static const uint8_t kInst0[] = "inst0";
    link.device = {kInst0, 5};
    std::vector<uint8_t> input = call(1, kCreateLink, link);
    DeviceWriteParms write;
    write.lid = 1;
    write.flags = kFlagEnd;
    static const uint8_t kIdn[] = "*IDN?\n";
    write.data = {kIdn, 6};
    for (const auto& c : {call(2, kDeviceWrite, write), callRecord(3, kPortmapProgram, kPortmapVersion, kPortmapNull)})
        input.insert(input.end(), c.begin(), c.end());
    std::string whole;
    ASSERT_TRUE(server.feedRpc(input.data(), input.size(), input.size(), &whole));
    ASSERT_FALSE(whole.empty());
    for (size_t piece : {1, 3, 4, 5, 17}) {
        sim::Server other(sim::Model::RQ7310);
        std::string replies;
        EXPECT_TRUE(other.feedRpc(input.data(), input.size(), piece, &replies)) << piece;
        EXPECT_EQ(replies, whole) << "pieces of " << piece;
    }
    const std::vector<uint8_t> empty(8 << 20, 0);
    std::string none;
    EXPECT_FALSE(server.feedRpc(empty.data(), empty.size(), 65536, &none));
    EXPECT_EQ(none, "");
}

}   // namespace
