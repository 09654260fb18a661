// The server's ONC RPC side: the VXI-11 core channel and the port mapper's GETPORT.
#include "platform/visa/vxi11/rpc.h"
#include "simulator/logging.h"
#include "simulator/server.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace sim {

namespace {

using namespace visa::vxi11;

// A call larger than this, headers included, ends the connection: the largest message of the
// family is a store upload of 33 KB, and clients that pass over the size a link takes send more.
constexpr size_t kMinMaxCall = 4u << 20;
constexpr size_t kCallRoom = 64u << 10;   // headers and arguments beside device_write's data
constexpr size_t kMaxLinks = 16;          // per connection

}   // namespace

Server::Link* Server::link(Client& c, int32_t id) {
    auto it = std::find_if(c.links.begin(), c.links.end(), [&](const Link& l) { return l.id == id; });
    return it == c.links.end() ? nullptr : &*it;
}

void Server::endLink(Link& l) {
    instrument_.swapSession(l.session);
    instrument_.write(nullptr, 0, true);
    instrument_.clearReplies();
    instrument_.swapSession(l.session);
}

size_t Server::maxCall() const { return std::max<size_t>(kMinMaxCall, size_t(limits_.maxRecvSize) + kCallRoom); }

bool Server::serveRpc(Client& c, Clock::time_point now) {
    while (!c.waiting && c.inPos < c.in.size()) {
        size_t used = 0;
        RecordReader::Result got = c.reader.take(c.in.data() + c.inPos, c.in.size() - c.inPos, &used);
        c.inPos += used;
        if (got == RecordReader::kTooLarge) return false;
        if (got == RecordReader::kWhole) rpcCall(c, c.reader.record(), now);
    }
    if (c.inPos == c.in.size()) {
        c.in.clear();
        c.inPos = 0;
    }
    return true;
}

bool Server::feedRpc(const uint8_t* data, size_t size, size_t piece, std::string* replies) {
    Client c;
    c.rpc = true;
    c.reader = RecordReader(maxCall());
    bool kept = true;
    for (size_t at = 0; kept && at < size;) {
        const size_t n = std::min(std::max<size_t>(piece, 1), size - at);
        c.in.assign(data + at, data + at + n);
        c.inPos = 0;
        at += n;
        do {
            if (c.waiting) {   // the wait ends at once
                c.waiting = false;
                c.out += c.waitReply;
                c.waitReply.clear();
            }
            kept = serveRpc(c, Clock::now());
        } while (kept && c.waiting);
    }
    *replies = std::move(c.out);
    for (Link& l : c.links) endLink(l);
    return kept;
}

void Server::rpcCall(Client& c, const std::vector<uint8_t>& record, Clock::time_point now) {
    Xdr args(record.data(), record.size());
    CallHeader h;
    if (!decodeCall(args, &h)) return;   // not a call: ignored
    std::vector<uint8_t> reply;
    bool wait = false;
    Clock::time_point until;
    auto answer = [&](AcceptStat stat, uint32_t low = 0, uint32_t high = 0) {
        Xdr x(&reply, kHeaderRoom);
        encodeReply(x, h.xid, stat, low, high);
        x.finishRecord();
    };
    if (h.program == kPortmapProgram) {
        if (h.version != kPortmapVersion) {
            answer(kProgMismatch, kPortmapVersion, kPortmapVersion);
        } else if (h.procedure == kPortmapNull) {
            answer(kSuccess);
        } else if (h.procedure == kPortmapGetPort) {
            PortmapMapping m;
            if (!code(args, m)) {
                answer(kGarbageArgs);
            } else {
                Xdr x(&reply, kHeaderRoom + 4);
                uint32_t port =
                    m.program == kCoreProgram && m.version == kCoreVersion && m.protocol == kIpProtoTcp ? corePort_ : 0;
                encodeReply(x, h.xid, kSuccess);
                code(x, port);
                x.finishRecord();
            }
        } else {
            answer(kProcUnavail);
        }
    } else if (h.program == kCoreProgram) {
        if (h.version != kCoreVersion)
            answer(kProgMismatch, kCoreVersion, kCoreVersion);
        else
            coreCall(c, h.xid, h.procedure, args, &reply, now, &wait, &until);
    } else {
        answer(kProgUnavail);
    }
    if (wait) {
        c.waiting = true;
        c.waitUntil = until;
        c.waitReply.assign(reply.begin(), reply.end());
    } else {
        c.out.append(reply.begin(), reply.end());
    }
}

