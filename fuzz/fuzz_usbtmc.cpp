// libFuzzer target: USBTMC message headers from the device. The input plays the device: each bulk
// IN and control transfer takes its outcome and bytes from it; a flag asks for the tag of the
// request in flight, so that well-formed headers are easy to reach.
#include "platform/visa/usb/usbtmc.h"
#include "platform/visa/visa.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using visa::usb::UsbResult;

class Device : public visa::usb::UsbTransport {
public:
    Device(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    UsbResult bulkOut(const uint8_t* data, size_t length, size_t* done, uint32_t) override {
        if (length >= 4) tag_ = data[1];
        *done = length;
        return outcome();
    }
    UsbResult bulkIn(uint8_t* data, size_t length, size_t* done, uint32_t) override {
        *done = 0;
        if (p_ == end_) return UsbResult::NoDevice;   // the input is spent: the device goes away
        const uint8_t how = *p_++;
        size_t n = std::min<size_t>({length, size_t(end_ - p_), size_t(how >> 2) * 4});
        std::memcpy(data, p_, n);
        p_ += n;
        if ((how & 2) && n >= 3) {   // the header names the request in flight
            data[1] = tag_;
            data[2] = uint8_t(~tag_);
        }
        *done = n;
        return how & 1 ? UsbResult::Ok : outcome();
    }
    UsbResult controlIn(uint8_t, uint8_t, uint16_t, uint16_t, uint8_t* data, uint16_t length, size_t* done,
                        uint32_t) override {
        *done = 0;
        UsbResult r = outcome();
        size_t n = std::min<size_t>(length, size_t(end_ - p_));
        std::memcpy(data, p_, n);
        p_ += n;
        *done = n;
        return r;
    }
    UsbResult clearHalt(bool) override { return outcome(); }
    uint8_t bulkInAddress() const override { return 0x81; }
    uint8_t bulkOutAddress() const override { return 0x02; }
    uint8_t interfaceNumber() const override { return 0; }
    size_t bulkInPacketSize() const override { return 64; }

private:
    UsbResult outcome() {
        if (p_ == end_) return UsbResult::NoDevice;
        switch (*p_++ % 8) {
        case 0: return UsbResult::Timeout;
        case 1: return UsbResult::Stall;
        case 2: return UsbResult::Overflow;
        default: return UsbResult::Ok;
        }
    }
    const uint8_t* p_;
    const uint8_t* end_;
    uint8_t tag_ = 0;
};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t count = 1 + (size_t(data[0]) << 8 | data[1]) % 40000;   // up to a WVDT block and more
    visa::usb::UsbtmcConnection c(std::make_unique<Device>(data + 2, size - 2));
    static uint8_t buffer[40000];
    static const uint8_t query[] = "WVDT M50?\r";
    for (int i = 0; i < 4 && !c.lost(); ++i) {
        size_t written = 0, got = 0;
        c.write(query, sizeof query - 1, &written, 1000);
        if (written > sizeof query - 1) std::abort();
        c.read(buffer, count, &got, 1000);
        if (got > count) std::abort();
    }
    return 0;
}
