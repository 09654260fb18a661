// TCP plumbing of the VXI-11 client: sending and receiving one RPC record by a deadline
// (connecting and deadlines: platform/visa/tcp.h).
#pragma once

#include "platform/visa/backend.h"
#include "platform/visa/tcp.h"
#include "platform/visa/vxi11/rpc.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace visa::vxi11 {

// Largest reply record taken, headers included: a device_read of 16 MB and its headers. A
// larger one ends the connection.
constexpr size_t kMaxReply = (16u << 20) + (64u << 10);

// ONC RPC calls on one TCP connection, one at a time.
class RpcChannel {
public:
    explicit RpcChannel(int fd) : fd_(fd) {}
    ~RpcChannel();
    RpcChannel(const RpcChannel&) = delete;
    RpcChannel& operator=(const RpcChannel&) = delete;

    // Sends the encoded call in `out` (made with beginCall) and waits for its reply until the
    // deadline, which ends the call whatever keeps arriving. On VI_SUCCESS, the results are
    // `reply` from `*resultsAt`. Replies to earlier calls given up on are skipped.
    // VI_ERROR_TMO when no reply came in time (the connection is lost when the time ran out in
    // the middle of a record: it is out of step), VI_ERROR_CONN_LOST when the connection ended,
    // VI_ERROR_IO for a refused call or a record too large.
    Status call(std::vector<uint8_t>& out, Clock::time_point deadline, std::vector<uint8_t>* reply, size_t* resultsAt);
    // A new xid for the next call.
    uint32_t nextXid() { return ++xid_; }
    bool lost() const { return lost_; }

private:
    Status send(const std::vector<uint8_t>& out, Clock::time_point deadline);
    Status receive(Clock::time_point deadline);

    int fd_;
    uint32_t xid_ = 0;
    bool lost_ = false;
    std::vector<uint8_t> in_;   // received: in_[head_, size_) not yet taken
    size_t head_ = 0, size_ = 0;
    RecordReader reader_{kMaxReply};
};

// Creates a link to `device` (e.g. "inst0") over a channel to the core channel by the deadline:
// the connection of a TCPIP INSTR resource. VI_ERROR_RSRC_NFOUND when refused or answered amiss.
Status openLink(std::unique_ptr<RpcChannel> rpc, const std::string& device, Clock::time_point deadline,
                std::unique_ptr<Connection>* out);

// The port of a program on the host, from its port mapper (TCP); 0 when not registered or when
// the port mapper does not answer by the deadline.
uint16_t portmapGetPort(const std::string& host, uint16_t portmapPort, uint32_t program, uint32_t version,
                        uint32_t timeoutMs);

// The port mapper's port: ZEMPRA_PORTMAPPER_PORT, else 111.
uint16_t portmapPortFromEnvironment();

}   // namespace visa::vxi11
