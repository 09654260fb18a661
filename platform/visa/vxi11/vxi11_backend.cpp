// VXI-11 instruments: TCPIP[n]::host[::device]::INSTR, the core channel over ONC RPC.
#include "platform/visa/backend.h"
#include "platform/visa/logging.h"
#include "platform/visa/visa.h"
#include "platform/visa/vxi11/net.h"
#include "platform/visa/vxi11/rpc.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

namespace visa {

namespace {

using namespace vxi11;

constexpr uint32_t kOpenTimeoutMs = 2000;
// A reply is awaited this much longer than the instrument's own I/O timeout.
constexpr uint32_t kGraceMs = 1000;
// Bounds the wait for the destroy_link reply, so closing a silent instrument costs half a second,
// not a full I/O timeout.
constexpr uint32_t kDestroyMs = 500;
// Largest read asked in one call when the caller's buffer is larger.
constexpr uint32_t kMaxRequest = 16u << 20;
static_assert(kMaxRequest + 1024 < kMaxReply, "a whole read's reply fits in a record taken");
constexpr size_t kReadAhead = 64 * 1024;

// Atomic, so two openLink calls running at once still draw different numbers.
std::atomic<int32_t> gClientId{0x5A45};

// An unlimited deadline must come back untouched: adding a second to the largest time_point would
// overflow.
Clock::time_point withGrace(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) return deadline;
    return deadline + std::chrono::milliseconds(kGraceMs);
}

// What the instrument is told to wait: the time left now, so later calls of one operation get
// shorter limits. A negative msLeft stands for no limit.
uint32_t ioTimeout(Clock::time_point deadline) {
    int left = msLeft(deadline);
    return left < 0 ? VI_TMO_INFINITE : static_cast<uint32_t>(left);
}

// Turns the error field of a reply into a VISA status. It is separate from the transport status: a
// call can succeed as RPC while the instrument refuses it, so both are checked.
Status fromDeviceError(int32_t error) {
    switch (error) {
    case kNoError: return VI_SUCCESS;
    case kIoTimeout: return VI_ERROR_TMO;
    case kDeviceLocked: return VI_ERROR_RSRC_LOCKED;
    case kInvalidLink: return VI_ERROR_CONN_LOST;   // the instrument forgot the link
    default: return VI_ERROR_IO;
    }
}

// One granted link. Its requests share one channel and one reply buffer, so calls must not
// overlap. The three ahead members carry read state from one read to the next.
class Vxi11Connection : public Connection {
public:
    // The floor of 1024 also protects the write loop: a maximum of 0 would give empty chunks,
    // which the no-progress test lets through, and the loop would not advance.
    Vxi11Connection(std::unique_ptr<RpcChannel> rpc, int32_t lid, uint32_t maxRecvSize)
        : rpc_(std::move(rpc)), lid_(lid), maxRecv_(std::max<uint32_t>(maxRecvSize, 1024)) {}

    ~Vxi11Connection() override {
        // A lost channel cannot carry destroy_link, so no time is spent on it. Otherwise the
        // outcome is ignored, as a destructor has nobody to report it to.
        if (rpc_->lost()) return;
        int32_t lid = lid_, error = 0;
        callFor(kDestroyLink, lid, &error, deadlineAfter(kDestroyMs));
    }

    // Static so that open() can create the link through it.
    template <class Args, class Result>
    static Status call(RpcChannel& rpc, uint32_t procedure, Args& args, size_t argsRoom, Result* result,
                       Clock::time_point deadline, std::vector<uint8_t>* reply) {
        // Sends header and arguments as one record, then decodes the result found at offset `at`
        // of the reply. A transport failure passes through unchanged; a result that cannot be
        // decoded is VI_ERROR_IO. Success only says that a result arrived: its error field is
        // still to be checked by the caller.
        std::vector<uint8_t> out;
        Xdr x(&out, kHeaderRoom + argsRoom);
        if (!encodeCall(x, {rpc.nextXid(), kCoreProgram, kCoreVersion, procedure}) || !code(x, args))
            return VI_ERROR_SYSTEM_ERROR;
        x.finishRecord();
        size_t at = 0;
        Status st = rpc.call(out, deadline, reply, &at);
        if (st != VI_SUCCESS) return st;
        Xdr r(reply->data() + at, reply->size() - at);
        return code(r, *result) ? VI_SUCCESS : VI_ERROR_IO;
    }