void Server::coreCall(Client& c, uint32_t xid, uint32_t procedure, Xdr& args, std::vector<uint8_t>* reply,
                      Clock::time_point now, bool* wait, Clock::time_point* until) {
    auto respond = [&](auto& result, size_t room) {
        Xdr x(reply, kHeaderRoom + room);
        encodeReply(x, xid, kSuccess);
        code(x, result);
        x.finishRecord();
    };
    auto garbage = [&] {
        Xdr x(reply, kHeaderRoom);
        encodeReply(x, xid, kGarbageArgs);
        x.finishRecord();
    };
    switch (procedure) {
    case kNull: {
        Xdr x(reply, kHeaderRoom);
        encodeReply(x, xid, kSuccess);
        x.finishRecord();
        return;
    }
    case kCreateLink: {
        CreateLinkParms p;
        if (!code(args, p)) return garbage();
        std::string device(reinterpret_cast<const char*>(p.device.data), p.device.size);
        for (char& ch : device) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        CreateLinkResp r;
        if (device != "inst0") {
            r.error = kDeviceNotAccessible;
        } else if (c.links.size() >= kMaxLinks) {
            r.error = kOutOfResources;
        } else {
            Link l;
            l.id = nextLink_++;
            c.links.push_back(std::move(l));
            r.lid = c.links.back().id;
            r.maxRecvSize = limits_.maxRecvSize;
        }
        return respond(r, 16);
    }
    case kDestroyLink: {
        int32_t id = 0;
        if (!code(args, id)) return garbage();
        int32_t error = kInvalidLink;
        auto it = std::find_if(c.links.begin(), c.links.end(), [&](const Link& l) { return l.id == id; });
        if (it != c.links.end()) {
            endLink(*it);
            c.links.erase(it);
            error = kNoError;
        }
        return respond(error, 4);
    }
    case kDeviceWrite: {
        DeviceWriteParms p;
        if (!code(args, p)) return garbage();
        DeviceWriteResp r;
        Link* l = link(c, p.lid);
        if (!l) {
            r.error = kInvalidLink;
        } else {
            // Beyond the size announced, only that much is taken: the client sends the rest again.
            r.size = std::min(p.data.size, limits_.maxRecvSize);
            instrument_.swapSession(l->session);
            instrument_.write(p.data.data, r.size, r.size == p.data.size && (p.flags & kFlagEnd) != 0);
            instrument_.swapSession(l->session);
        }
        return respond(r, 8);
    }
    case kDeviceRead: {
        DeviceReadParms p;
        if (!code(args, p)) return garbage();
        DeviceReadResp r;
        Link* l = link(c, p.lid);
        if (!l) {
            r.error = kInvalidLink;
            return respond(r, 12);
        }
        if (l->offset >= l->reply.size()) {
            instrument_.swapSession(l->session);
            l->reply = instrument_.takeReply();
            instrument_.swapSession(l->session);
            l->offset = 0;
        }
        if (l->reply.empty()) {
            // Nothing will come on this link before its next write: the I/O timeout runs out.
            r.error = kIoTimeout;
            respond(r, 12);
            if (p.ioTimeout > 0) {
                *wait = true;
                *until = now + std::chrono::milliseconds(std::min<int64_t>(p.ioTimeout, limits_.parkMs));
            }
            return;
        }
        size_t n = std::min<size_t>(p.requestSize, l->reply.size() - l->offset);
        const char* from = l->reply.data() + l->offset;
        if (p.flags & kFlagTermCharSet) {
            if (const void* hit = std::memchr(from, static_cast<uint8_t>(p.termChar), n)) {
                n = static_cast<size_t>(static_cast<const char*>(hit) - from) + 1;
                r.reason |= kReasonTermChar;
            }
        }
        l->offset += n;
        const bool whole = l->offset >= l->reply.size();
        if (whole)
            r.reason |= kReasonEnd;
        else if (n == p.requestSize)
            r.reason |= kReasonRequestCount;
        r.data = {reinterpret_cast<const uint8_t*>(from), static_cast<uint32_t>(n)};
        respond(r, 12 + n);   // before the reply's text is released
        if (whole) {
            l->reply.clear();
            l->offset = 0;
        }
        return;
    }
    case kDeviceReadStb: {
        DeviceGenericParms p;
        if (!code(args, p)) return garbage();
        DeviceReadStbResp r;
        if (!link(c, p.lid)) r.error = kInvalidLink;
        return respond(r, 8);
    }
    case kDeviceClear: {
        DeviceGenericParms p;
        if (!code(args, p)) return garbage();
        int32_t error = kInvalidLink;
        if (Link* l = link(c, p.lid)) {
            l->session = Instrument::Session{};
            l->reply.clear();
            l->offset = 0;
            error = kNoError;
        }
        return respond(error, 4);
    }
    case kDeviceTrigger:
    case kDeviceRemote:
    case kDeviceLocal:
    case kDeviceLock:
    case kDeviceUnlock: {
        DeviceGenericParms p;
        int32_t error = kNoError;
        if (procedure == kDeviceLock || procedure == kDeviceUnlock) {
            // Device_LockParms / Device_Link: only the link is looked at.
            if (!args.i32(p.lid)) return garbage();
        } else if (!code(args, p)) {
            return garbage();
        }
        if (!link(c, p.lid)) error = kInvalidLink;
        return respond(error, 4);
    }
    default: {
        Xdr x(reply, kHeaderRoom);
        encodeReply(x, xid, kProcUnavail);
        x.finishRecord();
        return;
    }
    }
}

}   // namespace sim
