#include "emulated_device.h"

#include <algorithm>
#include <cstring>

namespace usbtest {

namespace {
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}   // namespace

UsbResult Device::bulkOut(const uint8_t* d, size_t n) {
    if (unplugged) return UsbResult::NoDevice;
    if (outTimeoutAfter == 0) return UsbResult::Timeout;
    if (outTimeoutAfter > 0) --outTimeoutAfter;
    if (n < 12 || n % 4 != 0 || d[2] != uint8_t(~d[1]) || d[1] == 0) return UsbResult::Stall;
    outTags.push_back(d[1]);
    uint32_t size = le32(d + 4);
    if (d[0] == 1) {   // DEV_DEP_MSG_OUT
        if (12 + size > n) return UsbResult::Stall;
        message.insert(message.end(), d + 12, d + 12 + size);
        if (d[8] & 1) {
            messages.push_back(message);
            if (respond && !silent) {
                Bytes reply = respond(message);
                output.insert(output.end(), reply.begin(), reply.end());
            }
            message.clear();
        }
    } else if (d[0] == 2) {   // REQUEST_DEV_DEP_MSG_IN
        inPending = true;
        pendingTag = d[1];
        pendingSize = size;
        serve();
    } else {
        return UsbResult::Stall;
    }
    return UsbResult::Ok;
}

void Device::serve() {
    if (!inPending || output.empty() || silent) return;
    size_t n = std::min({pendingSize, output.size(), maxTransfer});
    bool eom = n == output.size();
    uint8_t tag = badTagOnce > 0 ? uint8_t(pendingTag + 1) : pendingTag;
    if (badTagOnce > 0) --badTagOnce;
    Bytes t(12, 0);
    t[0] = 2;
    t[1] = tag;
    t[2] = uint8_t(~tag);
    for (int i = 0; i < 4; ++i) t[4 + i] = uint8_t(n >> (8 * i));
    t[8] = eom ? 1 : 0;
    t.insert(t.end(), output.begin(), output.begin() + n);
    output.erase(output.begin(), output.begin() + n);
    while (t.size() % 4) t.push_back(0);
    inPending = false;
    // Packets; each piece ends with a short packet (a zero-length one when needed).
    size_t cut = splitAfter ? splitAfter : t.size();
    for (size_t at = 0; at < t.size(); at += cut) {
        size_t end = std::min(t.size(), at + cut);
        size_t p = at;
        for (; p + packetSize <= end; p += packetSize)
            inPackets.emplace_back(t.begin() + p, t.begin() + p + packetSize);
        inPackets.emplace_back(t.begin() + p, t.begin() + end);   // short or empty
    }
}

UsbResult Device::bulkIn(uint8_t* d, size_t n, size_t* done) {
    *done = 0;
    if (unplugged) return UsbResult::NoDevice;
    if (inPackets.empty()) return UsbResult::Timeout;
    while (!inPackets.empty()) {
        if (unplugAfterPackets == 0) {
            unplugged = true;
            return UsbResult::NoDevice;
        }
        if (unplugAfterPackets > 0) --unplugAfterPackets;
        Bytes p = std::move(inPackets.front());
        inPackets.pop_front();
        if (p.size() > n - *done) return UsbResult::Overflow;
        if (!p.empty()) std::memcpy(d + *done, p.data(), p.size());
        *done += p.size();
        if (p.size() < packetSize || *done == n) return UsbResult::Ok;
    }
    return UsbResult::Timeout;   // transfer never ended
}

UsbResult Device::controlIn(uint8_t type, uint8_t req, uint16_t value, uint16_t index, uint8_t* d, uint16_t n,
                            size_t* done) {
    *done = 0;
    if (unplugged) return UsbResult::NoDevice;
    controlRequests.push_back(req);
    std::memset(d, 0, n);
    switch (req) {
    case 3:   // INITIATE_ABORT_BULK_IN
        if (type != 0xA2 || index != 0x81 || n != 2) return UsbResult::Stall;
        d[0] = abortFails ? 0x80 : (inPending || !inPackets.empty()) ? 0x01 : 0x81;
        d[1] = pendingTag;
        inPending = false;
        inPackets.clear();
        pollsPending = 1;
        break;
    case 4:   // CHECK_ABORT_BULK_IN_STATUS
    case 2:   // CHECK_ABORT_BULK_OUT_STATUS
    case 6:   // CHECK_CLEAR_STATUS
        d[0] = pollsPending-- > 0 ? 0x02 : 0x01;
        break;
    case 1:   // INITIATE_ABORT_BULK_OUT
        if (type != 0xA2 || index != 0x02 || n != 2) return UsbResult::Stall;
        d[0] = message.empty() ? 0x81 : 0x01;
        message.clear();
        pollsPending = 1;
        break;
    case 5:   // INITIATE_CLEAR
        if (type != 0xA1 || index != 0 || n != 1) return UsbResult::Stall;
        d[0] = 0x01;
        message.clear();
        output.clear();
        inPackets.clear();
        inPending = false;
        pollsPending = 1;
        break;
    default: return UsbResult::Stall;
    }
    *done = n;
    return UsbResult::Ok;
}

UsbResult Transport::bulkOut(const uint8_t* data, size_t length, size_t* done, uint32_t) {
    UsbResult r = d_->bulkOut(data, length);
    *done = r == UsbResult::Ok ? length : 0;
    return r;
}
UsbResult Transport::bulkIn(uint8_t* data, size_t length, size_t* done, uint32_t) {
    return d_->bulkIn(data, length, done);
}
UsbResult Transport::controlIn(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                               uint16_t length, size_t* done, uint32_t) {
    return d_->controlIn(requestType, request, value, index, data, length, done);
}
UsbResult Transport::clearHalt(bool) {
    if (d_->unplugged) return UsbResult::NoDevice;
    ++d_->haltsCleared;
    return UsbResult::Ok;
}

}   // namespace usbtest
