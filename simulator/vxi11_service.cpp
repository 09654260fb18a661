// The server's ONC RPC side: the VXI-11 core channel and the port mapper's GETPORT.
#include "platform/visa/vxi11/rpc.h"
#include "simulator/logging.h"
#include "simulator/server.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace sim {

namespace {

using namespace visa::vxi11;

// A call larger than this, headers included, ends the connection: the largest message of the
// family is a store upload of 33 KB, and clients that pass over the size a link takes send more.
constexpr size_t kMinMaxCall = 4u << 20;
constexpr size_t kCallRoom = 64u << 10;   // headers and arguments beside device_write's data
constexpr size_t kMaxLinks = 16;          // per connection

constexpr uint32_t kPortmapSet = 1, kPortmapUnset = 2, kPortmapDump = 4;
constexpr uint32_t kIpProtoUdp = 17;
constexpr int32_t kNoLockHeld = 12;   // device_unlock by a link that holds no lock

// A call's header, checked as ONC RPC says: a wrong RPC version and credentials that are not
// AUTH_NONE or well-formed AUTH_SYS are denied.
enum class Call { NotCall, Ok, RpcMismatch, AuthError };
constexpr uint32_t kAuthBadCred = 1, kAuthRejectedCred = 2, kAuthBadVerf = 3;
constexpr uint32_t kMaxAuthBytes = 400;

// Checks the shape of AUTH_SYS credentials and uses none of the values: stamp, machine name of up
// to 255 bytes, uid, gid and up to 16 further group ids, which must fill the body exactly. One
// word left over, or one missing, fails.
bool authSys(const Bytes& body) {
    Xdr x(body.data, body.size);
    uint32_t stamp = 0, uid = 0, gid = 0, count = 0;
    Bytes machine;
    if (!x.u32(stamp) || !x.bytes(machine, 255) || !x.u32(uid) || !x.u32(gid) || !x.u32(count) || count > 16)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!x.u32(gid)) return false;
    return x.position() == body.size;
}

// The order of the checks decides the answer. Until xid and type are read there is nothing to
// reply to; a wrong RPC version is reported before anything behind it is read, as the layout there
// is unknown. On Ok, x stands at the first argument, where the procedures go on decoding.
Call readCall(Xdr& x, CallHeader* h, uint32_t* authStat) {
    uint32_t type = 0, version = 0;
    if (!x.u32(h->xid) || !x.u32(type) || type != 0) return Call::NotCall;
    if (!x.u32(version)) return Call::NotCall;
    if (version != 2) return Call::RpcMismatch;
    uint32_t credFlavor = 0, verfFlavor = 0;
    Bytes cred, verf;
    if (!x.u32(h->program) || !x.u32(h->version) || !x.u32(h->procedure) || !x.u32(credFlavor) ||
        !x.bytes(cred, 0x7FFFFFFF)) {
        *authStat = kAuthBadCred;
        return Call::AuthError;
    }
    if (cred.size > kMaxAuthBytes || (credFlavor == 1 && !authSys(cred)) || (credFlavor == 0 && cred.size != 0)) {
        *authStat = kAuthBadCred;
        return Call::AuthError;
    }
    if (credFlavor > 1) {
        *authStat = kAuthRejectedCred;
        return Call::AuthError;
    }
    if (!x.u32(verfFlavor) || !x.bytes(verf, kMaxAuthBytes) || verfFlavor != 0) {
        *authStat = kAuthBadVerf;
        return Call::AuthError;
    }
    return Call::Ok;
}

// A denied reply: RPC_MISMATCH (versions 2 to 2) or AUTH_ERROR with its status.
void deny(std::vector<uint8_t>* reply, uint32_t xid, Call why, uint32_t authStat) {
    Xdr x(reply, 24);
    uint32_t type = 1, denied = 1, version = 2;
    uint32_t stat = why == Call::RpcMismatch ? 0 : 1;
    x.u32(xid);
    x.u32(type);
    x.u32(denied);
    x.u32(stat);
    if (why == Call::RpcMismatch) {
        x.u32(version);
        x.u32(version);
    } else {
        x.u32(authStat);
    }
    x.finishRecord();
}

}   // namespace

// Searches this connection alone, so an id that belongs to another client finds nothing. The
// pointer is good until c.links grows or shrinks.
Server::Link* Server::link(Client& c, int32_t id) {
    auto it = std::find_if(c.links.begin(), c.links.end(), [&](const Link& l) { return l.id == id; });
    return it == c.links.end() ? nullptr : &*it;
}

// Only brings the waits to an end; the calls themselves run later in serveRpc, since this may run
// in the middle of another call. lockDeadline stays, which is how serveRpc tells a freed lock from
// a wait that ran out.
void Server::releaseLock() {
    lockHolder_ = 0;
    // Each call waiting for the lock is tried again now, in the order the run loop takes them.
    Clock::time_point now = Clock::now();
    for (Client& c : clients_)
        if (!c.lockRetry.empty()) c.waitUntil = now;
}

