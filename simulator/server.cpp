/*
 * Serves one simulated instrument to several TCP clients from a single poll loop, over raw sockets
 * and RPC connections. The listen calls open the sockets first; run() then loops until it is told
 * to stop. Raw bytes go to the instrument with that client's session swapped in, and the replies
 * move to the client's output buffer, which is flushed as its socket takes them. Clients thus
 * share the instrument's settings but not their partial input or queued replies.
 */
#include "simulator/server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim {

namespace {

// Longest poll wait: the stop flag does not wake poll, so this bounds how late it is noticed.
constexpr int kStopCheckMs = 100;
constexpr size_t kChunk = 65536;   // read from one client per turn, so that none starves the others
// These take the first slots of the poll array, so client i sits at i + kListeners; keep it equal
// to the listener list in run().
constexpr size_t kListeners = 3;   // raw, VXI-11 core channel, port mapper

using Ms = std::chrono::milliseconds;

}   // namespace

Server::~Server() {
    for (Client& c : clients_)
        if (c.fd >= 0) ::close(c.fd);
    for (int fd : {listenFd_, coreFd_, portmapFd_, portmapUdpFd_})
        if (fd >= 0) ::close(fd);
}

namespace {

// A listening TCP socket on host:port (0: a free port); -1 with *error set on failure.
int openListener(const std::string& host, uint16_t port, uint16_t* bound, std::string* error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        *error = "not an IPv4 address: " + host;
        return -1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = std::strerror(errno);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(fd, SOMAXCONN) < 0) {
        *error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // For port 0 the kernel has picked the port, so the real number is read back.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *bound = ntohs(addr.sin_port);
    return fd;
}

}   // namespace

bool Server::listen(const std::string& host, uint16_t port, std::string* error) {
    listenFd_ = openListener(host, port, &port_, error);
    return listenFd_ >= 0;
}

bool Server::listenVxi11(const std::string& host, std::string* error) {
    coreFd_ = openListener(host, 0, &corePort_, error);
    return coreFd_ >= 0;
}

