// The simulator's ONC RPC side spoken to directly: calls it refuses, links it does not know,
// and input that is no RPC at all.
#include "platform/visa/vxi11/net.h"
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace visa;
using namespace visa::vxi11;

// Starts a simulator server on the loopback address, runs it on a second thread and speaks RPC to
// it over a real TCP connection. SetUp opens the listeners first, then starts the thread, then
// connects rpc_ to the port the server reports. The tests pass their requests through call(),
// which encodes one request, sends it on rpc_ and returns the status with the first result word
// for comparison. TearDown closes the channel, stops the server and joins the thread, in that
// order.
class Vxi11Server : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<sim::Server>(sim::Model::RQ7310);
        std::string error;
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, &error)) << error;
        ASSERT_TRUE(server_->listenVxi11("127.0.0.1", &error)) << error;
        ASSERT_TRUE(server_->listenPortmap("127.0.0.1", 0, &error)) << error;
        thread_ = std::thread([this] { server_->run(); });
        int fd = connectTcp("127.0.0.1", server_->vxi11Port(), 2000);
        ASSERT_GE(fd, 0);
        rpc_ = std::make_unique<RpcChannel>(fd);
    }
    void TearDown() override {
        rpc_.reset();
        // run() occupies the thread, so stop() has to come before join(), which waits until run()
        // has returned.
        server_->stop();
        thread_.join();
    }
    // One call; the accept status and the first result word (-1 when none).
    template <class Args>
    std::pair<visa::Status, int64_t> call(uint32_t program, uint32_t version, uint32_t procedure, Args args) {
        std::vector<uint8_t> out, reply;
        Xdr x(&out, kHeaderRoom + 64);
        encodeCall(x, {rpc_->nextXid(), program, version, procedure});
        code(x, args);
        x.finishRecord();
        size_t at = 0;
        visa::Status st = rpc_->call(out, deadlineAfter(2000), &reply, &at);
        int32_t first = -1;
        // A result word is read when the call succeeded and four bytes remain after the reply
        // header. An accepted call without results therefore gives {0, -1}, as the port mapper's
        // NULL does.
        if (st == 0 && at + 4 <= reply.size()) {
            Xdr r(reply.data() + at, reply.size() - at);
            code(r, first);
        }
        return {st, first};
    }
    std::unique_ptr<sim::Server> server_;
    std::thread thread_;
    std::unique_ptr<RpcChannel> rpc_;
};

TEST_F(Vxi11Server, RefusedCallsAndUnknownLinks) {
    const visa::Status refused = static_cast<visa::Status>(0xBFFF003EUL);   // VI_ERROR_IO: not accepted
    DeviceGenericParms unknown;
    unknown.lid = 999;
    DeviceReadParms read;
    read.lid = 999;
    read.requestSize = 10;
    DeviceWriteParms write;
    write.lid = 999;
    static const uint8_t kIdn[] = "*IDN?\n";
    // Six bytes: five characters and the newline, without the terminating zero.
    write.data = {kIdn, 6};
    int32_t link = 999;
    // The calls are made while this array is built, from top to bottom and on one channel; the
    // loop below compares. The later rows thus also show that a refused call leaves the connection
    // usable.
    struct Case {
        const char* what;
        std::pair<visa::Status, int64_t> got, expected;
    } cases[] = {
        {"another program", call(kCoreProgram + 7, 1, kCreateLink, int32_t(0)), {refused, -1}},
        {"another version", call(kCoreProgram, 2, kCreateLink, int32_t(0)), {refused, -1}},
        {"a procedure not served", call(kCoreProgram, 1, 99, int32_t(0)), {refused, -1}},
        {"arguments cut short", call(kCoreProgram, 1, kDeviceWrite, int32_t(1)), {refused, -1}},
        {"write on no link", call(kCoreProgram, 1, kDeviceWrite, write), {0, kInvalidLink}},
        {"read on no link", call(kCoreProgram, 1, kDeviceRead, read), {0, kInvalidLink}},
        {"clear on no link", call(kCoreProgram, 1, kDeviceClear, unknown), {0, kInvalidLink}},
        {"destroy no link", call(kCoreProgram, 1, kDestroyLink, link), {0, kInvalidLink}},
        {"port mapper NULL", call(kPortmapProgram, kPortmapVersion, kPortmapNull, int32_t(0)), {0, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(Vxi11Server, LinksOnlyToInst0) {
    struct Case {
        const char* device;
        int32_t error;
    } cases[] = {{"inst0", kNoError}, {"INST0", kNoError}, {"inst1", kDeviceNotAccessible}, {"", kDeviceNotAccessible}};
    for (const Case& c : cases) {
        CreateLinkParms p;
        p.device = {reinterpret_cast<const uint8_t*>(c.device), uint32_t(std::strlen(c.device))};
        EXPECT_EQ(call(kCoreProgram, 1, kCreateLink, p).second, c.error) << c.device;
    }
}

TEST_F(Vxi11Server, InputThatIsNoRpcEndsTheConnectionOthersGoOn) {
    int bad = connectTcp("127.0.0.1", server_->vxi11Port(), 2000);
    ASSERT_GE(bad, 0);
    // The first four bytes are the record mark: the top bit says last fragment, the other 31 give
    // a length of 2147483647.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};   // a record of 2 GB announced
    ASSERT_EQ(::send(bad, huge, sizeof huge, MSG_NOSIGNAL), ssize_t(sizeof huge));
    char b;
    pollfd p{bad, POLLIN, 0};
    // The wait is bounded, so a server that kept the connection open would fail here and not hang
    // the test in recv.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    ssize_t r = ::recv(bad, &b, 1, 0);
    EXPECT_TRUE(r == 0 || (r < 0 && errno == ECONNRESET)) << "closed by the server";
    ::close(bad);
    // The fixture's own channel was open all along and must still be answered.
    EXPECT_EQ(call(kPortmapProgram, kPortmapVersion, kPortmapNull, int32_t(0)).first, 0);
}

}   // namespace