// A lock held by the link is released, or it would stay taken with no one to free it. The empty
// write with the end flag completes a text command still open, and its reply is thrown away
// because no one is left to read it. The swaps bracket this, so that it acts on this link's
// session and the instrument's own comes back.
void Server::endLink(Link& l) {
    if (lockHolder_ == l.id) releaseLock();
    instrument_.swapSession(l.session);
    instrument_.write(nullptr, 0, true);
    instrument_.clearReplies();
    instrument_.swapSession(l.session);
}

// With the default 1 MiB a link takes, 1,048,576 + 65,536 is below the 4 MiB minimum, so the
// minimum holds; a limit of 8 MiB gives 8,454,144. The widening to size_t comes before the sum,
// which could otherwise wrap.
size_t Server::maxCall() const { return std::max<size_t>(kMinMaxCall, size_t(limits_.maxRecvSize) + kCallRoom); }

bool Server::serveRpc(Client& c, Clock::time_point now) {
    if (!c.waiting && !c.lockRetry.empty()) {   // its wait for the lock is over: the lock is free, or time is up
        std::vector<uint8_t> retry;
        // Moved out first: rpcCall may store the record in c.lockRetry again, and an empty
        // lockRetry afterwards is the sign that the call no longer waits for the lock.
        retry.swap(c.lockRetry);
        const Clock::time_point deadline = c.lockDeadline;
        rpcCall(c, retry, now, now >= deadline);
        // rpcCall has counted the lock timeout afresh from now, so the first deadline is put back.
        // A call with 500 ms, retried in vain after 300, would otherwise end at 800 instead of
        // 500.
        if (c.waiting && !c.lockRetry.empty()) c.waitUntil = c.lockDeadline = deadline;   // taken by another
    }
    // Stops at a call that has to wait and leaves the bytes behind it in c.in, so replies go out
    // in the order of the calls.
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
            if (c.waiting) {   // the wait ends at once; a wait for the lock is over
                c.waiting = false;
                c.out += c.waitReply;
                c.waitReply.clear();
                // The earliest possible time makes serveRpc find the deadline passed, so a retry
                // that meets the lock again is answered "device locked" and does not wait once
                // more.
                c.lockDeadline = Clock::time_point::min();
            }
            // Repeated until no call waits, because bytes of this piece may still lie behind the
            // waiting call and the next assign would discard them.
            kept = serveRpc(c, Clock::now());
        } while (kept && c.waiting);
    }
    *replies = std::move(c.out);
    // Done after a failure too: a lock held by one of these links would otherwise stay taken once
    // the client is gone.
    for (Link& l : c.links) endLink(l);
    return kept;
}

// A call that gets an answer ends in one of three ways: its reply goes to c.out, its finished
// reply is held back until a set time, or the record itself is kept to be run again once the lock
// is free. Denied calls and unknown programs are answered at once.
void Server::rpcCall(Client& c, const std::vector<uint8_t>& record, Clock::time_point now, bool lockOver) {
    Xdr args(record.data(), record.size());
    CallHeader h;
    uint32_t authStat = 0;
    const Call kind = readCall(args, &h, &authStat);
    if (kind == Call::NotCall) return;   // not a call: ignored
    std::vector<uint8_t> reply;
    bool wait = false;
    Clock::time_point until;
    uint32_t lockWait = 0;
    auto answer = [&](AcceptStat stat, uint32_t low = 0, uint32_t high = 0) {
        Xdr x(&reply, kHeaderRoom);
        encodeReply(x, h.xid, stat, low, high);
        x.finishRecord();
    };
    if (kind != Call::Ok) {
        deny(&reply, h.xid, kind, authStat);
    } else if (h.program == kPortmapProgram) {
        if (h.version != kPortmapVersion)
            answer(kProgMismatch, kPortmapVersion, kPortmapVersion);
        else
            portmapCall(h.xid, h.procedure, args, &reply);
    } else if (h.program == kCoreProgram) {
        if (h.version != kCoreVersion)
            answer(kProgMismatch, kCoreVersion, kCoreVersion);
        else
            coreCall(c, h.xid, h.procedure, args, &reply, now, &wait, &until, lockOver, &lockWait);
    } else {
        answer(kProgUnavail);
    }
    if (lockWait > 0) {   // tried again when the lock is released, or answered at the deadline
        c.waiting = true;
        c.waitUntil = c.lockDeadline = now + std::chrono::milliseconds(lockWait);
        c.waitReply.clear();
        // The record is decoded from the start on the retry, so coreCall must not have changed
        // anything before it asks for a lock wait.
        c.lockRetry = record;
    } else if (wait) {
        c.waiting = true;
        c.waitUntil = until;
        c.waitReply.assign(reply.begin(), reply.end());
    } else {
        c.out.append(reply.begin(), reply.end());
    }
}