    Status write(const uint8_t* data, size_t count, size_t* written, uint32_t timeoutMs) override {
        *written = 0;
        auto deadline = deadlineAfter(timeoutMs);
        // Tested at the end, so a write of zero bytes still sends one empty message carrying END.
        do {
            // With count 2500 and maxRecv_ 1024 the chunks are 1024, 1024 and 452 if each is taken
            // whole. After a partial take, the next chunk starts at the first byte not accepted.
            size_t chunk = std::min<size_t>(count - *written, maxRecv_);
            DeviceWriteParms p;
            p.lid = lid_;
            p.ioTimeout = ioTimeout(deadline);
            // Set only on a chunk that reaches the end of the data; earlier, the instrument would
            // take a fragment for the whole message.
            p.flags = *written + chunk == count ? kFlagEnd : 0;
            p.data = {data + *written, static_cast<uint32_t>(chunk)};
            DeviceWriteResp r;
            Status st = callFor(kDeviceWrite, p, &r, withGrace(deadline), chunk + 32);
            if (st != VI_SUCCESS) return st;
            *written += std::min<size_t>(r.size, chunk);
            // Looked at after the accepted bytes are counted, so *written is right even when the
            // write stops halfway.
            if (r.error != kNoError) return fromDeviceError(r.error);
            if (r.size == 0 && chunk > 0) return VI_ERROR_IO;   // no progress
        } while (*written < count);
        return VI_SUCCESS;
    }

    Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) override {
        return readUntil(buffer, count, got, timeoutMs, -1);
    }

    Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar) override {
        return readUntil(buffer, count, got, timeoutMs, termChar);
    }

    void discardInput() override {
        ahead_.clear();
        // Must return to 0 along with the clear: readUntil refills ahead_ without touching the
        // position, and an old one would skip new bytes.
        aheadPos_ = 0;
        aheadEnd_ = false;
    }

    Status clear() override {
        // Done before the call, so the old bytes are gone even if the clear then fails.
        discardInput();
        DeviceGenericParms p;
        p.lid = lid_;
        p.ioTimeout = 2000;
        int32_t error = 0;
        Status st = callFor(kDeviceClear, p, &error, withGrace(deadlineAfter(p.ioTimeout)));
        return st != VI_SUCCESS ? st : fromDeviceError(error);
    }

private:
    template <class Args, class Result>
    Status callFor(uint32_t procedure, Args& args, Result* result, Clock::time_point deadline, size_t room = 32) {
        return call(*rpc_, procedure, args, room, result, deadline, &reply_);
    }

    // Reads ask the instrument for at least kReadAhead bytes: what comes beyond the count
    // waits in ahead_ for the next read, saving a call per piece of a reply read in pieces.
    Status readUntil(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, int termChar) {
        *got = 0;
        if (count == 0) return VI_SUCCESS_MAX_CNT;
        if (aheadPos_ < ahead_.size()) {
            size_t n = std::min(count, ahead_.size() - aheadPos_);
            bool term = false;
            // Kept bytes are searched here, since this read may have another terminator than the
            // one that fetched them. The terminator is delivered too: found at offset 4, n becomes
            // 5.
            if (termChar >= 0) {
                if (const void* hit = std::memchr(ahead_.data() + aheadPos_, termChar, n)) {
                    n = static_cast<size_t>(static_cast<const uint8_t*>(hit) - (ahead_.data() + aheadPos_)) + 1;
                    term = true;
                }
            }
            std::memcpy(buffer, ahead_.data() + aheadPos_, n);
            aheadPos_ += n;
            *got = n;
            if (aheadPos_ == ahead_.size()) {
                ahead_.clear();
                aheadPos_ = 0;
                // END is reported only with the last kept byte, and wins over the terminator and
                // the full count. Without it, a read still short of its count goes on to the
                // instrument.
                if (aheadEnd_) {
                    aheadEnd_ = false;
                    return VI_SUCCESS;
                }
            }
            if (term) return VI_SUCCESS_TERM_CHAR;
            if (*got == count) return VI_SUCCESS_MAX_CNT;
        }
        // Reached only with ahead_ empty and aheadPos_ at 0, so the assign below loses nothing.
        // The timeout starts here, after the kept bytes were served.
        auto deadline = deadlineAfter(timeoutMs);
        for (;;) {
            DeviceReadParms p;
            p.lid = lid_;
            // Bounded both ways: a count of 10 asks for 65536 bytes, a count of 100 MiB asks for
            // 16 MiB at a time.
            p.requestSize = static_cast<uint32_t>(std::min<size_t>(std::max(count - *got, kReadAhead), kMaxRequest));
            p.ioTimeout = ioTimeout(deadline);
            if (termChar >= 0) {
                p.flags = kFlagTermCharSet;
                p.termChar = termChar;
            }
            DeviceReadResp r;
            Status st = callFor(kDeviceRead, p, &r, withGrace(deadline));
            if (st != VI_SUCCESS) return st;
            size_t n = std::min<size_t>(r.data.size, count - *got);
            if (n) std::memcpy(buffer + *got, r.data.data, n);
            *got += n;
            if (n < r.data.size) {   // beyond the count: kept with the reply's END, if it came
                // For a count of 10 and a reply of 500 bytes, 490 are kept here. The buffer is
                // full, hence VI_SUCCESS_MAX_CNT; an END that came is left for the read that takes
                // the last of the 490.
                ahead_.assign(r.data.data + n, r.data.data + r.data.size);
                aheadEnd_ = (r.reason & kReasonEnd) != 0;
                return r.error != kNoError ? fromDeviceError(r.error) : VI_SUCCESS_MAX_CNT;
            }
            if (r.error != kNoError) return fromDeviceError(r.error);
            if (r.reason & kReasonEnd) return VI_SUCCESS;
            if (r.reason & kReasonTermChar) return VI_SUCCESS_TERM_CHAR;
            if (*got == count) return VI_SUCCESS_MAX_CNT;
            // Ends the loop when the time is gone and the instrument answers with no data, error
            // or reason.
            if (n == 0 && msLeft(deadline) == 0) return VI_ERROR_TMO;
        }
    }

    std::unique_ptr<RpcChannel> rpc_;
    int32_t lid_;
    uint32_t maxRecv_;
    std::vector<uint8_t> reply_;
    std::vector<uint8_t> ahead_;   // received beyond what was read, from aheadPos_
    size_t aheadPos_ = 0;
    bool aheadEnd_ = false;   // END came after the last byte of ahead_
};

