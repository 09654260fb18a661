/*
 * Carries RPC calls over a TCP socket and uses them to ask a port mapper for a program's port. A
 * call sends its whole record, then alternates between taking records from the receive buffer and
 * refilling it, until the reply with the current xid arrives or the deadline passes. Bytes
 * received beyond that reply stay buffered for the next call. Once the stream has ended or can no
 * longer be followed, the channel is marked lost and refuses further calls.
 */
#include "platform/visa/vxi11/net.h"

#include "platform/visa/visa.h"
#include "platform/visa/vxi11/rpc.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace visa::vxi11 {

namespace {

// The most one recv takes; a 16 MB reply needs at least 64 of them.
constexpr size_t kReceiveChunk = 256 * 1024;

}   // namespace

// The channel owns the descriptor it was given, so nobody else may close it.
RpcChannel::~RpcChannel() {
    if (fd_ >= 0) ::close(fd_);
}

Status RpcChannel::send(const std::vector<uint8_t>& out, Clock::time_point deadline) {
    size_t sent = 0;
    while (sent < out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process. MSG_DONTWAIT keeps a full socket from blocking here, past
        // the deadline; the wait is left to poll.
        ssize_t n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            int w = ::poll(&p, 1, msLeft(deadline));
            if (w == 0) return VI_ERROR_TMO;
            if (w < 0 && errno != EINTR) return VI_ERROR_IO;
            continue;
        }
        lost_ = true;
        return VI_ERROR_CONN_LOST;
    }
    return VI_SUCCESS;
}

// Called when all that was received has been taken.
Status RpcChannel::receive(Clock::time_point deadline) {
    // Checked before polling because poll reports waiting data even with no time left: a peer that
    // keeps sending could otherwise hold the call for good. time_point::max() stands for no
    // deadline.
    if (deadline != Clock::time_point::max() && Clock::now() >= deadline) return VI_ERROR_TMO;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, msLeft(deadline));
    if (r == 0) return VI_ERROR_TMO;
    // An interrupted wait counts as success with nothing received; call() finds the buffer empty
    // and comes back here.
    if (r < 0) return errno == EINTR ? VI_SUCCESS : VI_ERROR_IO;
    if (in_.empty()) in_.resize(kReceiveChunk);
    // Overwrites the buffer from its start, which is why call() must have drained it first.
    head_ = size_ = 0;
    ssize_t n = ::recv(fd_, in_.data(), in_.size(), 0);
    if (n > 0) size_ = static_cast<size_t>(n);
    if (n > 0) return VI_SUCCESS;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return VI_SUCCESS;
    lost_ = true;
    return VI_ERROR_CONN_LOST;
}

Status RpcChannel::call(std::vector<uint8_t>& out, Clock::time_point deadline, std::vector<uint8_t>* reply,
                        size_t* resultsAt) {
    if (lost_) return VI_ERROR_CONN_LOST;
    Status st = send(out, deadline);
    if (st != VI_SUCCESS) return st;
    for (;;) {
        while (head_ < size_) {
            size_t used = 0;
            RecordReader::Result got = reader_.take(in_.data() + head_, size_ - head_, &used);
            head_ += used;
            if (got == RecordReader::kTooLarge) {
                lost_ = true;
                return VI_ERROR_IO;
            }
            if (got == RecordReader::kMore) break;
            // Swapping hands over the record without copying up to 16 MB. Decoded Bytes point into
            // *reply, so the caller must keep it unchanged while using them.
            reply->swap(reader_.record());
            Xdr x(reply->data(), reply->size());
            uint32_t xid = 0;
            bool success = false;
            if (!decodeReply(x, &xid, &success)) continue;   // not a reply: skipped
            // xid_ is the last number given by nextXid(), so the call being sent must carry that
            // one. If call 7 timed out and call 8 is waiting, a late reply 7 is dropped here.
            if (xid != xid_) continue;                       // the late reply to a call given up on
            if (!success) return VI_ERROR_IO;
            *resultsAt = x.position();
            return VI_SUCCESS;
        }
        st = receive(deadline);
        if (st == VI_ERROR_TMO && reader_.held() > 0) lost_ = true;
        if (st != VI_SUCCESS) return st;
    }
}

uint16_t portmapGetPort(const std::string& host, uint16_t portmapPort, uint32_t program, uint32_t version,
                        uint32_t timeoutMs) {
    int fd = connectTcp(host, portmapPort, timeoutMs);
    if (fd < 0) return 0;
    RpcChannel channel(fd);
    std::vector<uint8_t> out, reply;
    // Ample room: the call header takes 40 bytes and the mapping four words of 4, together 56 of
    // the 80 reserved.
    Xdr x(&out, kHeaderRoom + 16);
    PortmapMapping m{program, version, kIpProtoTcp, 0};
    if (!encodeCall(x, {channel.nextXid(), kPortmapProgram, kPortmapVersion, kPortmapGetPort}) || !code(x, m)) return 0;
    x.finishRecord();
    size_t at = 0;
    // The time allowed starts afresh here, after connecting, so the two steps together may take
    // longer than timeoutMs.
    if (channel.call(out, deadlineAfter(timeoutMs), &reply, &at) != VI_SUCCESS) return 0;
    Xdr r(reply.data() + at, reply.size() - at);
    uint32_t port = 0;
    // The port arrives as 32 bits. Without the range check, 65647 would be cut to 111 and pass for
    // a real port.
    if (!code(r, port) || port > 65535) return 0;
    return static_cast<uint16_t>(port);
}

uint16_t portmapPortFromEnvironment() {
    const char* v = std::getenv(kPortmapEnvironment);
    if (!v || !*v) return kPortmapPort;
    char* end = nullptr;
    long p = std::strtol(v, &end, 10);
    // The whole text must be a number from 1 to 65535; "111x", "0" and "70000" all fall back to
    // the default.
    return *end == '\0' && p > 0 && p <= 65535 ? static_cast<uint16_t>(p) : kPortmapPort;
}

}   // namespace visa::vxi11
