// A scripted instrument on 127.0.0.1 for the socket backend: every line it receives (ended
// by CR or LF) goes to a script that says what to send back, at once, later or not at all.
#pragma once

#include "platform/visa/backend.h"
#include "simulator/instrument.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Runs a small TCP server on its own thread, which alone accepts, receives and sends while the
// test runs. Received bytes are gathered into lines, each line goes to the script, and the
// script's answers wait in a queue ordered by time until they are due. The test thread steers it
// through flags guarded by mutex_ and a pipe that wakes the poll, and waits on sentCv_ for a cut
// or for answers sent. One client is served at a time, a new connection replacing the old one.
class Peer {
public:
    struct Answer {
        std::string bytes;
        int delayMs = 0;               // after the line came
        bool withNextAnswer = false;   // held back, then sent just before the next line's answer
        bool close = false;            // the connection is cut once it is sent
    };
    using Script = std::function<std::vector<Answer>(const std::string& line)>;

    explicit Peer(Script script) : script_(std::move(script)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port is left at 0, so the system picks a free one; getsockname then tells which, for
        // resource().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
        // Started last, because run() uses the listening socket and the pipe from its first pass.
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: stop_ is set, the thread is woken and joined, and only then are the
    // descriptors closed, since run() uses them until it returns. After the join client_ can be
    // read without a lock.
    ~Peer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake();
        thread_.join();
        if (client_ >= 0) ::close(client_);
        ::close(listen_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    std::string resource() const { return "TCPIP0::127.0.0.1::" + std::to_string(port_) + "::SOCKET"; }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void clearLines() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }
    void setScript(Script script) {
        std::lock_guard lock(mutex_);
        script_ = std::move(script);
    }
    // Down: the connection is cut (done on return) and new ones are closed at once. Up: served again.
    void setDown(bool down) {
        {
            std::lock_guard lock(mutex_);
            down_ = down;
        }
        // Called with the mutex released, so that the woken thread can take it at once to read
        // down_.
        wake();
        std::unique_lock lock(mutex_);
        // The cut is made by the server thread, which clears connected_ and notifies. For "up" the
        // condition already holds, so there is no wait.
        sentCv_.wait_for(lock, std::chrono::seconds(5), [&] { return !down || !connected_; });
    }
    // Waits until `count` answers have gone out (false when they have not after `ms`).
    bool waitSent(size_t count, int ms = 5000) {
        // sent_ counts from construction and is not reset by clearLines() or a cut, so a caller
        // waiting for further answers adds them to an earlier sent().
        std::unique_lock lock(mutex_);
        return sentCv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return sent_ >= count; });
    }
    size_t sent() {
        std::lock_guard lock(mutex_);
        return sent_;
    }

    // Answers from a simulated generator, each reply passed through `change` first.
    static Script simulator(sim::Instrument& instrument,
                            std::function<void(const std::string& line, std::vector<Answer>* answers)> change = {}) {
        // The instrument is held by reference and used on the server thread, so it must outlive
        // the Peer: declare it first.
        return [&instrument, change](const std::string& line) {
            instrument.write(reinterpret_cast<const uint8_t*>(line.data()), line.size(), true);
            std::vector<Answer> answers;
            while (instrument.hasReply()) answers.push_back(Answer{instrument.takeReply()});
            // Runs even when the line produced no reply, so `change` can add answers as well as
            // alter or clear them.
            if (change) change(line, &answers);
            return answers;
        };
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Due {
        Clock::time_point at;
        Answer answer;
    };

    // Makes a waiting poll return at once. If the write fails, the flags are still seen when the
    // poll times out, after 50 ms at most.
    void wake() {
        char c = 0;
        if (::write(wake_[1], &c, 1) < 0) {}
    }

    // Drops the half-received line and the waiting answers along with the connection, so that
    // nothing meant for the old client reaches the next one. It takes mutex_ itself, so the caller
    // must not hold it.
    void cut() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
        {
            std::lock_guard lock(mutex_);
            connected_ = false;
        }
        sentCv_.notify_all();
        line_.clear();
        due_.clear();
        held_.clear();
    }

    // In order of time, after those due at the same time.
    void schedule(Clock::time_point at, Answer a) {
        // Looks for the first answer due strictly later, which keeps equal times in order of
        // arrival: with 10, 20 and 20 waiting, a new 20 goes last and a 15 goes after the 10.
        auto it = std::find_if(due_.begin(), due_.end(), [&](const Due& d) { return d.at > at; });
        due_.insert(it, Due{at, std::move(a)});
    }

    void received(const std::string& line) {
        std::vector<Answer> answers;
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            // The script runs with mutex_ held, so setScript() cannot replace it during a call. A
            // script must therefore not call lines(), sent() or other methods that lock.
            if (script_) answers = script_(line);
        }
        Clock::time_point now = Clock::now();
        for (Answer& a : answers) {
            if (a.withNextAnswer) {
                // The delay of a held answer is not used: it takes the time of the next answer
                // that is not held. If A is held and the next line gives B after 30 ms, both are
                // due at 30 ms, A first.
                held_.push_back(std::move(a));
                continue;
            }
            Clock::time_point at = now + std::chrono::milliseconds(a.delayMs);
            for (Answer& h : held_) schedule(at, std::move(h));
            held_.clear();
            schedule(at, std::move(a));
        }
    }

    void run() {
        std::vector<char> buffer(65536);
        for (;;) {
            bool down;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                down = down_;
            }
            // The flag set by setDown() takes effect here, on the thread that owns the socket.
            if (down && client_ >= 0) cut();
            // The poll lasts 50 ms at most, less when an answer is due sooner: one due in 12 ms
            // gives 12, one already late gives 0.
            int waitMs = 50;
            Clock::time_point now = Clock::now();
            for (const Due& d : due_) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(d.at - now).count();
                waitMs = std::min<int>(waitMs, static_cast<int>(std::max<long long>(left, 0)));
            }
            // Without a client only the first two entries are polled, and the third keeps its zero
            // revents.
            pollfd p[3] = {{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}, {client_, POLLIN, 0}};
            ::poll(p, client_ >= 0 ? 3 : 2, waitMs);
            // Empties the pipe; a byte left in it would make each later poll return at once.
            if (p[0].revents & POLLIN) ::read(wake_[0], buffer.data(), buffer.size());
            if (p[1].revents & POLLIN) {
                int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                {
                    std::lock_guard lock(mutex_);
                    // Read again, because setDown() may have been called while the poll was
                    // waiting.
                    down = down_;
                }
                if (c >= 0 && down) {
                    ::close(c);
                } else if (c >= 0) {
                    cut();
                    client_ = c;
                    {
                        std::lock_guard lock(mutex_);
                        connected_ = true;
                    }
                    // Without this, the system could hold back a small answer to join it to a
                    // later one, which would upset the timing the script asks for.
                    int one = 1;
                    ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                }
            }
            if (client_ >= 0 && (p[2].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = ::recv(client_, buffer.data(), buffer.size(), 0);
                // Zero means that the other end has closed, a negative value an error; both end
                // the connection.
                if (n <= 0) {
                    cut();
                } else {
                    // TCP keeps no message boundaries: one recv may bring several lines or part of
                    // one, so line_ carries the unfinished part over to the next.
                    for (ssize_t i = 0; i < n; ++i) {
                        char b = buffer[static_cast<size_t>(i)];
                        // Either character ends a line and empty lines are skipped, so "*IDN?\r\n"
                        // gives one line: the LF finds line_ already empty.
                        if (b != '\r' && b != '\n') {
                            line_ += b;
                        } else if (!line_.empty()) {
                            std::string line;
                            line.swap(line_);
                            received(line);
                        }
                    }
                }
            }
            // Taken again after the poll, so an answer without delay to a line just received goes
            // out in this same pass.
            now = Clock::now();
            while (!due_.empty() && due_.front().at <= now && client_ >= 0) {
                // Moved out of the queue first, because cut() below empties due_.
                Answer a = std::move(due_.front().answer);
                due_.pop_front();
                size_t done = 0;
                // send may take only part of the bytes, so the rest is offered again until it is
                // all gone or the connection fails.
                while (done < a.bytes.size()) {
                    ssize_t n = ::send(client_, a.bytes.data() + done, a.bytes.size() - done, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    done += static_cast<size_t>(n);
                }
                // Cut before the count goes up, so once waitSent() has seen this answer the
                // connection is already closed.
                if (a.close) cut();
                {
                    std::lock_guard lock(mutex_);
                    ++sent_;
                }
                sentCv_.notify_all();
            }
        }
    }

    Script script_;
    // client_, line_, due_ and held_ belong to the server thread and need no lock; the destructor
    // touches client_ only after the join.
    int listen_ = -1, client_ = -1, wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable sentCv_;
    // Guarded by mutex_. connected_ repeats for other threads whether client_ is open, which is
    // what setDown() waits for.
    bool stop_ = false, down_ = false, connected_ = false;
    size_t sent_ = 0;
    std::vector<std::string> lines_;
    std::string line_;
    std::deque<Due> due_;
    std::vector<Answer> held_;
};

// The program looks for its generator on USB: this one answers over TCP.
class TcpGenerator : public visa::Backend {
public:
    static constexpr const char* kResource = "USB0::0xF4ED::0x7320::NET::INSTR";
    explicit TcpGenerator(std::string socket) : socket_(std::move(socket)) {}
    const char* name() const override { return "tcp-generator"; }
    std::vector<Found> find() override { return {Found{kResource, 0xF4ED}}; }
    bool handles(const std::string& resource) const override { return resource == kResource; }
    visa::Status open(const std::string&, uint32_t timeoutMs, std::unique_ptr<visa::Connection>* out) override {
        // The USB name only serves to be found: the connection goes to the socket resource given
        // at construction, with the caller's timeout.
        return visa::makeSocketBackend()->open(socket_, timeoutMs, out);
    }

private:
    std::string socket_;
};
