/*
 * Turns RPC messages into bytes and back. An encoder writes a header and a message into a vector
 * behind four reserved bytes, and finishRecord() then fills those with the record mark. In the
 * other direction, RecordReader joins the fragments of a TCP stream into one record, which a
 * decoding stream then reads, header first. The message functions serve both directions, because
 * the stream knows whether it writes or reads, so the field order in each is the wire order and
 * must not change.
 */
#include "platform/visa/vxi11/rpc.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace visa::vxi11 {

namespace {

constexpr uint32_t kCall = 0, kReply = 1, kRpcVersion = 2, kMsgAccepted = 0, kAuthNone = 0;
// The longest credential or verifier body that ONC RPC permits.
constexpr uint32_t kMaxAuth = 400;

// An opaque_auth: flavor and body (skipped when decoding).
bool auth(Xdr& x) {
    // Encoding writes flavor 0 and length 0, 8 bytes in all; decoding accepts whatever flavor
    // arrives.
    uint32_t flavor = kAuthNone;
    Bytes body;
    return x.u32(flavor) && x.bytes(body, kMaxAuth);
}

}   // namespace

// The XDR stream keeps a raw pointer into the vector, so the vector must not be resized until
// finishRecord(). Encoding beyond the capacity fails instead of growing it.
Xdr::Xdr(std::vector<uint8_t>* out, size_t capacity) : out_(out) {
    out->resize(4 + capacity);
    xdrmem_create(&x_, reinterpret_cast<char*>(out->data() + 4), static_cast<u_int>(capacity), XDR_ENCODE);
}

Xdr::Xdr(const uint8_t* data, size_t size) {
    xdrmem_create(&x_, const_cast<char*>(reinterpret_cast<const char*>(data)), static_cast<u_int>(size), XDR_DECODE);
}

bool Xdr::boolean(bool& v) {
    // XDR's bool_t is an int, so the value passes through a local of that type.
    bool_t b = v;
    if (!xdr_bool(&x_, &b)) return false;
    v = b != 0;
    return true;
}

bool Xdr::bytes(Bytes& b, uint32_t max) {
    uint32_t n = b.size;
    // The length is checked against max in both directions, before any of the data is touched.
    if (!xdr_u_int(&x_, &n) || n > max) return false;
    if (x_.x_op == XDR_ENCODE)
        return n == 0 || xdr_opaque(&x_, const_cast<char*>(reinterpret_cast<const char*>(b.data)), n);
    b.size = n;
    b.data = nullptr;
    if (n == 0) return true;
    // Pointing into the stream's buffer: the padded length is taken whole.
    const u_int padded = (n + 3) & ~3u;
    // For n = 5 the padded length is 8: the stream moves on by 8 while b.size stays 5, so the
    // padding is not seen as data. A null result means that the buffer ends before the announced
    // length.
    auto* p = reinterpret_cast<const uint8_t*>(xdr_inline(&x_, static_cast<int>(padded)));
    if (!p) return false;
    b.data = p;
    return true;
}

// For encoding streams only, and last: a message of 56 bytes gets the mark 0x80000038, and the
// vector shrinks to 60 bytes. The top bit says that no further fragment follows.
void Xdr::finishRecord() {
    uint32_t length = static_cast<uint32_t>(xdr_getpos(&x_));
    uint32_t mark = htonl(0x80000000u | length);
    std::memcpy(out_->data(), &mark, 4);
    out_->resize(4 + length);
}

bool code(Xdr& x, CreateLinkParms& m) {
    return x.i32(m.clientId) && x.boolean(m.lockDevice) && x.u32(m.lockTimeout) && x.bytes(m.device, 256);
}
bool code(Xdr& x, CreateLinkResp& m) {
    return x.i32(m.error) && x.i32(m.lid) && x.u32(m.abortPort) && x.u32(m.maxRecvSize);
}
bool code(Xdr& x, DeviceWriteParms& m) {
    // The limit hardly restricts the data; when decoding, the size of the record does.
    return x.i32(m.lid) && x.u32(m.ioTimeout) && x.u32(m.lockTimeout) && x.i32(m.flags) && x.bytes(m.data, 0x7FFFFFFF);
}
bool code(Xdr& x, DeviceWriteResp& m) { return x.i32(m.error) && x.u32(m.size); }
bool code(Xdr& x, DeviceReadParms& m) {
    return x.i32(m.lid) && x.u32(m.requestSize) && x.u32(m.ioTimeout) && x.u32(m.lockTimeout) && x.i32(m.flags) &&
           x.i32(m.termChar);
}
bool code(Xdr& x, DeviceReadResp& m) { return x.i32(m.error) && x.i32(m.reason) && x.bytes(m.data, 0x7FFFFFFF); }
bool code(Xdr& x, DeviceGenericParms& m) {
    return x.i32(m.lid) && x.i32(m.flags) && x.u32(m.lockTimeout) && x.u32(m.ioTimeout);
}
bool code(Xdr& x, DeviceReadStbResp& m) { return x.i32(m.error) && x.u32(m.stb); }
bool code(Xdr& x, PortmapMapping& m) {
    return x.u32(m.program) && x.u32(m.version) && x.u32(m.protocol) && x.u32(m.port);
}
bool code(Xdr& x, int32_t& m) { return x.i32(m); }
bool code(Xdr& x, uint32_t& m) { return x.u32(m); }