// "INST0" -> "inst0": device names are sent in lower case, as instruments announce them.
std::string deviceName(const std::string& canonical) {
    // "TCPIP0::host::INST0::INSTR" has its separators at 6, 12 and 19, so 5 characters from 14
    // give "INST0". With no device part there is no third separator, and "inst0" is used.
    size_t a = canonical.find("::");
    size_t b = canonical.find("::", a + 2);
    size_t c = canonical.find("::", b + 2);
    std::string d = b == std::string::npos || c == std::string::npos ? "inst0" : canonical.substr(b + 2, c - b - 2);
    for (char& ch : d) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return d;
}

class Vxi11Backend : public Backend {
public:
    const char* name() const override { return "vxi11"; }
    std::vector<Found> find() override { return {}; }   // listed by the LAN discovery
    bool handles(const std::string& resource) const override {
        ResourceName r;
        return parseResource(resource, &r) && r.kind == ResourceName::TcpipInstr;
    }
    Status open(const std::string& resource, uint32_t timeoutMs, std::unique_ptr<Connection>* out) override {
        ResourceName r;
        if (!parseResource(resource, &r) || r.kind != ResourceName::TcpipInstr) return VI_ERROR_INV_RSRC_NAME;
        // The whole opening waits the time given; none given (no lock wait asked): a default.
        const auto deadline = deadlineAfter(timeoutMs ? timeoutMs : kOpenTimeoutMs);
        // Lookup, connection and link creation share one deadline: if the lookup takes 600 of the
        // default 2000 ms, the connection gets the 1400 left.
        uint16_t port =
            portmapGetPort(r.host, portmapPortFromEnvironment(), kCoreProgram, kCoreVersion, ioTimeout(deadline));
        if (port == 0) {
            qCDebug(lcVisa, "%s: no VXI-11 core channel registered with the port mapper", resource.c_str());
            return VI_ERROR_RSRC_NFOUND;
        }
        int fd = connectTcp(r.host, port, ioTimeout(deadline));
        if (fd < 0) return VI_ERROR_RSRC_NFOUND;
        Status st = openLink(std::make_unique<RpcChannel>(fd), deviceName(r.canonical), deadline, out);
        if (st < 0) qCDebug(lcVisa, "%s: no link (status 0x%08X)", resource.c_str(), static_cast<unsigned>(st));
        return st;
    }
};

}   // namespace

namespace vxi11 {

// The connection object is built only once the link is granted, so its destructor never sends
// destroy_link for a refused one. On failure *out is left alone and the channel goes with rpc.
Status openLink(std::unique_ptr<RpcChannel> rpc, const std::string& device, Clock::time_point deadline,
                std::unique_ptr<Connection>* out) {
    CreateLinkParms p;
    p.clientId = gClientId++;
    p.device = {reinterpret_cast<const uint8_t*>(device.data()), static_cast<uint32_t>(device.size())};
    CreateLinkResp link;
    std::vector<uint8_t> reply;
    Status st = Vxi11Connection::call(*rpc, kCreateLink, p, device.size() + 32, &link, deadline, &reply);
    // A timeout stays distinct; other transport failures become "resource not found".
    if (st != VI_SUCCESS) return st == VI_ERROR_TMO ? VI_ERROR_TMO : VI_ERROR_RSRC_NFOUND;
    if (link.error != kNoError) {
        qCDebug(lcVisa, "create_link refused (error %d)", link.error);
        return link.error == kDeviceLocked ? VI_ERROR_RSRC_LOCKED : VI_ERROR_RSRC_NFOUND;
    }
    *out = std::make_unique<Vxi11Connection>(std::move(rpc), link.lid, link.maxRecvSize);
    return VI_SUCCESS;
}

}   // namespace vxi11

std::shared_ptr<Backend> makeVxi11Backend() { return std::make_shared<Vxi11Backend>(); }

}   // namespace visa
