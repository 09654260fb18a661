// Serves the simulated generator over TCP: several clients at once on one generator, as a LAN
// instrument does. One thread, poll() on plain POSIX sockets.
#pragma once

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
        int idleMs = 60000;       // a client silent this long gives its place when the server is full
        int sendMs = 10000;       // a reply not taken for this long: the client is dropped
        int uploadMs = 10000;     // an upload that stops for this long: the client is dropped
        size_t maxClients = 64;   // further connections wait in the listen queue
    };

    explicit Server(Model model) : Server(model, Limits{}) {}
    Server(Model model, Limits limits) : instrument_(model), limits_(limits) {}
    ~Server();

    // Listens on host:port (port 0 picks a free one). False with *error set on failure.
    bool listen(const std::string& host, uint16_t port, std::string* error);
    uint16_t port() const { return port_; }
    // Serves clients until stop() is called or *stopFlag becomes true (signal handlers).
    void run(const std::atomic<bool>* stopFlag = nullptr);
    void stop() { stop_ = true; }
    // Connections being served.
    size_t clients() const { return clientCount_; }

    Instrument& instrument() { return instrument_; }

    // A text command without a line end ends when the client pauses this long.
    static constexpr int kPauseMs = 20;
    // Input is not read from a client while this much of its replies waits to be sent.
    static constexpr size_t kMaxUnsent = 256 * 1024;

private:
    using Clock = std::chrono::steady_clock;
    struct Client {
        int fd = -1;
        Instrument::Session session;
        std::string out;   // replies not yet sent, from outPos
        size_t outPos = 0;
        bool pending = false;   // input since the last pause
        Clock::time_point lastInput, lastSend, pauseAt;
    };

    bool stopping(const std::atomic<bool>* flag) const { return stop_ || (flag && *flag); }
    void accept(Clock::time_point now);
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
    // Milliseconds until the next deadline of any client, at most `cap`.
    int nextDeadlineMs(Clock::time_point now, int cap) const;

    Instrument instrument_;
    Limits limits_;
    std::vector<Client> clients_;
    std::atomic<size_t> clientCount_{0};
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
};

}   // namespace sim
