/*
 * Carries messages over USB bulk endpoints behind 12-byte USBTMC headers and repairs the link when
 * a transfer fails. A write is cut into tagged packets; a read sends a request packet and then
 * collects the reply that bears the same tag. Failures go through fail() or protocolError(), which
 * abort the transfer by control requests and fall back on a device clear. A NoDevice result sets
 * lost_ for good, after which nothing more is sent. Bytes received past a termination character
 * wait in held_ and are served before the device is asked again.
 */
#include "platform/visa/usb/usbtmc.h"
#include "platform/visa/logging.h"
#include "platform/visa/visa.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace visa::usb {

namespace {

constexpr uint8_t kDevDepMsgOut = 1;
constexpr uint8_t kRequestDevDepMsgIn = 2;
// Same value as the request above; the direction of the transfer tells the two apart.
constexpr uint8_t kDevDepMsgIn = 2;

constexpr uint8_t kInitiateAbortBulkOut = 1;
constexpr uint8_t kCheckAbortBulkOutStatus = 2;
constexpr uint8_t kInitiateAbortBulkIn = 3;
constexpr uint8_t kCheckAbortBulkInStatus = 4;
constexpr uint8_t kInitiateClear = 5;
constexpr uint8_t kCheckClearStatus = 6;

constexpr uint8_t kToEndpoint = 0xA2;    // device to host, class, endpoint
constexpr uint8_t kToInterface = 0xA1;   // device to host, class, interface

constexpr uint8_t kStatusSuccess = 0x01;
constexpr uint8_t kStatusPending = 0x02;
// The device has no such transfer under way, so the abort routines take it as nothing left to
// abort rather than as a failure.
constexpr uint8_t kStatusNotInProgress = 0x81;

// Recovery after a failed transfer stays around a second at worst.
constexpr uint32_t kControlTimeoutMs = 250;
constexpr uint32_t kDrainTimeoutMs = 20;
// Bounds the status polls of an abort or a clear, and also the number of reads in one drain.
constexpr int kMaxPolls = 25;

using Clock = std::chrono::steady_clock;

// Works byte by byte, so the order is little-endian on any host: 4084 (0x0FF4) is stored as F4 0F
// 00 00.
void putLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
uint32_t getLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// m must not be 0. roundUp(17, 4) is 20 / 4 * 4 = 20, and a multiple such as 16 stays 16.
size_t roundUp(size_t n, size_t m) { return (n + m - 1) / m * m; }

// Milliseconds left before the deadline; 0 when it has passed.
class Deadline {
public:
    // kInfinite is kept as a flag, since as a number of milliseconds it would be a finite wait.
    explicit Deadline(uint32_t ms)
        : infinite_(ms == UsbTransport::kInfinite),
          end_(Clock::now() + std::chrono::milliseconds(infinite_ ? 0 : ms)) {}
    uint32_t left() const {
        if (infinite_) return UsbTransport::kInfinite;
        // The cast truncates, so a rest below 1 ms counts as expired; the transport takes no
        // finite timeout under 1 ms.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return ms > 0 ? uint32_t(ms) : 0;
    }

private:
    // Must stay declared before end_, whose initialiser reads it.
    bool infinite_;
    Clock::time_point end_;
};

}   // namespace

