// The simulator server under several clients: idle ones, many at once, ones that never read or
// stop in the middle of an upload. Loopback only; every wait is bounded.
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
// Runs a sim::Server on its own thread and drives it from the test thread through plain blocking
// sockets. start() has to come before port() or a Client, because the server object does not exist
// until then. Most replies are read by exact byte count, so a later reply on the same connection
// starts where the last one ended. Clients are locals of the test body, so their sockets close
// before TearDown stops the server and joins its thread.
const std::string kIdn = "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4\n";

class Client {
public:
    explicit Client(uint16_t port, int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set before connect(), since TCP settles its window scaling in the handshake.
        if (receiveBuffer) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(fd_); }
    bool connected() const { return connected_; }
    // One send() call, true only if it took the whole text. MSG_NOSIGNAL turns a write to a closed
    // connection into an error return; otherwise SIGPIPE would end the test program.
    bool send(const std::string& s) { return ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); }
    // As a size this is never reached, so in receive() only a newline, a close or the deadline
    // ends the loop.
    static constexpr size_t kLine = size_t(-1);
    // Reads until `n` bytes (kLine: a line end) came, the peer closed or the time ran out.
    std::string receive(size_t n, std::chrono::milliseconds within = 5s) {
        std::string r;
        auto end = std::chrono::steady_clock::now() + within;
        while (r.size() < n && !(n == kLine && !r.empty() && r.back() == '\n')) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
            char b[65536];
            // Never takes more than was asked: with kLine one byte at a time, so whatever follows
            // the newline stays in the socket for the next call.
            ssize_t got = ::recv(fd_, b, n == kLine ? 1 : std::min(sizeof b, n - r.size()), 0);
            if (got <= 0) break;
            r.append(b, size_t(got));
        }
        return r;
    }
    std::string ask(const std::string& q, size_t n) { return send(q) ? receive(n) : std::string(); }
    // True once the server has closed this connection (reading whatever was still on its way).
    bool closedByServer(std::chrono::milliseconds within = 5s) {
        auto end = std::chrono::steady_clock::now() + within;
        char b[65536];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            // Both an orderly close (0) and a reset (-1) count as closed. The 50 ms slices let the
            // loop look at its deadline again.
            if (::poll(&p, 1, 50) > 0 && ::recv(fd_, b, sizeof b, 0) <= 0) return true;
        }
        return false;
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class ServerTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose, and listen() comes before the thread so that port() is known
    // on return. A failed ASSERT leaves only this helper, with no thread started, hence the
    // joinable() check in TearDown.
    void start(sim::Server::Limits limits = {}) {
        server_ = std::make_unique<sim::Server>(sim::Model::RQ7320, limits);
        std::string error;
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, &error)) << error;
        thread_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    // Polls for up to 100 x 50 ms, about 5 s, as the server's thread changes the count in its own
    // time.
    bool waitClients(size_t n) {
        for (int i = 0; i < 100 && server_->clients() != n; ++i) std::this_thread::sleep_for(50ms);
        return server_->clients() == n;
    }
    uint16_t port() const { return server_->port(); }
    std::unique_ptr<sim::Server> server_;
    std::thread thread_;
};

TEST_F(ServerTest, IdleClientDoesNotHoldUpOthersAndClientsShareOneGenerator) {
    start();
    Client idle(port()), a(port()), b(port());
    ASSERT_TRUE(idle.connected() && a.connected() && b.connected());
    ASSERT_TRUE(idle.send("C1:BSWV FRQ,"));   // half a command, then silence
    EXPECT_EQ(a.ask("*IDN?\n", kIdn.size()), kIdn);
    ASSERT_TRUE(a.send("C1:BSWV FRQ,1234\n"));
    // 28 bytes are just this prefix; the rest of the reply stays unread, so b asks nothing more.
    EXPECT_EQ(b.ask("C1:BSWV?\n", 28), "C1:BSWV WVTP,SINE,FRQ,1234HZ");
    // each connection keeps its own partial input: the idle one's text is not joined to a's
    EXPECT_EQ(a.ask("*OPC?\n", 2), "1\n");
    EXPECT_TRUE(waitClients(3));
}

TEST_F(ServerTest, FiftyConcurrentClientsAllAnswered) {
    start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 50; ++i) {
        clients.push_back(std::make_unique<Client>(port()));
        ASSERT_TRUE(clients.back()->connected()) << i;
    }
    // All requests go out before the first reply is read, so the 50 clients are pending together.
    for (auto& c : clients) ASSERT_TRUE(c->send("*IDN?\n"));
    int answered = 0;
    for (auto& c : clients) answered += c->receive(kIdn.size()) == kIdn;
    EXPECT_EQ(answered, 50);
    EXPECT_TRUE(waitClients(50));
}

TEST_F(ServerTest, ClientThatNeverReadsIsDroppedOthersGoOn) {
    // Only the send limit is short; with the others at a minute, a drop within seconds points to
    // it.
    start({.idleMs = 60000, .sendMs = 300, .uploadMs = 60000, .maxClients = 64});
    Client greedy(port(), 4096), normal(port());
    ASSERT_TRUE(waitClients(2));
    // 32 KB per reply, never read: the buffers fill, then the client goes
    std::string q;
    // 200 queries of 9 bytes are 1800 bytes to send, but ask for about 6.4 MB of replies.
    for (int i = 0; i < 200; ++i) q += "WVDT M2?\n";
    for (int i = 0; i < 400 && server_->clients() == 2 && greedy.send(q); ++i)
        ASSERT_EQ(normal.ask("*OPC?\n", 2), "1\n") << i;
    EXPECT_TRUE(waitClients(1));
    EXPECT_TRUE(greedy.closedByServer());
    EXPECT_EQ(normal.ask("*IDN?\n", kIdn.size()), kIdn);
}

TEST_F(ServerTest, StalledUploadIsDroppedAndForgotten) {
    start({.idleMs = 60000, .sendMs = 60000, .uploadMs = 300, .maxClients = 64});
    Client stalled(port()), normal(port());
    // The header announces 32KB and only 1000 bytes follow, so the upload stays open until its 300
    // ms are over.
    ASSERT_TRUE(stalled.send("WVDT M51,WVNM,Stall,TYPE,5,LENGTH,32KB,FREQ,1,AMPL,1,OFST,0,PHASE,0.0,WAVEDATA," +
                             std::string(1000, '\x01')));
    EXPECT_EQ(normal.ask("*OPC?\n", 2), "1\n");
    EXPECT_TRUE(stalled.closedByServer());
    // The length of the list is not known here, so it is read to its newline.
    std::string list = normal.ask("STL?\n", Client::kLine);
    EXPECT_NE(list.find("M51, EMPTY"), std::string::npos);
}

TEST_F(ServerTest, WhenFullASilentClientMakesRoom) {
    start({.idleMs = 300, .sendMs = 60000, .uploadMs = 60000, .maxClients = 2});
    Client silent(port()), busy(port());
    ASSERT_TRUE(waitClients(2));
    Client waiting(port());   // in the listen queue until a place frees
    // The kernel completes the connection from the listen queue, so this send works before the
    // server accepts it.
    ASSERT_TRUE(waiting.send("*IDN?\n"));
    // Keeps this client active, which leaves the silent one as the one to go.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(busy.ask("*OPC?\n", 2), "1\n");
    EXPECT_EQ(waiting.receive(kIdn.size()), kIdn);
    EXPECT_TRUE(silent.closedByServer());
    EXPECT_EQ(busy.ask("*OPC?\n", 2), "1\n");
}

}   // namespace