void Server::portmapCall(uint32_t xid, uint32_t procedure, Xdr& args, std::vector<uint8_t>* reply) {
    auto answer = [&](AcceptStat stat, uint32_t low = 0, uint32_t high = 0) {
        Xdr x(reply, kHeaderRoom);
        encodeReply(x, xid, stat, low, high);
        x.finishRecord();
    };
    // What it maps: itself on TCP and UDP, and the core channel.
    const PortmapMapping maps[] = {{kPortmapProgram, kPortmapVersion, kIpProtoTcp, portmapPort_},
                                   {kPortmapProgram, kPortmapVersion, kIpProtoUdp, portmapPort_},
                                   {kCoreProgram, kCoreVersion, kIpProtoTcp, corePort_}};
    switch (procedure) {
    case kPortmapNull: answer(kSuccess); return;
    case kPortmapGetPort: {
        PortmapMapping m;
        if (!code(args, m)) {
            answer(kGarbageArgs);
            return;
        }
        // The port in the question is ignored. An unknown mapping is answered with port 0, which
        // means not registered, and not with an error: asking for the core channel over UDP gives
        // 0.
        uint32_t port = 0;
        for (const PortmapMapping& k : maps)
            if (k.program == m.program && k.version == m.version && k.protocol == m.protocol && k.port) port = k.port;
        Xdr x(reply, kHeaderRoom + 4);
        encodeReply(x, xid, kSuccess);
        code(x, port);
        x.finishRecord();
        return;
    }
    case kPortmapSet:
    case kPortmapUnset: {   // the mappings are this server's own: a registration is refused
        PortmapMapping m;
        if (!code(args, m)) {
            answer(kGarbageArgs);
            return;
        }
        Xdr x(reply, kHeaderRoom + 4);
        encodeReply(x, xid, kSuccess);
        int32_t refused = 0;
        code(x, refused);
        x.finishRecord();
        return;
    }
    case kPortmapDump: {   // pmaplist: each entry after a TRUE, then FALSE
        // An entry is a boolean and four words, 20 bytes; three entries and the closing FALSE take
        // 64. A service not being served has port 0 and is left out.
        Xdr x(reply, kHeaderRoom + std::size(maps) * 20 + 4);
        encodeReply(x, xid, kSuccess);
        for (PortmapMapping m : maps) {
            if (!m.port) continue;
            int32_t more = 1;
            code(x, more);
            code(x, m);
        }
        int32_t end = 0;
        code(x, end);
        x.finishRecord();
        return;
    }
    default: answer(kProcUnavail); return;
    }
}

void Server::servePortmapUdp() {
    uint8_t datagram[1500];
    for (int i = 0; i < 64; ++i) {   // a turn's share; the rest waits for the next one
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        ssize_t n = ::recvfrom(portmapUdpFd_, datagram, sizeof datagram, MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) return;
        Xdr args(datagram, static_cast<size_t>(n));
        CallHeader h;
        uint32_t authStat = 0;
        const Call kind = readCall(args, &h, &authStat);
        if (kind == Call::NotCall) continue;
        std::vector<uint8_t> reply;
        if (kind != Call::Ok) {
            deny(&reply, h.xid, kind, authStat);
        } else if (h.program != kPortmapProgram) {
            Xdr x(&reply, kHeaderRoom);
            encodeReply(x, h.xid, kProgUnavail);
            x.finishRecord();
        } else if (h.version != kPortmapVersion) {
            Xdr x(&reply, kHeaderRoom);
            encodeReply(x, h.xid, kProgMismatch, kPortmapVersion, kPortmapVersion);
            x.finishRecord();
        } else {
            portmapCall(h.xid, h.procedure, args, &reply);
        }
        if (reply.size() > 4)   // a datagram carries the message without its record mark
            ::sendto(portmapUdpFd_, reply.data() + 4, reply.size() - 4, MSG_DONTWAIT | MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr*>(&from), fromLen);
    }
}

