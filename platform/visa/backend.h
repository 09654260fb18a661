// The seam between the VISA functions and the transports behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace visa {

// Status codes follow the VISA standard (0 success, < 0 error, > 0 warning);
// the values are those declared in visa.h.
using Status = int32_t;

// One open instrument connection.
class Connection {
public:
    virtual ~Connection() = default;
    // Writes the whole buffer as one message (END on the last byte).
    virtual Status write(const uint8_t* data, size_t count, size_t* written, uint32_t timeoutMs) = 0;
    // Reads until END, `count` bytes, or the timeout. Returns VI_SUCCESS (END seen),
    // VI_SUCCESS_MAX_CNT (count reached first) or VI_ERROR_TMO (with what arrived in *got).
    // A transport without END (a socket) ends only at the count or the timeout.
    virtual Status read(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs) = 0;
    // As read(), ending also after `termChar` (VI_SUCCESS_TERM_CHAR). Bytes after it stay
    // for the next read. This one reads byte by byte.
    virtual Status readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar);
    // Drops input that has arrived and not been read (never touches the instrument).
    virtual void discardInput() {}
    // Discards pending input/output.
    virtual Status clear() { return 0; }
};

// A family of resources (usb, socket, sim, system).
class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Resource names this backend offers now, with their maker id (0 when unknown).
    struct Found {
        std::string resource;
        uint16_t manfId = 0;
    };
    virtual std::vector<Found> find() = 0;
    // The interface ("TCPIP") of what find() lists when listing takes time (a network search):
    // viFindRsrc then asks only for an expression that may match it. nullptr: always asked.
    virtual const char* costlyFind() const { return nullptr; }
    // True when this backend serves the (canonical, upper-case) resource name.
    virtual bool handles(const std::string& resource) const = 0;
    virtual Status open(const std::string& resource, uint32_t timeoutMs, std::unique_ptr<Connection>* out) = 0;
};

// Backends are tried in registration order (see visa.cpp for the default order).
void registerBackend(std::shared_ptr<Backend> backend);
void clearBackends();   // tests
std::vector<std::shared_ptr<Backend>> backends();
// Adds a backend of a higher layer (the simulated generator) to the default list, ahead of
// this layer's own; one of the same name() is replaced. A list made of defaults is rebuilt.
void registerDefaultBackend(std::shared_ptr<Backend> backend);
// Restores the default list: those registered with registerDefaultBackend, then system, usb,
// socket, vxi11, lan (those that exist; the system one last when systemBackendFirst() is false).
void resetDefaultBackends();

// The backends. The usb and system ones return nullptr where they are not built in.
std::shared_ptr<Backend> makeSystemBackend();
std::shared_ptr<Backend> makeUsbBackend();
std::shared_ptr<Backend> makeSocketBackend();
std::shared_ptr<Backend> makeVxi11Backend();
// Lists LAN instruments announced by DNS-SD (opens nothing: the socket and vxi11 backends do).
std::shared_ptr<Backend> makeLanBackend();

// A parsed resource name. `canonical` is the form backends receive: interface and board
// ("USB0", "TCPIP0"), numbers as 0xHHHH, everything else upper-case, class suffix present.
struct ResourceName {
    enum Kind { Usb, TcpipSocket, TcpipInstr, Other } kind = Other;
    int board = 0;
    uint16_t manfId = 0, modelCode = 0;   // USB
    std::string serial;                   // USB
    int usbInterface = -1;                // USB, -1 when not given
    std::string host;                     // TCPIP
    uint16_t port = 0;                    // TCPIP SOCKET
    std::string canonical;
};
// False when the text is not a resource name.
bool parseResource(const std::string& text, ResourceName* out);

}   // namespace visa
