// Device side of the USBTMC class protocol, behind the transport seam.
#pragma once

#include "platform/visa/usb/usbtmc.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace usbtest {

using visa::usb::UsbResult;

struct Device {
    using Bytes = std::vector<uint8_t>;
    // Gets one whole message (EOM seen), returns the reply bytes to queue (may be empty).
    std::function<Bytes(const Bytes&)> respond;

    size_t packetSize = 64;
    size_t maxTransfer = 1u << 20;   // largest payload the device puts in one bulk IN transfer
    size_t splitAfter = 0;           // > 0: a short packet cuts each transfer after this many bytes
    bool silent = false;             // takes requests, never answers
    bool abortFails = false;         // INITIATE_ABORT_BULK_IN answers FAILED
    long outTimeoutAfter = -1;       // >= 0: bulk OUT times out after this many more transfers
    int badTagOnce = 0;              // next N replies carry a wrong bTag
    long unplugAfterPackets = -1;    // >= 0: gone after this many more bulk IN packets
    bool unplugged = false;

    // What the host did.
    std::vector<Bytes> messages;            // whole messages received
    std::vector<uint8_t> controlRequests;   // bRequest of each class request
    std::vector<uint8_t> outTags;           // bTag of every bulk OUT transfer
    int haltsCleared = 0;

    // Device state.
    Bytes message;                 // message being received
    Bytes output;                  // reply bytes not yet sent
    std::deque<Bytes> inPackets;   // packets of the transfer on the wire
    bool inPending = false;        // a REQUEST_DEV_DEP_MSG_IN waits for data
    uint8_t pendingTag = 0;
    size_t pendingSize = 0;
    int pollsPending = 1;   // CHECK_* answers PENDING this many times first

    UsbResult bulkOut(const uint8_t* d, size_t n);
    UsbResult bulkIn(uint8_t* d, size_t n, size_t* done);
    UsbResult controlIn(uint8_t type, uint8_t req, uint16_t value, uint16_t index, uint8_t* d, uint16_t n,
                        size_t* done);
    void serve();   // queue one reply transfer if one is asked for and data waits
};

class Transport : public visa::usb::UsbTransport {
public:
    explicit Transport(std::shared_ptr<Device> d) : d_(std::move(d)) {}
    UsbResult bulkOut(const uint8_t* data, size_t length, size_t* done, uint32_t) override;
    UsbResult bulkIn(uint8_t* data, size_t length, size_t* done, uint32_t) override;
    UsbResult controlIn(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                        uint16_t length, size_t* done, uint32_t) override;
    UsbResult clearHalt(bool) override;
    uint8_t bulkInAddress() const override { return 0x81; }
    uint8_t bulkOutAddress() const override { return 0x02; }
    uint8_t interfaceNumber() const override { return 0; }
    size_t bulkInPacketSize() const override { return d_->packetSize; }

private:
    std::shared_ptr<Device> d_;
};

}   // namespace usbtest
