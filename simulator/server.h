// Serves the simulated generator over TCP: several clients at once on one generator, as a LAN
// instrument does: raw socket, and on request the VXI-11 core channel with a port mapper
// answering GETPORT for it. One thread, poll() on plain POSIX sockets.
#pragma once

#include "platform/visa/vxi11/rpc.h"
#include "simulator/instrument.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class Server {
public:
    struct Limits {
        int idleMs = 1000;                 // a client silent this long gives its place when the server is full
        int sendMs = 10000;                // a reply not taken for this long: the client is dropped
        int uploadMs = 10000;              // an upload that stops for this long: the client is dropped
        size_t maxClients = 64;            // further connections wait in the listen queue
        uint32_t maxRecvSize = 1u << 20;   // device_write data a VXI-11 link takes in one call
        int parkMs = 10000;                // longest wait of a device_read with nothing to read
    };

    explicit Server(Model model) : Server(model, Limits{}) {}
    Server(Model model, Limits limits) : instrument_(model), limits_(limits) {}
    ~Server();

    // Listens on host:port (port 0 picks a free one). False with *error set on failure.
    bool listen(const std::string& host, uint16_t port, std::string* error);
    uint16_t port() const { return port_; }
    // Also serves the VXI-11 core channel on a free port of `host`.
    bool listenVxi11(const std::string& host, std::string* error);
    uint16_t vxi11Port() const { return corePort_; }
    // Serves a port mapper (NULL, GETPORT, DUMP; TCP and UDP) for the core channel on host:port
    // (0 picks a free one).
    bool listenPortmap(const std::string& host, uint16_t port, std::string* error);
    uint16_t portmapPort() const { return portmapPort_; }
    // Serves clients until stop() is called or *stopFlag becomes true (signal handlers).
    void run(const std::atomic<bool>* stopFlag = nullptr);
    void stop() { stop_ = true; }
    // Connections being served.
    size_t clients() const { return clientCount_; }

    Instrument& instrument() { return instrument_; }

    // The RPC service fed `size` bytes as one connection's input, in pieces of `piece` bytes,
    // without a socket (fuzzing): the replies it sent. Reads that would wait answer at once.
    // False when the input ended the connection.
    bool feedRpc(const uint8_t* data, size_t size, size_t piece, std::string* replies);

    // A text command without a line end ends when the client pauses this long.
    static constexpr int kPauseMs = 20;
    // Input is not read from a client while this much of its replies waits to be sent.
    static constexpr size_t kMaxUnsent = 256 * 1024;

private:
    using Clock = std::chrono::steady_clock;
    // A VXI-11 link: its own session on the generator and the reply being read.
    struct Link {
        int32_t id = 0;
        Instrument::Session session;
        std::string reply;
        size_t offset = 0;
    };
    struct Client {
        int fd = -1;
        bool rpc = false;   // ONC RPC (VXI-11 core channel or port mapper) rather than raw text
        Instrument::Session session;
        std::vector<uint8_t> in;   // RPC input received, not yet taken, from inPos: one read at most
        size_t inPos = 0;
        visa::vxi11::RecordReader reader{0};
        std::vector<Link> links;
        // A device_read with nothing to read answers when its I/O timeout ends; the calls after
        // it wait.
        bool waiting = false;
        Clock::time_point waitUntil;
        std::string waitReply;
        // A call that waits for another link's lock (waitReply empty), tried again when the lock
        // is released and answered "device locked" at lockDeadline.
        std::vector<uint8_t> lockRetry;
        Clock::time_point lockDeadline;
        std::string out;   // replies not yet sent, from outPos
        size_t outPos = 0;
        bool pending = false;   // input since the last pause
        Clock::time_point lastInput, lastSend, pauseAt;
    };

    bool stopping(const std::atomic<bool>* flag) const { return stop_ || (flag && *flag); }
    void accept(int listenFd, bool rpc, Clock::time_point now);
    // Handles the RPC calls that have arrived whole; false when the input is not RPC or a call
    // is too large.
    bool serveRpc(Client& c, Clock::time_point now);
    // Largest call taken, headers included: a device_write of maxRecvSize and more.
    size_t maxCall() const;
    // One call; its reply is appended to c.out (or kept in c.waitReply while it waits). `lockOver`:
    // a call waiting for the lock is answered "device locked" instead of waiting again.
    void rpcCall(Client& c, const std::vector<uint8_t>& record, Clock::time_point now, bool lockOver = false);
    // `lockWait`: set to the lock timeout when the call must wait for another link's lock.
    void coreCall(Client& c, uint32_t xid, uint32_t procedure, visa::vxi11::Xdr& args, std::vector<uint8_t>* reply,
                  Clock::time_point now, bool* wait, Clock::time_point* until, bool lockOver, uint32_t* lockWait);
    // The port mapper's answer to a call (TCP or UDP).
    void portmapCall(uint32_t xid, uint32_t procedure, visa::vxi11::Xdr& args, std::vector<uint8_t>* reply);
    // Answers the port mapper's datagrams waiting on its UDP socket.
    void servePortmapUdp();
    // The lock is free again: the calls that wait for it are tried at once.
    void releaseLock();
    Link* link(Client& c, int32_t id);
    // Ends what a link's session had pending.
    void endLink(Link& l);
    // Ends the client's pending text command.
    void pause(Client& c, Clock::time_point now);
    // Sends what the client will take now; false when its connection failed.
    bool flush(Client& c, Clock::time_point now);
    // Closes the connection; its last command runs, a half-sent upload is forgotten.
    void drop(Client& c);
    // Moves the client's queued replies to its output.
    void collect(Client& c, Clock::time_point now);
    // A reply waits too long to be taken, or an upload stopped.
    bool expired(const Client& c, Clock::time_point now) const;
    bool idle(const Client& c, Clock::time_point now) const;
    // Input is read from the client: its replies are taken, no call waits, all it sent is taken.
    bool reading(const Client& c) const;
    // Milliseconds until the next deadline of any client, at most `cap`.
    int nextDeadlineMs(Clock::time_point now, int cap) const;

    Instrument instrument_;
    Limits limits_;
    std::vector<Client> clients_;
    std::atomic<size_t> clientCount_{0};
    int listenFd_ = -1, coreFd_ = -1, portmapFd_ = -1, portmapUdpFd_ = -1;
    int32_t lockHolder_ = 0;   // the link holding the device's exclusive lock, 0 none
    uint16_t port_ = 0, corePort_ = 0, portmapPort_ = 0;
    int32_t nextLink_ = 1;
    std::atomic<bool> stop_{false};
};

}   // namespace sim