bool Server::listenPortmap(const std::string& host, uint16_t port, std::string* error) {
    portmapFd_ = openListener(host, port, &portmapPort_, error);
    if (portmapFd_ < 0) return false;
    // The same port on UDP, where most clients ask first.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The number TCP really got, so port 0 also ends with both protocols on one port.
    addr.sin_port = htons(portmapPort_);
    ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
    portmapUdpFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Both sockets or neither: a UDP failure also closes the TCP listener. The message is built
    // before the closes, which could change errno.
    if (portmapUdpFd_ < 0 || ::bind(portmapUdpFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
        *error = std::string("UDP: ") + std::strerror(errno);
        ::close(portmapFd_);
        if (portmapUdpFd_ >= 0) ::close(portmapUdpFd_);
        portmapFd_ = portmapUdpFd_ = -1;
        portmapPort_ = 0;
        return false;
    }
    return true;
}

void Server::run(const std::atomic<bool>* stopFlag) {
    std::vector<uint8_t> chunk(kChunk);
    std::vector<pollfd> fds;
    // The port mapper alone does not keep the loop running.
    while (!stopping(stopFlag) && (listenFd_ >= 0 || coreFd_ >= 0)) {
        Clock::time_point now = Clock::now();
        // Full: a new connection is taken only in place of a client silent for too long.
        bool room = clients_.size() < limits_.maxClients ||
                    std::any_of(clients_.begin(), clients_.end(), [&](const Client& c) { return idle(c, now); });
        fds.clear();
        // poll skips a negative fd and reports no events for it, so the slots keep their positions
        // when no client can be taken.
        for (int fd : {listenFd_, coreFd_, portmapFd_}) fds.push_back(pollfd{room ? fd : -1, POLLIN, 0});
        for (const Client& c : clients_) {
            // Replies not taken hold the input, as does an RPC call waiting to be answered; the
            // peer's leaving is noticed all the same.
            short events = POLLRDHUP;
            if (reading(c)) events |= POLLIN;
            // Asked for only with bytes to send; an idle socket is nearly always writable and
            // would make poll return at once.
            if (c.outPos < c.out.size()) events |= POLLOUT;
            fds.push_back(pollfd{c.fd, events, 0});
        }
        const size_t udpAt = fds.size();
        fds.push_back(pollfd{portmapUdpFd_, POLLIN, 0});
        int r = ::poll(fds.data(), fds.size(), nextDeadlineMs(now, kStopCheckMs));
        // An interrupted poll goes on with no events, so deadlines are still served.
        if (r < 0 && errno != EINTR) break;
        now = Clock::now();
        // Dropped clients stay in the list until this loop ends; erasing one here would shift the
        // others away from their poll slots.
        for (size_t i = 0; i < clients_.size(); ++i) {
            Client& c = clients_[i];
            short ready = r > 0 ? fds[i + kListeners].revents : 0;
            bool keep = true;
            // The delayed answer goes out first, then serveRpc() runs again for input held in c.in
            // meanwhile.
            if (c.rpc && c.waiting && now >= c.waitUntil) {
                c.waiting = false;
                c.out += c.waitReply;
                c.waitReply.clear();
                keep = serveRpc(c, now);
            }
            if (keep && !(fds[i + kListeners].events & POLLIN) && (ready & (POLLRDHUP | POLLHUP | POLLERR))) {
                keep = false;   // gone while its input was held
            } else if (keep && (ready & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) {
                ssize_t n = ::recv(c.fd, chunk.data(), chunk.size(), 0);
                if (n > 0 && c.rpc) {
                    // Overwriting loses nothing: POLLIN is requested only once the earlier input
                    // is used up.
                    c.in.assign(chunk.data(), chunk.data() + n);
                    c.inPos = 0;
                    c.lastInput = now;
                    keep = serveRpc(c, now);
                } else if (n > 0) {
                    instrument_.swapSession(c.session);
                    // TCP keeps no message boundaries, so a chunk never counts as an end; a line
                    // feed or a pause does that.
                    instrument_.write(chunk.data(), static_cast<size_t>(n), false);
                    instrument_.swapSession(c.session);
                    c.lastInput = now;
                    c.pending = true;
                    // Each chunk moves the pause on, so only a silence of kPauseMs ends a command.
                    c.pauseAt = now + Ms(kPauseMs);
                    collect(c, now);
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    keep = false;   // the client left
                }
            }
            if (keep && c.pending && now >= c.pauseAt) pause(c, now);
            if (keep) keep = flush(c, now);
            if (keep && expired(c, now)) keep = false;
            if (!keep) drop(c);
        }
        clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const Client& c) { return c.fd < 0; }),
                       clients_.end());
        if (r > 0 && (fds[udpAt].revents & POLLIN)) servePortmapUdp();
        if (r > 0 && room) {
            // Accepted last, since new clients have no slot in this round's poll array.
            if (fds[0].revents & POLLIN) accept(listenFd_, false, now);
            if (fds[1].revents & POLLIN) accept(coreFd_, true, now);
            if (fds[2].revents & POLLIN) accept(portmapFd_, true, now);
        }
        clientCount_ = clients_.size();
    }
    for (Client& c : clients_) drop(c);
    clients_.clear();
    clientCount_ = 0;
}