// Leaves one of three results for rpcCall: a reply; a reply with *wait and *until set, to be sent
// later; or no reply with *lockWait set. The lock test comes before a procedure changes the link
// or the instrument, so a call that waited can be repeated from its start.
void Server::coreCall(Client& c, uint32_t xid, uint32_t procedure, Xdr& args, std::vector<uint8_t>* reply,
                      Clock::time_point now, bool* wait, Clock::time_point* until, bool lockOver, uint32_t* lockWait) {
    // Another link holds the lock: a call that may wait for it (its flag, or create_link asking
    // for the lock) waits up to its lock timeout, then gets "device locked", as does one that may not.
    auto lockedOut = [&](int32_t lid, bool mayWait, uint32_t lockTimeout) {
        // create_link passes 0, which matches no holder because link ids start at 1.
        if (lockHolder_ == 0 || lockHolder_ == lid) return false;
        if (mayWait && lockTimeout > 0 && !lockOver) *lockWait = lockTimeout;
        return true;
    };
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
        } else if (p.lockDevice && lockedOut(0, true, p.lockTimeout)) {
            if (*lockWait) return;
            r.error = kDeviceLocked;
        } else {
            Link l;
            // Ids count across the whole server and not per connection, since lockHolder_ is
            // compared with links of different clients.
            l.id = nextLink_++;
            c.links.push_back(std::move(l));
            r.lid = c.links.back().id;
            r.maxRecvSize = limits_.maxRecvSize;
            if (p.lockDevice) lockHolder_ = r.lid;
        }
        return respond(r, 16);
    }
    case kDestroyLink: {
        int32_t id = 0;
        if (!code(args, id)) return garbage();
        int32_t error = kInvalidLink;
        auto it = std::find_if(c.links.begin(), c.links.end(), [&](const Link& l) { return l.id == id; });
        if (it != c.links.end()) {
            // Before the erase, which destroys the session that endLink works on and the id it
            // compares with the lock's holder.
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
        } else if (lockedOut(p.lid, p.flags & kFlagWaitLock, p.lockTimeout)) {
            if (*lockWait) return;
            r.error = kDeviceLocked;
        } else {
            // Beyond the size announced, only that much is taken: the client sends the rest again.
            r.size = std::min(p.data.size, limits_.maxRecvSize);
            instrument_.swapSession(l->session);
            // The end flag passes on only when all data was taken. With 1,572,864 bytes and a
            // limit of 1,048,576, the message stays open after the first part and can end with the
            // remaining 524,288.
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
        if (lockedOut(p.lid, p.flags & kFlagWaitLock, p.lockTimeout)) {
            if (*lockWait) return;
            r.error = kDeviceLocked;
            return respond(r, 12);
        }
        // A new reply is fetched only after the last was read to its end; until then the link
        // keeps its place, so one reply can take several calls.
        if (l->offset >= l->reply.size()) {
            instrument_.swapSession(l->session);
            l->reply = instrument_.takeReply();
            instrument_.swapSession(l->session);
            l->offset = 0;
        }
        if (l->reply.empty()) {
            // Nothing will come on this link before its next write: the I/O timeout runs out.
            r.error = kIoTimeout;
            // The error reply is built now, and rpcCall holds it until the timeout is over. A
            // timeout of 60000 is cut to parkMs, 10000 by default; one of 0 answers at once.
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
        // A reply of 10 bytes read 4 at a time gives 4 and 4 with the request count reason, then 2
        // with END. END replaces the count reason but can stand beside the end character's.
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
        if (!link(c, p.lid)) {
            r.error = kInvalidLink;
        } else if (lockedOut(p.lid, p.flags & kFlagWaitLock, p.lockTimeout)) {
            if (*lockWait) return;
            r.error = kDeviceLocked;
        }
        return respond(r, 8);
    }
    case kDeviceClear: {
        DeviceGenericParms p;
        if (!code(args, p)) return garbage();
        int32_t error = kInvalidLink;
        // The lock is tested only for a link that exists; an unknown id goes on to the second
        // lookup, finds nothing and keeps kInvalidLink.
        if (link(c, p.lid) && lockedOut(p.lid, p.flags & kFlagWaitLock, p.lockTimeout)) {
            if (*lockWait) return;
            error = kDeviceLocked;
        } else if (Link* l = link(c, p.lid)) {
            // A fresh session drops unfinished input without running it, unlike endLink, which
            // completes it.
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
        if (procedure == kDeviceLock) {   // Device_LockParms
            if (!args.i32(p.lid) || !args.i32(p.flags) || !args.u32(p.lockTimeout)) return garbage();
        } else if (procedure == kDeviceUnlock) {   // Device_Link
            if (!args.i32(p.lid)) return garbage();
        } else if (!code(args, p)) {
            return garbage();
        }
        if (!link(c, p.lid)) {
            error = kInvalidLink;
        } else if (procedure == kDeviceUnlock) {
            // Handled ahead of the lock test, so a link without the lock is told so even while
            // another holds it, and does not wait.
            if (lockHolder_ == p.lid)
                releaseLock();
            else
                error = kNoLockHeld;
        } else if (lockedOut(p.lid, p.flags & kFlagWaitLock, p.lockTimeout)) {
            if (*lockWait) return;
            error = kDeviceLocked;
        } else if (procedure == kDeviceLock) {
            // Locking again by the holder succeeds and counts nothing: a single unlock frees the
            // device. Trigger, remote and local stop after the link and lock checks and report no
            // error.
            lockHolder_ = p.lid;
        }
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
