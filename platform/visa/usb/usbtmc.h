// USBTMC bulk protocol over a narrow USB transport.
#pragma once

#include "platform/visa/backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace visa::usb {

enum class UsbResult { Ok, Timeout, Stall, NoDevice, Overflow, Busy, Access, NotFound, Error };

// What the protocol needs of one claimed USBTMC interface. A timeout of
// kInfinite waits for ever; any other value is at least 1 ms.
class UsbTransport {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    virtual ~UsbTransport() = default;
    // One bulk transfer; *done holds what moved even on a timeout. A bulk IN ends at a
    // short packet or when `length` (a multiple of the packet size) is filled.
    virtual UsbResult bulkOut(const uint8_t* data, size_t length, size_t* done, uint32_t timeoutMs) = 0;
    virtual UsbResult bulkIn(uint8_t* data, size_t length, size_t* done, uint32_t timeoutMs) = 0;
    // Class request with a data stage towards the host.
    virtual UsbResult controlIn(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                                uint16_t length, size_t* done, uint32_t timeoutMs) = 0;
    virtual UsbResult clearHalt(bool inEndpoint) = 0;
    virtual uint8_t bulkInAddress() const = 0;
    virtual uint8_t bulkOutAddress() const = 0;
    virtual uint8_t interfaceNumber() const = 0;
    virtual size_t bulkInPacketSize() const = 0;
};

Status toStatus(UsbResult r);

// USB0::0xVVVV::0xPPPP::SERIAL::INSTR, with ::k before ::INSTR when the interface k is not 0.
std::string resourceName(uint16_t vendor, uint16_t product, const std::string& serial, uint8_t interfaceNumber);

class UsbtmcConnection : public Connection {
public:
    // Largest payload of one DEV_DEP_MSG_OUT / asked for by one REQUEST_DEV_DEP_MSG_IN.
    static constexpr size_t kMaxOutPayload = 4096 - 12;
    static constexpr size_t kMaxInRequest = 1u << 20;

    explicit UsbtmcConnection(std::unique_ptr<UsbTransport> transport);
    ~UsbtmcConnection() override;

    Status write(const uint8_t* data, size_t count, size_t* written, uint32_t timeoutMs) override;
    Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) override;
    Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar) override;
    void discardInput() override;
    Status clear() override;

    bool lost() const { return lost_; }
    UsbTransport* transport() const { return transport_.get(); }

private:
    uint8_t nextTag();
    // Maps a failed transfer to a status, runs the recovery it calls for.
    Status fail(UsbResult r, bool inDirection, uint8_t tag);
    Status protocolError(uint8_t tag);
    bool abortBulkIn(uint8_t tag);
    bool abortBulkOut(uint8_t tag);
    bool clearDevice();
    void drainBulkIn();
    Status readDevice(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs);
    // Bytes read past a termination character; served first by the next read.
    size_t takeHeld(uint8_t* buffer, size_t count);

    std::unique_ptr<UsbTransport> transport_;
    uint8_t tag_ = 0;
    bool lost_ = false;
    std::vector<uint8_t> held_;
    size_t heldAt_ = 0;
    bool heldEnd_ = false;   // the held bytes end a message
};

}   // namespace visa::usb