Status toStatus(UsbResult r) {
    switch (r) {
    case UsbResult::Ok: return VI_SUCCESS;
    case UsbResult::Timeout: return VI_ERROR_TMO;
    case UsbResult::NoDevice: return VI_ERROR_CONN_LOST;
    case UsbResult::Busy: return VI_ERROR_RSRC_BUSY;
    case UsbResult::Access: return VI_ERROR_RSRC_LOCKED;
    case UsbResult::NotFound: return VI_ERROR_RSRC_NFOUND;
    case UsbResult::Stall:
    case UsbResult::Overflow:
    case UsbResult::Error: return VI_ERROR_IO;
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // about a new enumerator that has no case.
    return VI_ERROR_IO;
}

// Hex fields are padded to four digits: vendor 0x1234, product 0xA, serial X1 and interface 2 give
// USB0::0x1234::0x000A::X1::2::INSTR.
std::string resourceName(uint16_t vendor, uint16_t product, const std::string& serial, uint8_t interfaceNumber) {
    char head[40];
    std::snprintf(head, sizeof head, "USB0::0x%04X::0x%04X::", vendor, product);
    std::string name = head + serial;
    if (interfaceNumber != 0) name += "::" + std::to_string(interfaceNumber);
    return name + "::INSTR";
}

UsbtmcConnection::UsbtmcConnection(std::unique_ptr<UsbTransport> transport) : transport_(std::move(transport)) {}

UsbtmcConnection::~UsbtmcConnection() = default;

// Replies and aborts refer to a transfer by this tag. After 255 comes 255 % 255 + 1 = 1.
uint8_t UsbtmcConnection::nextTag() {
    tag_ = uint8_t(tag_ % 255 + 1);   // 1..255, never 0
    return tag_;
}

// One deadline covers all packets of the call. *written grows only after a whole packet has gone
// out, so after a failure it leaves out the broken one. A count of 0 sends nothing and succeeds.
Status UsbtmcConnection::write(const uint8_t* data, size_t count, size_t* written, uint32_t timeoutMs) {
    size_t sent = 0;
    if (written) *written = 0;
    if (lost_) return VI_ERROR_CONN_LOST;
    Deadline deadline(timeoutMs);
    std::vector<uint8_t> packet;
    while (sent < count) {
        size_t chunk = std::min(count - sent, kMaxOutPayload);
        // Only the final packet carries EOM: 5000 bytes go as 4084 without it and 916 with it,
        // which the device sees as one message.
        bool last = sent + chunk == count;
        uint8_t tag = nextTag();
        // The packet is zero-padded to a multiple of 4, while the header states the true length: 5
        // payload bytes make 17, sent as 20.
        packet.assign(roundUp(12 + chunk, 4), 0);
        packet[0] = kDevDepMsgOut;
        packet[1] = tag;
        packet[2] = uint8_t(~tag);
        putLe32(&packet[4], uint32_t(chunk));
        packet[8] = last ? 1 : 0;   // EOM
        std::memcpy(&packet[12], data + sent, chunk);
        uint32_t left = deadline.left();
        if (left == 0) return fail(UsbResult::Timeout, false, tag);
        size_t done = 0;
        UsbResult r = transport_->bulkOut(packet.data(), packet.size(), &done, left);
        // A partly sent packet is treated as a failure, because its header promised more bytes
        // than the device received.
        if (r == UsbResult::Ok && done != packet.size()) r = UsbResult::Error;
        if (r != UsbResult::Ok) return fail(r, false, tag);
        sent += chunk;
        if (written) *written = sent;
    }
    return VI_SUCCESS;
}

// Leaves held_ in place even when used up, so the caller can still look at heldEnd_ before it
// calls discardInput().
size_t UsbtmcConnection::takeHeld(uint8_t* buffer, size_t count) {
    size_t n = std::min(count, held_.size() - heldAt_);
    if (n) std::memcpy(buffer, held_.data() + heldAt_, n);
    heldAt_ += n;
    return n;
}

// Touches only bytes already received; nothing is asked of the device. The read methods also use
// it to reset an emptied store.
void UsbtmcConnection::discardInput() {
    held_.clear();
    heldAt_ = 0;
    heldEnd_ = false;
}

// Held bytes come first. If they end a message or fill the buffer, the device is not touched;
// otherwise the rest of the buffer is filled from it.
Status UsbtmcConnection::read(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) {
    if (got) *got = 0;
    size_t have = takeHeld(buffer, count);
    if (have) {
        // Has to be worked out before discardInput() resets heldEnd_.
        bool end = heldAt_ == held_.size() && heldEnd_;
        if (heldAt_ == held_.size()) discardInput();
        if (got) *got = have;
        if (end) return VI_SUCCESS;
        if (have == count) return VI_SUCCESS_MAX_CNT;
    }
    size_t more = 0;
    Status st = readDevice(buffer + have, count - have, &more, timeoutMs);
    // Held bytes already handed over count even when the device read fails.
    if (got) *got = have + more;
    return st;
}

// Reads in large requests and searches afterwards, keeping the surplus for the next call. If
// "A\nBC" arrives with its end mark, the caller gets "A\n" and "BC" stays in held_ with heldEnd_
// set. Unlike in read(), got must not be null.
Status UsbtmcConnection::readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar) {
    *got = 0;
    size_t have = 0;
    if (heldAt_ < held_.size()) {
        size_t n = std::min(count, held_.size() - heldAt_);
        const void* hit = std::memchr(held_.data() + heldAt_, termChar, n);
        // The + 1 takes in the termination character itself.
        if (hit) n = static_cast<size_t>(static_cast<const uint8_t*>(hit) - (held_.data() + heldAt_)) + 1;
        bool end = heldEnd_ && heldAt_ + n == held_.size();
        have = takeHeld(buffer, n);
        if (heldAt_ == held_.size()) discardInput();
        *got = have;
        // The end of the message outranks the termination character when both fall on the same
        // byte.
        if (end) return VI_SUCCESS;
        if (hit) return VI_SUCCESS_TERM_CHAR;
        if (have == count) return VI_SUCCESS_MAX_CNT;
    }
    size_t more = 0;
    Status st = readDevice(buffer + have, count - have, &more, timeoutMs);
    size_t total = have + more;
    *got = total;
    if (st < 0) return st;
    // The held part was searched above, so only the new bytes are looked at.
    const void* hit = std::memchr(buffer + have, termChar, more);
    if (!hit) return st;
    size_t n = static_cast<size_t>(static_cast<const uint8_t*>(hit) - buffer) + 1;
    if (n == total) return st == VI_SUCCESS ? VI_SUCCESS : VI_SUCCESS_TERM_CHAR;
    // No unread bytes are overwritten: the device is read only once held_ has been used up.
    held_.assign(buffer + n, buffer + total);
    heldAt_ = 0;
    // readDevice() returns VI_SUCCESS only when the device set EOM, so the surplus then ends the
    // message.
    heldEnd_ = st == VI_SUCCESS;
    *got = n;
    return VI_SUCCESS_TERM_CHAR;
}