bool encodeCall(Xdr& x, const CallHeader& h) {
    // Copied because u32() takes a reference it may write to when decoding.
    CallHeader c = h;
    uint32_t type = kCall, version = kRpcVersion;
    return x.u32(c.xid) && x.u32(type) && x.u32(version) && x.u32(c.program) && x.u32(c.version) &&
           x.u32(c.procedure) && auth(x) && auth(x);
}

// *h may be partly filled when this returns false.
bool decodeCall(Xdr& x, CallHeader* h) {
    uint32_t type = 0, version = 0;
    if (!x.u32(h->xid) || !x.u32(type) || type != kCall || !x.u32(version) || version != kRpcVersion) return false;
    return x.u32(h->program) && x.u32(h->version) && x.u32(h->procedure) && auth(x) && auth(x);
}

bool encodeReply(Xdr& x, uint32_t xid, AcceptStat stat, uint32_t low, uint32_t high) {
    uint32_t type = kReply, accepted = kMsgAccepted, s = stat;
    if (!x.u32(xid) || !x.u32(type) || !x.u32(accepted) || !auth(x) || !x.u32(s)) return false;
    return stat != kProgMismatch || (x.u32(low) && x.u32(high));
}

// False means that the record is not a readable reply. True with *success false means a reply that
// refuses the call, its xid still valid so that the caller can match it.
bool decodeReply(Xdr& x, uint32_t* xid, bool* success) {
    uint32_t type = 0, replyStat = 0, stat = 0;
    *success = false;
    if (!x.u32(*xid) || !x.u32(type) || type != kReply || !x.u32(replyStat)) return false;
    // What follows a denial is laid out differently and is not read.
    if (replyStat != kMsgAccepted) return true;   // denied
    if (!auth(x) || !x.u32(stat)) return false;
    *success = stat == kSuccess;
    return true;
}

// Alternates between the 4-byte mark and the fragment's data, keeping its place across calls, so
// input may be cut anywhere. It stops right after a whole record; the caller offers the remaining
// bytes again.
RecordReader::Result RecordReader::take(const uint8_t* data, size_t size, size_t* used) {
    *used = 0;
    if (tooLarge_) return kTooLarge;
    // The finished record is cleared only now, so that it stays readable between calls. This also
    // empties whatever buffer the caller swapped in.
    if (whole_) {
        record_.clear();
        size_ = 0;
        whole_ = false;
    }
    size_t at = 0;
    Result result = kMore;
    while (at < size && result == kMore) {
        // A mark can itself be split: 3 bytes now and 1 in the next call are gathered in mark_.
        if (markHave_ < 4) {
            size_t n = std::min(4 - markHave_, size - at);
            std::memcpy(mark_ + markHave_, data + at, n);
            markHave_ += n;
            at += n;
            size_ += n;
            if (markHave_ < 4) break;
            uint32_t mark;
            std::memcpy(&mark, mark_, 4);
            mark = ntohl(mark);
            left_ = mark & 0x7FFFFFFFu;
            last_ = (mark & 0x80000000u) != 0;
            // Judged from the announced length, before the data is stored. With max_ 100 and 44
            // bytes taken, a fragment of 60 is refused, as only 56 fit. Testing size_ first keeps
            // the subtraction from wrapping.
            if (size_ > max_ || left_ > max_ - size_) {
                tooLarge_ = true;
                result = kTooLarge;
                break;
            }
        } else {
            size_t n = std::min(left_, size - at);
            record_.insert(record_.end(), data + at, data + at + n);
            left_ -= n;
            at += n;
            size_ += n;
        }
        // Also reached straight after a mark of length 0, so an empty last fragment completes the
        // record without waiting for more bytes.
        if (markHave_ == 4 && left_ == 0) {   // the fragment's end
            markHave_ = 0;
            if (last_) {
                whole_ = true;
                result = kWhole;
            }
        }
    }
    *used = at;
    return result;
}

}   // namespace visa::vxi11
