// TCP plumbing of the LAN backends (raw socket, VXI-11): deadlines and connecting within a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace visa {

using Clock = std::chrono::steady_clock;

// Deadline after `ms` (VI_TMO_INFINITE: none).
Clock::time_point deadlineAfter(uint32_t ms);
// Milliseconds left until the deadline, for poll(); -1 when there is none.
int msLeft(Clock::time_point deadline);

// A connected, non-blocking TCP socket (TCP_NODELAY, keep-alive, close-on-exec), or -1.
int connectTcp(const std::string& host, uint16_t port, uint32_t timeoutMs);

}   // namespace visa
