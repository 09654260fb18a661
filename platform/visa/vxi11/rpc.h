// ONC RPC on TCP for VXI-11: record marking, call and reply headers, and the VXI-11 core and
// port mapper messages, each encoded and decoded by one function (XDR of libtirpc).
#pragma once

#include <rpc/types.h>
#include <rpc/xdr.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace visa::vxi11 {

constexpr uint32_t kCoreProgram = 0x0607AF, kCoreVersion = 1;
constexpr uint32_t kPortmapProgram = 100000, kPortmapVersion = 2;
constexpr uint32_t kPortmapNull = 0, kPortmapGetPort = 3;
constexpr uint32_t kIpProtoTcp = 6;
constexpr uint16_t kPortmapPort = 111;
// Environment variable naming the port mapper's port (tests and the simulator use a free one).
constexpr const char* kPortmapEnvironment = "ZEMPRA_PORTMAPPER_PORT";

enum Procedure : uint32_t {
    kNull = 0,
    kCreateLink = 10,
    kDeviceWrite = 11,
    kDeviceRead = 12,
    kDeviceReadStb = 13,
    kDeviceTrigger = 14,
    kDeviceClear = 15,
    kDeviceRemote = 16,
    kDeviceLocal = 17,
    kDeviceLock = 18,
    kDeviceUnlock = 19,
    kDestroyLink = 23,
};

// Device_Flags
constexpr int32_t kFlagWaitLock = 1, kFlagEnd = 8, kFlagTermCharSet = 0x80;
// Device_ReadResp reason bits
constexpr int32_t kReasonRequestCount = 1, kReasonTermChar = 2, kReasonEnd = 4;
// Device_ErrorCode
enum DeviceError : int32_t {
    kNoError = 0,
    kSyntaxError = 1,
    kDeviceNotAccessible = 3,
    kInvalidLink = 4,
    kParameterError = 5,
    kNotSupported = 8,
    kOutOfResources = 9,
    kDeviceLocked = 11,
    kIoTimeout = 15,
    kIoError = 17,
    kAbort = 23,
};

// accept_stat of a reply
enum AcceptStat : uint32_t { kSuccess = 0, kProgUnavail = 1, kProgMismatch = 2, kProcUnavail = 3, kGarbageArgs = 4 };

// Bytes of a variable-length opaque or string: encoded from `data`; decoded, `data` points into
// the decoded buffer (no copy).
struct Bytes {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// An XDR stream over memory.
class Xdr {
public:
    // Encoding: `out` is resized to hold a record mark and `capacity` bytes.
    Xdr(std::vector<uint8_t>* out, size_t capacity);
    // Decoding `size` bytes at `data`, which must outlive the stream.
    Xdr(const uint8_t* data, size_t size);
    ~Xdr() { xdr_destroy(&x_); }
    Xdr(const Xdr&) = delete;
    Xdr& operator=(const Xdr&) = delete;