// Repeats requests until a reply carries EOM or the buffer is full. VI_SUCCESS means EOM, even if
// the buffer is exactly full; VI_SUCCESS_MAX_CNT means the buffer filled first. A shorter reply
// without EOM leads to another request under a new tag.
Status UsbtmcConnection::readDevice(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) {
    size_t have = 0;
    if (got) *got = 0;
    if (lost_) return VI_ERROR_CONN_LOST;
    Deadline deadline(timeoutMs);
    // The lower bound keeps roundUp() from dividing by 0.
    const size_t mps = std::max<size_t>(transport_->bulkInPacketSize(), 4);
    std::vector<uint8_t> rx, more;
    while (have < count) {
        size_t ask = std::min(count - have, kMaxInRequest);
        uint8_t tag = nextTag();
        uint8_t req[12] = {kRequestDevDepMsgIn, tag, uint8_t(~tag), 0};
        putLe32(req + 4, uint32_t(ask));
        uint32_t left = deadline.left();
        if (left == 0) return fail(UsbResult::Timeout, true, tag);
        size_t done = 0;
        UsbResult r = transport_->bulkOut(req, sizeof req, &done, left);
        if (r == UsbResult::Ok && done != sizeof req) r = UsbResult::Error;
        // The request itself travels on the OUT endpoint, so that is the direction to abort.
        if (r != UsbResult::Ok) return fail(r, false, tag);

        // One transfer: header, payload, alignment; it may come in several short pieces.
        rx.clear();
        size_t expected = 0;   // header + payload, known once the header is in
        while (rx.size() < 12 || rx.size() < expected) {
            size_t want = expected ? expected - rx.size() : 12 + ask;
            // The 3 leaves room for alignment bytes, and bulkIn() needs a multiple of the packet
            // size. Asking for 100 with 64-byte packets gives 112 + 3 = 115, rounded to 128.
            more.resize(roundUp(want + 3, mps));
            left = deadline.left();
            if (left == 0) return fail(UsbResult::Timeout, true, tag);
            done = 0;
            r = transport_->bulkIn(more.data(), more.size(), &done, left);
            rx.insert(rx.end(), more.begin(), more.begin() + std::min(done, more.size()));
            if (r != UsbResult::Ok) return fail(r, true, tag);
            if (!expected && rx.size() >= 12) {
                // A reply to another request is refused here by its tag.
                if (rx[0] != kDevDepMsgIn || rx[1] != tag || rx[2] != uint8_t(~tag)) return protocolError(tag);
                uint32_t size = getLe32(&rx[4]);
                // ask never exceeds the free space, so this check keeps the memcpy below inside
                // the caller's buffer.
                if (size > ask) return protocolError(tag);
                expected = 12 + size;
            }
        }
        // rx may also hold alignment bytes; only the length from the header is copied.
        uint32_t size = uint32_t(expected - 12);
        bool eom = rx[8] & 1;
        if (size) std::memcpy(buffer + have, rx.data() + 12, size);
        have += size;
        if (got) *got = have;
        if (eom) return VI_SUCCESS;
    }
    return VI_SUCCESS_MAX_CNT;
}

