// A generator that records the bytes written to it and answers from a script.
#pragma once

#include "platform/visa/backend.h"
#include "platform/visa/visa.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// Stands in for a USB generator without any device or thread: the backend reports one fixed
// resource, and each connection it opens appends to the writes and consumes the queued replies.
// The test, the backend and the connections share one Script, so replies can be queued before
// connecting and the writes read after the connection is gone.
struct Script {
    std::vector<std::string> writes;   // one entry per viWrite
    std::deque<std::string> replies;   // one entry per reply message
    int openConnections = 0;
};

class ScriptConnection : public visa::Connection {
public:
    // The count goes up here and down in the destructor, so a test sees 0 once each connection is
    // released.
    explicit ScriptConnection(std::shared_ptr<Script> s) : s_(std::move(s)) { ++s_->openConnections; }
    ~ScriptConnection() override { --s_->openConnections; }
    visa::Status write(const uint8_t* data, size_t count, size_t* written, uint32_t) override {
        s_->writes.emplace_back(reinterpret_cast<const char*>(data), count);
        *written = count;
        return VI_SUCCESS;
    }
    visa::Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t) override {
        *got = 0;
        // With nothing queued the timeout is reported at once, without waiting.
        if (s_->replies.empty()) return VI_ERROR_TMO;
        std::string& r = s_->replies.front();
        size_t n = std::min(count, r.size());
        std::memcpy(buffer, r.data(), n);
        *got = n;
        // The part that did not fit stays at the front for the next read: a 10-byte reply read 4
        // bytes at a time gives 4, 4 and 2, and only the last read returns VI_SUCCESS.
        if (n < r.size()) {
            r.erase(0, n);
            return VI_SUCCESS_MAX_CNT;
        }
        s_->replies.pop_front();
        return VI_SUCCESS;
    }

    // As the byte-by-byte default, in one step: the message's end counts before the character.
    visa::Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t, uint8_t termChar) override {
        *got = 0;
        if (s_->replies.empty()) return VI_ERROR_TMO;
        std::string& r = s_->replies.front();
        size_t n = std::min(count, r.size());
        const void* hit = std::memchr(r.data(), termChar, n);
        // The character is part of what is returned. From "AB\nCD" with LF as the character, 3
        // bytes come back with VI_SUCCESS_TERM_CHAR and "CD" stays; from "AB\n" alone the message
        // ends there, so the result is VI_SUCCESS.
        if (hit) n = static_cast<size_t>(static_cast<const char*>(hit) - r.data()) + 1;
        std::memcpy(buffer, r.data(), n);
        *got = n;
        if (n == r.size()) {
            s_->replies.pop_front();
            return VI_SUCCESS;
        }
        r.erase(0, n);
        return hit ? VI_SUCCESS_TERM_CHAR : VI_SUCCESS_MAX_CNT;
    }

private:
    std::shared_ptr<Script> s_;
};

class ScriptBackend : public visa::Backend {
public:
    static constexpr const char* kResource = "USB0::0xF4ED::0x7320::SCRIPT::INSTR";
    explicit ScriptBackend(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    const char* name() const override { return "script"; }
    std::vector<Found> find() override { return {Found{kResource, 0xF4ED}}; }
    bool handles(const std::string& resource) const override { return resource == kResource; }
    visa::Status open(const std::string&, uint32_t, std::unique_ptr<visa::Connection>* out) override {
        *out = std::make_unique<ScriptConnection>(s_);
        return VI_SUCCESS;
    }

private:
    std::shared_ptr<Script> s_;
};