    bool u32(uint32_t& v) { return xdr_u_int(&x_, &v); }
    bool i32(int32_t& v) { return xdr_int(&x_, &v); }
    bool boolean(bool& v);
    bool bytes(Bytes& b, uint32_t max);
    bool decoding() const { return x_.x_op == XDR_DECODE; }
    size_t position() { return xdr_getpos(&x_); }
    // Encoding done: writes the record mark (one last fragment) and trims `out`.
    void finishRecord();

private:
    XDR x_;
    std::vector<uint8_t>* out_ = nullptr;
};

// ---- VXI-11 core messages

struct CreateLinkParms {
    int32_t clientId = 0;
    bool lockDevice = false;
    uint32_t lockTimeout = 0;
    Bytes device;
};
struct CreateLinkResp {
    int32_t error = 0;
    int32_t lid = 0;
    uint32_t abortPort = 0;   // unsigned short on the wire as a 4-byte unit
    uint32_t maxRecvSize = 0;
};
struct DeviceWriteParms {
    int32_t lid = 0;
    uint32_t ioTimeout = 0, lockTimeout = 0;
    int32_t flags = 0;
    Bytes data;
};
struct DeviceWriteResp {
    int32_t error = 0;
    uint32_t size = 0;
};
struct DeviceReadParms {
    int32_t lid = 0;
    uint32_t requestSize = 0, ioTimeout = 0, lockTimeout = 0;
    int32_t flags = 0;
    int32_t termChar = 0;   // char on the wire as a 4-byte unit
};
struct DeviceReadResp {
    int32_t error = 0;
    int32_t reason = 0;
    Bytes data;
};
struct DeviceGenericParms {
    int32_t lid = 0;
    int32_t flags = 0;
    uint32_t lockTimeout = 0, ioTimeout = 0;
};
struct DeviceReadStbResp {
    int32_t error = 0;
    uint32_t stb = 0;
};
struct PortmapMapping {
    uint32_t program = 0, version = 0, protocol = 0, port = 0;
};

bool code(Xdr& x, CreateLinkParms& m);
bool code(Xdr& x, CreateLinkResp& m);
bool code(Xdr& x, DeviceWriteParms& m);
bool code(Xdr& x, DeviceWriteResp& m);
bool code(Xdr& x, DeviceReadParms& m);
bool code(Xdr& x, DeviceReadResp& m);
bool code(Xdr& x, DeviceGenericParms& m);
bool code(Xdr& x, DeviceReadStbResp& m);
bool code(Xdr& x, PortmapMapping& m);
bool code(Xdr& x, int32_t& m);    // Device_Link, Device_Error
bool code(Xdr& x, uint32_t& m);   // a port

// ---- RPC headers

struct CallHeader {
    uint32_t xid = 0, program = 0, version = 0, procedure = 0;
};
// Encodes a call header (AUTH_NONE).
bool encodeCall(Xdr& x, const CallHeader& h);
// Decodes a call header, credentials skipped. False when the record is no call.
bool decodeCall(Xdr& x, CallHeader* h);
// Encodes an accepted reply header with its status (results follow when kSuccess); a program
// mismatch also carries the supported version range.
bool encodeReply(Xdr& x, uint32_t xid, AcceptStat stat, uint32_t low = 0, uint32_t high = 0);
// Decodes a reply header: its xid and whether it was accepted with success.
bool decodeReply(Xdr& x, uint32_t* xid, bool* success);

// Record marking, read as the bytes come: each byte is looked at once, whatever their
// fragments. A record's size counts its fragment headers with its data, so that a stream of
// empty fragments ends as a record too large.
class RecordReader {
public:
    explicit RecordReader(size_t maxRecord) : max_(maxRecord) {}
    enum Result { kMore, kWhole, kTooLarge };
    // Takes bytes from `data` up to the end of a record, *used set to how many. kWhole: the
    // record is record() until the next take; kTooLarge: it holds more than maxRecord bytes (for
    // good: the stream cannot be followed further).
    Result take(const uint8_t* data, size_t size, size_t* used);
    std::vector<uint8_t>& record() { return record_; }
    // Bytes of an unfinished record taken so far, headers included.
    size_t held() const { return whole_ ? 0 : size_; }

private:
    size_t max_;
    std::vector<uint8_t> record_;   // the data of the record's fragments
    size_t size_ = 0;               // bytes taken of the record, headers included
    uint8_t mark_[4] = {};
    size_t markHave_ = 0;   // bytes of the fragment header; 4: in the fragment's data
    size_t left_ = 0;       // data bytes of the fragment still to come
    bool last_ = false;     // the fragment is the record's last
    bool whole_ = false;
    bool tooLarge_ = false;
};

// Size of the RPC headers of a call or a reply, for sizing encoders.
constexpr size_t kHeaderRoom = 64;

}   // namespace visa::vxi11