Status UsbtmcConnection::clear() {
    if (lost_) return VI_ERROR_CONN_LOST;
    // lost_ is read again because the clear may itself discover that the device is gone.
    return clearDevice() ? VI_SUCCESS : (lost_ ? VI_ERROR_CONN_LOST : VI_ERROR_IO);
}

// A device that is gone gets no recovery. Otherwise the transfer is aborted, and the device is
// cleared only if the abort fails. The caller still receives the status of the first failure, so a
// timeout stays VI_ERROR_TMO, unless the link is lost on the way.
Status UsbtmcConnection::fail(UsbResult r, bool inDirection, uint8_t tag) {
    if (r == UsbResult::NoDevice) {
        qCDebug(lcUsb, "device gone: link lost");
        lost_ = true;
        return VI_ERROR_CONN_LOST;
    }
    qCDebug(lcUsb, "bulk %s transfer %u failed (%d): aborting it", inDirection ? "IN" : "OUT", tag, int(r));
    bool ok = inDirection ? abortBulkIn(tag) : abortBulkOut(tag);
    if (!ok && !lost_) clearDevice();
    if (lost_) return VI_ERROR_CONN_LOST;
    return toStatus(r);
}

Status UsbtmcConnection::protocolError(uint8_t tag) {
    qCDebug(lcUsb, "bulk IN transfer %u: malformed header, aborting it", tag);
    if (!abortBulkIn(tag) && !lost_) clearDevice();
    return lost_ ? VI_ERROR_CONN_LOST : VI_ERROR_IO;
}

// Stops at a short transfer, at an error or timeout, or after kMaxPolls full buffers. Only
// NoDevice is recorded; other results just end the drain.
void UsbtmcConnection::drainBulkIn() {
    size_t mps = std::max<size_t>(transport_->bulkInPacketSize(), 4);
    // A whole number of packets, so a transfer that leaves it partly empty must have ended.
    std::vector<uint8_t> sink(roundUp(4096, mps));
    for (int i = 0; i < kMaxPolls; ++i) {
        size_t done = 0;
        UsbResult r = transport_->bulkIn(sink.data(), sink.size(), &done, kDrainTimeoutMs);
        if (r == UsbResult::NoDevice) lost_ = true;
        if (r != UsbResult::Ok || done < sink.size()) return;   // short packet: end of transfer
    }
}