void Server::accept(int listenFd, bool rpc, Clock::time_point now) {
    for (;;) {
        auto oldest = std::min_element(clients_.begin(), clients_.end(),
                                       [](const Client& a, const Client& b) { return a.lastInput < b.lastInput; });
        const bool full = clients_.size() >= limits_.maxClients;
        // The connection stays in the listen backlog. The end check covers a limit of 0, where an
        // empty list is already full.
        if (full && (oldest == clients_.end() || !idle(*oldest, now))) return;
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // The listener does not block, so an emptied backlog ends the loop here.
        if (fd < 0) return;
        if (full) {   // only for a connection actually waiting
            drop(*oldest);
            // Must precede the push_back below, which may invalidate the iterator.
            clients_.erase(oldest);
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Client c;
        c.fd = fd;
        c.rpc = rpc;
        c.reader = visa::vxi11::RecordReader(maxCall());
        c.lastInput = c.lastSend = now;
        clients_.push_back(std::move(c));
    }
}

void Server::pause(Client& c, Clock::time_point now) {
    instrument_.swapSession(c.session);
    instrument_.pause();
    instrument_.swapSession(c.session);
    c.pending = false;
    collect(c, now);
}

void Server::collect(Client& c, Clock::time_point now) {
    if (c.outPos == c.out.size()) {
        c.out.clear();
        c.outPos = 0;
        c.lastSend = now;   // the send timeout counts from the first reply waiting
    }
    for (std::string& reply : c.session.replies) c.out += reply;
    c.session.replies.clear();
}

bool Server::flush(Client& c, Clock::time_point now) {
    while (c.outPos < c.out.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        ssize_t n = ::send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.outPos += static_cast<size_t>(n);
            c.lastSend = now;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            return false;
        }
    }
    if (c.outPos == c.out.size()) {
        c.out.clear();
        c.outPos = 0;
    } else if (c.outPos >= kChunk) {
        // The sent part is cut only from 64 KiB on, to avoid moving the rest after each partial
        // send: with 70000 of 100000 bytes sent, 30000 remain at position 0.
        c.out.erase(0, c.outPos);
        c.outPos = 0;
    }
    return true;
}

void Server::drop(Client& c) {
    if (c.fd < 0) return;
    // The connection's end ends its last command; a half-sent upload does not outlive it.
    instrument_.swapSession(c.session);
    // A write of no bytes with the end set; replies it causes are discarded, as nobody is left to
    // read them.
    instrument_.write(nullptr, 0, true);
    instrument_.clearReplies();
    instrument_.swapSession(c.session);
    for (Link& l : c.links) endLink(l);
    ::close(c.fd);
    // Marks the client for erasure in run() and makes a second drop() do nothing.
    c.fd = -1;
    c.session = Instrument::Session{};
    c.links.clear();
    c.in.clear();
    c.inPos = 0;
    c.waiting = false;
    c.out.clear();
    c.outPos = 0;
}

bool Server::expired(const Client& c, Clock::time_point now) const {
    if (c.outPos < c.out.size() && now - c.lastSend >= Ms(limits_.sendMs)) return true;
    return c.session.binaryRemaining > 0 && now - c.lastInput >= Ms(limits_.uploadMs);
}

// A client with unsent output is not idle; the send timeout deals with it instead.
bool Server::idle(const Client& c, Clock::time_point now) const {
    // A call waiting to be answered does not make the client any less silent.
    return c.outPos == c.out.size() && now - c.lastInput >= Ms(limits_.idleMs);
}

bool Server::reading(const Client& c) const {
    return c.out.size() - c.outPos < kMaxUnsent && !c.waiting && c.inPos == c.in.size();
}

int Server::nextDeadlineMs(Clock::time_point now, int cap) const {
    Clock::time_point next = now + Ms(cap);
    for (const Client& c : clients_) {
        if (c.pending) next = std::min(next, c.pauseAt);
        if (c.outPos < c.out.size()) next = std::min(next, c.lastSend + Ms(limits_.sendMs));
        if (c.session.binaryRemaining > 0) next = std::min(next, c.lastInput + Ms(limits_.uploadMs));
        if (c.waiting) next = std::min(next, c.waitUntil);
    }
    auto ms = std::chrono::duration_cast<Ms>(next - now).count();
    // The cast truncates, so 1 ms is added: with 4.7 ms left poll waits 5, not 4, and does not
    // wake just before the deadline. A deadline already past gives 0.
    return static_cast<int>(std::clamp<long long>(ms + 1, 0, cap));
}

}   // namespace sim
