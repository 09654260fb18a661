// Raw TCP sockets: TCPIP[n]::host::port::SOCKET.
#include "platform/visa/backend.h"
#include "platform/visa/tcp.h"
#include "platform/visa/visa.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace visa {

namespace {

constexpr uint32_t kConnectTimeoutMs = 2000;
constexpr size_t kChunk = 65536;

// A raw socket has no END: a read ends at the count, at the termination character when
// one is asked for, or at the timeout.
class SocketConnection : public Connection {
public:
    explicit SocketConnection(int fd) : fd_(fd) {}
    ~SocketConnection() override { ::close(fd_); }

    // The bytes as given: the message's end (a line feed after a command) is the caller's.
    Status write(const uint8_t* data, size_t count, size_t* written, uint32_t timeoutMs) override {
        *written = 0;
        auto deadline = deadlineAfter(timeoutMs);
        while (*written < count) {
            ssize_t r = ::send(fd_, data + *written, count - *written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (r > 0) {
                *written += static_cast<size_t>(r);
                continue;
            }
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd p{fd_, POLLOUT, 0};
                int w = ::poll(&p, 1, msLeft(deadline));
                if (w == 0) return VI_ERROR_TMO;
                if (w < 0 && errno != EINTR) return VI_ERROR_IO;
                continue;
            }
            return VI_ERROR_CONN_LOST;
        }
        return VI_SUCCESS;
    }

    Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) override {
        return readUntil(buffer, count, got, timeoutMs, -1);
    }

    Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar) override {
        return readUntil(buffer, count, got, timeoutMs, termChar);
    }

    void discardInput() override {
        in_.clear();
        head_ = 0;
        uint8_t scratch[4096];
        while (::recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {}
    }

    Status clear() override {
        discardInput();
        return VI_SUCCESS;
    }

private:
    size_t available() const { return in_.size() - head_; }

    Status readUntil(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, int termChar) {
        *got = 0;
        auto deadline = deadlineAfter(timeoutMs);
        size_t scanned = 0;   // bytes already searched for the termination character
        for (;;) {
            size_t have = std::min(available(), count);
            if (termChar >= 0 && have > scanned) {
                const uint8_t* from = in_.data() + head_;
                auto* hit = static_cast<const uint8_t*>(std::memchr(from + scanned, termChar, have - scanned));
                if (hit) {
                    take(buffer, static_cast<size_t>(hit - from) + 1, got);
                    return VI_SUCCESS_TERM_CHAR;
                }
                scanned = have;
            }
            if (have == count) {
                take(buffer, count, got);
                return VI_SUCCESS_MAX_CNT;
            }
            Status st = receive(msLeft(deadline));
            if (st != VI_SUCCESS) {
                take(buffer, have, got);
                return st;
            }
        }
    }

    void take(uint8_t* buffer, size_t n, size_t* got) {
        if (n) std::memcpy(buffer, in_.data() + head_, n);
        head_ += n;
        if (head_ == in_.size()) {
            in_.clear();
            head_ = 0;
        }
        *got = n;
    }

    Status receive(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, waitMs);
        if (r == 0) return VI_ERROR_TMO;
        if (r < 0) return errno == EINTR ? VI_SUCCESS : VI_ERROR_IO;
        if (head_ > kChunk && head_ * 2 > in_.size()) {   // keep the buffer from growing at the front
            in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        ssize_t n = ::recv(fd_, chunk_.get(), kChunk, 0);
        if (n > 0) {
            in_.insert(in_.end(), chunk_.get(), chunk_.get() + n);
            return VI_SUCCESS;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return VI_SUCCESS;
        if (n < 0 && errno != ECONNRESET && errno != EPIPE && errno != ETIMEDOUT) return VI_ERROR_IO;
        return VI_ERROR_CONN_LOST;
    }

    int fd_;
    std::unique_ptr<uint8_t[]> chunk_{new uint8_t[kChunk]};
    std::vector<uint8_t> in_;
    size_t head_ = 0;   // first unread byte of in_
};

class SocketBackend : public Backend {
public:
    const char* name() const override { return "socket"; }
    std::vector<Found> find() override { return {}; }   // a LAN cannot be listed
    bool handles(const std::string& resource) const override {
        ResourceName r;
        return parseResource(resource, &r) && r.kind == ResourceName::TcpipSocket;
    }
    Status open(const std::string& resource, uint32_t timeoutMs, std::unique_ptr<Connection>* out) override {
        ResourceName r;
        if (!parseResource(resource, &r) || r.kind != ResourceName::TcpipSocket) return VI_ERROR_INV_RSRC_NAME;
        int fd = connectTcp(r.host, r.port, std::max(timeoutMs, kConnectTimeoutMs));
        if (fd < 0) return VI_ERROR_RSRC_NFOUND;
        *out = std::make_unique<SocketConnection>(fd);
        return VI_SUCCESS;
    }
};

}   // namespace

std::shared_ptr<Backend> makeSocketBackend() { return std::make_shared<SocketBackend>(); }

}   // namespace visa