// True means the transfer is over and the connection usable; false makes the callers try a device
// clear unless the link is lost.
bool UsbtmcConnection::abortBulkIn(uint8_t tag) {
    uint8_t st[8] = {};
    size_t done = 0;
    UsbResult r = transport_->controlIn(kToEndpoint, kInitiateAbortBulkIn, tag, transport_->bulkInAddress(), st, 2,
                                        &done, kControlTimeoutMs);
    if (r == UsbResult::NoDevice) lost_ = true;
    if (r != UsbResult::Ok || done < 1) return false;
    if (st[0] == kStatusNotInProgress) {
        drainBulkIn();   // a reply may still sit in the device
        return !lost_;
    }
    if (st[0] != kStatusSuccess) return false;
    for (int i = 0; i < kMaxPolls; ++i) {
        // Queued data is read away before each poll, since the device may not finish the abort
        // while it has bytes to send.
        drainBulkIn();
        if (lost_) return false;
        std::memset(st, 0, sizeof st);
        r = transport_->controlIn(kToEndpoint, kCheckAbortBulkInStatus, 0, transport_->bulkInAddress(), st, 8, &done,
                                  kControlTimeoutMs);
        if (r == UsbResult::NoDevice) lost_ = true;
        if (r != UsbResult::Ok || done < 1) return false;
        if (st[0] == kStatusSuccess) return true;
        if (st[0] != kStatusPending) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Same polling as for bulk IN, but with nothing to drain. A completed abort counts as a success
// only once the halt on the OUT endpoint is cleared too.
bool UsbtmcConnection::abortBulkOut(uint8_t tag) {
    uint8_t st[8] = {};
    size_t done = 0;
    UsbResult r = transport_->controlIn(kToEndpoint, kInitiateAbortBulkOut, tag, transport_->bulkOutAddress(), st, 2,
                                        &done, kControlTimeoutMs);
    if (r == UsbResult::NoDevice) lost_ = true;
    if (r != UsbResult::Ok || done < 1) return false;
    if (st[0] == kStatusNotInProgress) return true;
    if (st[0] != kStatusSuccess) return false;
    for (int i = 0; i < kMaxPolls; ++i) {
        std::memset(st, 0, sizeof st);
        r = transport_->controlIn(kToEndpoint, kCheckAbortBulkOutStatus, 0, transport_->bulkOutAddress(), st, 8, &done,
                                  kControlTimeoutMs);
        if (r == UsbResult::NoDevice) lost_ = true;
        if (r != UsbResult::Ok || done < 1) return false;
        if (st[0] == kStatusSuccess) {
            r = transport_->clearHalt(false);
            if (r == UsbResult::NoDevice) lost_ = true;
            return r == UsbResult::Ok;
        }
        if (st[0] != kStatusPending) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Addresses the interface rather than one endpoint, so it needs no tag. It serves clear() and is
// the last resort after a failed abort.
bool UsbtmcConnection::clearDevice() {
    uint8_t st[2] = {};
    size_t done = 0;
    UsbResult r = transport_->controlIn(kToInterface, kInitiateClear, 0, transport_->interfaceNumber(), st, 1, &done,
                                        kControlTimeoutMs);
    if (r == UsbResult::NoDevice) lost_ = true;
    if (r != UsbResult::Ok || done < 1 || st[0] != kStatusSuccess) return false;
    for (int i = 0; i < kMaxPolls; ++i) {
        st[0] = st[1] = 0;
        r = transport_->controlIn(kToInterface, kCheckClearStatus, 0, transport_->interfaceNumber(), st, 2, &done,
                                  kControlTimeoutMs);
        if (r == UsbResult::NoDevice) lost_ = true;
        if (r != UsbResult::Ok || done < 1) return false;
        if (st[0] == kStatusSuccess) break;
        if (st[0] != kStatusPending) return false;
        // Bit 0 of the second byte reports data waiting on bulk IN; draining then takes the place
        // of the pause.
        if (st[1] & 1)
            drainBulkIn();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Leaving the loop normally would go on to clearHalt() as after a success, so a last poll
        // still pending has to fail here.
        if (i == kMaxPolls - 1) return false;
    }
    r = transport_->clearHalt(false);
    if (r == UsbResult::NoDevice) lost_ = true;
    return r == UsbResult::Ok;
}

}   // namespace visa::usb
