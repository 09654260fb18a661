// The usb backend: USBTMC interfaces found and claimed through libusb.
#include "platform/visa/backend.h"
#include "platform/visa/logging.h"
#include "platform/visa/usb/usbtmc.h"
#include "platform/visa/visa.h"

#include <libusb.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace visa::usb {

namespace {

constexpr uint8_t kClassApplication = 0xFE;
constexpr uint8_t kSubclassUsbtmc = 0x03;
constexpr unsigned kStringTimeoutMs = 500;

UsbResult fromLibusb(int rc) {
    switch (rc) {
    case LIBUSB_SUCCESS: return UsbResult::Ok;
    case LIBUSB_ERROR_TIMEOUT: return UsbResult::Timeout;
    case LIBUSB_ERROR_PIPE: return UsbResult::Stall;
    case LIBUSB_ERROR_NO_DEVICE: return UsbResult::NoDevice;
    case LIBUSB_ERROR_OVERFLOW: return UsbResult::Overflow;
    case LIBUSB_ERROR_BUSY: return UsbResult::Busy;
    case LIBUSB_ERROR_ACCESS: return UsbResult::Access;
    case LIBUSB_ERROR_NOT_FOUND: return UsbResult::NotFound;
    default: return UsbResult::Error;
    }
}

unsigned libusbTimeout(uint32_t ms) {
    if (ms == UsbTransport::kInfinite) return 0;   // libusb: 0 waits for ever
    return ms == 0 ? 1 : ms;
}

// Created on first use only, so that start-up does no USB work.
libusb_context* context() {
    static std::once_flag once;
    static libusb_context* ctx = nullptr;
    std::call_once(once, [] {
        if (int rc = libusb_init(&ctx); rc != LIBUSB_SUCCESS) {
            qCInfo(lcUsb, "libusb unavailable: %s; no USB instruments", libusb_strerror(rc));
            ctx = nullptr;
        }
    });
    return ctx;
}

struct Endpoints {
    uint8_t in = 0, out = 0;
    size_t inPacket = 64;
};

// USBTMC interfaces of one device's active configuration.
template <class F>
void forEachUsbtmcInterface(libusb_device* dev, F&& f) {
    libusb_config_descriptor* cfg = nullptr;
    if (libusb_get_active_config_descriptor(dev, &cfg) != LIBUSB_SUCCESS || !cfg) return;
    for (int i = 0; i < cfg->bNumInterfaces; ++i) {
        const libusb_interface& itf = cfg->interface[i];
        if (itf.num_altsetting < 1) continue;
        const libusb_interface_descriptor& alt = itf.altsetting[0];
        if (alt.bInterfaceClass != kClassApplication || alt.bInterfaceSubClass != kSubclassUsbtmc) continue;
        Endpoints ep;
        for (int e = 0; e < alt.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& d = alt.endpoint[e];
            if ((d.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK) continue;
            if (d.bEndpointAddress & LIBUSB_ENDPOINT_IN) {
                ep.in = d.bEndpointAddress;
                ep.inPacket = d.wMaxPacketSize ? d.wMaxPacketSize : 64;
            } else {
                ep.out = d.bEndpointAddress;
            }
        }
        if (ep.in && ep.out) f(alt.bInterfaceNumber, ep);
    }
    libusb_free_config_descriptor(cfg);
}

std::string serialOf(libusb_device_handle* h, const libusb_device_descriptor& dd) {
    if (!dd.iSerialNumber) return "0";
    unsigned char text[256] = {};
    int n = libusb_get_string_descriptor_ascii(h, dd.iSerialNumber, text, sizeof text - 1);
    return n > 0 ? std::string(reinterpret_cast<char*>(text), size_t(n)) : std::string();
}

// Why a device could not be opened, with the cure for a denied access.
void logOpenFailure(const libusb_device_descriptor& dd, int rc) {
    if (rc == LIBUSB_ERROR_ACCESS)
        qCInfo(lcUsb,
               "USB device %04x:%04x: access denied; install the udev rule resources/udev/70-zempra.rules "
               "(see the README) and plug the device in again",
               dd.idVendor, dd.idProduct);
    else
        qCDebug(lcUsb, "USB device %04x:%04x not opened: %s", dd.idVendor, dd.idProduct, libusb_strerror(rc));
}

// Resource names reach the backend upper-cased; serial numbers compare without regard to case.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

class LibusbTransport : public UsbTransport {
public:
    LibusbTransport(libusb_device_handle* h, uint8_t iface, Endpoints ep, bool reattach)
        : h_(h), iface_(iface), ep_(ep), reattach_(reattach) {}
    ~LibusbTransport() override {
        libusb_release_interface(h_, iface_);
        if (reattach_) libusb_attach_kernel_driver(h_, iface_);
        libusb_close(h_);
    }
    UsbResult bulkOut(const uint8_t* data, size_t length, size_t* done, uint32_t timeoutMs) override {
        int n = 0;
        int rc =
            libusb_bulk_transfer(h_, ep_.out, const_cast<uint8_t*>(data), int(length), &n, libusbTimeout(timeoutMs));
        *done = size_t(n > 0 ? n : 0);
        return fromLibusb(rc);
    }
    UsbResult bulkIn(uint8_t* data, size_t length, size_t* done, uint32_t timeoutMs) override {
        int n = 0;
        int rc = libusb_bulk_transfer(h_, ep_.in, data, int(length), &n, libusbTimeout(timeoutMs));
        *done = size_t(n > 0 ? n : 0);
        return fromLibusb(rc);
    }
    UsbResult controlIn(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                        uint16_t length, size_t* done, uint32_t timeoutMs) override {
        int rc =
            libusb_control_transfer(h_, requestType, request, value, index, data, length, libusbTimeout(timeoutMs));
        *done = rc > 0 ? size_t(rc) : 0;
        return rc >= 0 ? UsbResult::Ok : fromLibusb(rc);
    }
    UsbResult clearHalt(bool inEndpoint) override {
        return fromLibusb(libusb_clear_halt(h_, inEndpoint ? ep_.in : ep_.out));
    }
    uint8_t bulkInAddress() const override { return ep_.in; }
    uint8_t bulkOutAddress() const override { return ep_.out; }
    uint8_t interfaceNumber() const override { return iface_; }
    size_t bulkInPacketSize() const override { return ep_.inPacket; }

private:
    libusb_device_handle* h_;
    uint8_t iface_;
    Endpoints ep_;
    bool reattach_;
};

class UsbBackend : public Backend {
public:
    const char* name() const override { return "usb"; }

    std::vector<Found> find() override {
        std::vector<Found> out;
        libusb_context* ctx = context();
        if (!ctx) return out;
        libusb_device** list = nullptr;
        ssize_t n = libusb_get_device_list(ctx, &list);
        for (ssize_t i = 0; i < n; ++i) {
            libusb_device_descriptor dd;
            if (libusb_get_device_descriptor(list[i], &dd) != LIBUSB_SUCCESS) continue;
            std::vector<std::pair<uint8_t, Endpoints>> itfs;
            forEachUsbtmcInterface(list[i], [&](uint8_t k, Endpoints ep) { itfs.emplace_back(k, ep); });
            if (itfs.empty()) continue;
            libusb_device_handle* h = nullptr;
            if (int rc = libusb_open(list[i], &h); rc != LIBUSB_SUCCESS) {   // no access: not offered
                logOpenFailure(dd, rc);
                continue;
            }
            std::string serial = serialOf(h, dd);
            libusb_close(h);
            if (serial.empty()) continue;
            for (auto& [k, ep] : itfs) out.push_back({resourceName(dd.idVendor, dd.idProduct, serial, k), dd.idVendor});
        }
        if (n >= 0) libusb_free_device_list(list, 1);
        return out;
    }

    bool handles(const std::string& resource) const override {
        ResourceName r;
        return parseResource(resource, &r) && r.kind == ResourceName::Usb;
    }

    Status open(const std::string& resource, uint32_t timeoutMs, std::unique_ptr<Connection>* out) override {
        ResourceName want;
        if (!parseResource(resource, &want) || want.kind != ResourceName::Usb) return VI_ERROR_RSRC_NFOUND;
        const uint8_t wantInterface = uint8_t(std::max(want.usbInterface, 0));
        libusb_context* ctx = context();
        if (!ctx) return VI_ERROR_RSRC_NFOUND;
        libusb_device** list = nullptr;
        ssize_t n = libusb_get_device_list(ctx, &list);
        Status st = VI_ERROR_RSRC_NFOUND;
        for (ssize_t i = 0; i < n && st == VI_ERROR_RSRC_NFOUND; ++i) {
            libusb_device_descriptor dd;
            if (libusb_get_device_descriptor(list[i], &dd) != LIBUSB_SUCCESS) continue;
            if (dd.idVendor != want.manfId || dd.idProduct != want.modelCode) continue;
            Endpoints ep;
            bool match = false;
            forEachUsbtmcInterface(list[i], [&](uint8_t k, Endpoints e) {
                if (k == wantInterface) {
                    ep = e;
                    match = true;
                }
            });
            if (!match) continue;
            libusb_device_handle* h = nullptr;
            int rc = libusb_open(list[i], &h);
            if (rc != LIBUSB_SUCCESS) {
                logOpenFailure(dd, rc);
                st = toStatus(fromLibusb(rc));
                continue;
            }
            if (!sameText(serialOf(h, dd), want.serial)) {
                libusb_close(h);
                continue;
            }
            st = claim(h, wantInterface, ep, out);
        }
        if (n >= 0) libusb_free_device_list(list, 1);
        return st;
    }

private:
    static Status claim(libusb_device_handle* h, uint8_t iface, Endpoints ep, std::unique_ptr<Connection>* out) {
        bool detached = false;
        if (libusb_kernel_driver_active(h, iface) == 1) {
            int rc = libusb_detach_kernel_driver(h, iface);
            if (rc != LIBUSB_SUCCESS) {
                qCDebug(lcUsb, "kernel driver of interface %u not detached: %s", iface, libusb_strerror(rc));
                libusb_close(h);
                return toStatus(fromLibusb(rc));
            }
            detached = true;
        }
        int rc = libusb_claim_interface(h, iface);   // exclusive: a second claim gets BUSY
        if (rc != LIBUSB_SUCCESS) {
            qCDebug(lcUsb, "interface %u not claimed: %s", iface, libusb_strerror(rc));
            if (detached) libusb_attach_kernel_driver(h, iface);
            libusb_close(h);
            return toStatus(fromLibusb(rc));
        }
        *out = std::make_unique<UsbtmcConnection>(std::make_unique<LibusbTransport>(h, iface, ep, detached));
        return VI_SUCCESS;
    }
};

}   // namespace

}   // namespace visa::usb

namespace visa {
std::shared_ptr<Backend> makeUsbBackend() { return std::make_shared<usb::UsbBackend>(); }
}   // namespace visa
