// VISA sessions over the registered backends.
#include "platform/visa/visa.h"

#include "platform/visa/backend.h"
#include "platform/visa/logging.h"
#include "platform/visa/resource.h"
#include "platform/visa/system/system_backend.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace visa {

namespace {

// State of one open instrument. It is held by shared_ptr, so a call still running keeps the
// connection alive while another thread closes the session.
struct Instr {
    std::shared_ptr<Connection> conn;
    ResourceName name;
    uint16_t manfId = 0;
    bool exclusive = false;
    ViUInt32 timeout = 2000;
    ViUInt8 termChar = '\n';
    ViBoolean termCharEn = VI_FALSE, sendEnd = VI_TRUE, suppressEnd = VI_FALSE;
    ViUInt16 rdMode = VI_FLUSH_DISABLE, wrMode = VI_FLUSH_WHEN_FULL;
    // These sizes are only stored and reported back.
    ViUInt32 rdSize = 4096, wrSize = 4096;
};

// One type serves three kinds of session, and kind decides which fields count. A resource manager
// keeps owner 0, which matches no session since ids start at 0x1001.
struct Session {
    enum Kind { Manager, FindList, Instrument } kind = Manager;
    ViSession owner = 0;              // the resource manager of a find list or an instrument
    std::vector<std::string> found;   // find list
    size_t next = 0;
    std::shared_ptr<Instr> instr;
};

// Shared by all calls of the API. The mutex guards the lists and maps, but is released while a
// backend searches or opens, so slow hardware does not block other sessions.
struct State {
    std::mutex mutex;
    // Once set, the default backends are no longer added on first use, even if the list is empty.
    bool initialised = false;
    bool defaults = false;   // backends is the default list
    std::vector<std::shared_ptr<Backend>> backends;
    std::vector<std::shared_ptr<Backend>> higher;   // registered by higher layers
    std::map<ViSession, Session> sessions;
    // Keyed by canonical name, so different spellings of one resource share a lock.
    std::set<std::string> locked;   // resources held with an exclusive lock
    ViSession nextId = 0x1001;
};

// A local static is built on the first call, so backends can be registered from static
// initialisers in any order.
State& state() {
    static State s;
    return s;
}

// The one place this layer registers its own backends.
void addDefaults(State& s) {
    // A simulation asked for comes before any real instrument.
    s.backends = s.higher;
    auto system = makeSystemBackend();
    bool first = systemBackendFirst();
    // The order decides who opens a resource, as viOpen stops at the first backend that handles
    // it. The system backend takes the first or the last place; the place not taken is null and
    // skipped, as is any backend that was not made.
    for (auto b : {first ? system : nullptr, makeUsbBackend(), makeSocketBackend(), makeVxi11Backend(),
                   makeLanBackend(), first ? nullptr : system})
        if (b) s.backends.push_back(b);
    s.initialised = true;
    s.defaults = true;
    if (lcVisa().isDebugEnabled()) {
        std::string names;
        for (auto& b : s.backends) names += std::string(names.empty() ? "" : ", ") + b->name();
        qCDebug(lcVisa, "backends: %s", names.c_str());
    }
}

// The caller must hold the mutex. The result is a copy whose shared pointers keep the backends
// alive after the mutex is released, even if clearBackends() runs meanwhile.
std::vector<std::shared_ptr<Backend>> currentBackends(State& s) {
    if (!s.initialised) addDefaults(s);
    return s.backends;
}

// desc must have room for VI_FIND_BUFLEN characters, because strncpy fills the unused rest with
// zeros. A longer name is cut, and the last byte is set by hand since strncpy then adds no
// terminator.
void copyName(ViChar* desc, const std::string& name) {
    if (!desc) return;
    std::strncpy(desc, name.c_str(), VI_FIND_BUFLEN - 1);
    desc[VI_FIND_BUFLEN - 1] = '\0';
}

// Removes one session (and what a resource manager owns); returns the connections to drop.
void closeLocked(State& s, ViSession vi, std::vector<std::shared_ptr<Instr>>* dropped) {
    auto it = s.sessions.find(vi);
    if (it == s.sessions.end()) return;
    // Taken out and erased first, so no iterator is held while the recursion below erases further
    // entries.
    Session session = std::move(it->second);
    s.sessions.erase(it);
    if (session.kind == Session::Instrument) {
        if (session.instr->exclusive) s.locked.erase(session.instr->name.canonical);
        // Only collected here: dropping the last reference closes the connection, which the caller
        // leaves until the mutex is free.
        dropped->push_back(session.instr);
    } else if (session.kind == Session::Manager) {
        // Ids are gathered before closing, since erasing sessions inside the loop would invalidate
        // its iterator.
        std::vector<ViSession> owned;
        for (auto& [id, other] : s.sessions)
            if (other.owner == vi) owned.push_back(id);
        for (ViSession id : owned) closeLocked(s, id, dropped);
    }
}

// Returns null for an unknown id and for sessions that are not instruments. It locks the mutex
// itself, so it must not be called with the mutex held; std::mutex is not recursive.
std::shared_ptr<Instr> instrument(ViSession vi) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.sessions.find(vi);
    if (it == s.sessions.end() || it->second.kind != Session::Instrument) return nullptr;
    return it->second.instr;
}

// Only the low eight bits may be set, and at least one of them: 0x0100 and 0 are both refused.
bool validMask(ViUInt16 mask) { return mask != 0 && (mask & ~0xFF) == 0; }

}   // namespace

// Fallback for connections without a version of their own. Reading one byte at a time means
// nothing past the termination character is taken, so no surplus has to be stored. A count of 0
// returns VI_SUCCESS_MAX_CNT without reading.
Status Connection::readToTerm(uint8_t* buffer, size_t count, size_t* got, uint32_t timeoutMs, uint8_t termChar) {
    *got = 0;
    Status st = VI_SUCCESS_MAX_CNT;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (*got < count) {
        size_t one = 0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Each read gets only what is left of the total: 300 ms into a 2000 ms timeout it is 1700.
        // The max keeps a passed deadline from turning into a huge unsigned wait, and an infinite
        // timeout is handed on unchanged.
        uint32_t wait =
            timeoutMs == VI_TMO_INFINITE ? timeoutMs : static_cast<uint32_t>(std::max<int64_t>(left.count(), 0));
        st = read(buffer + *got, 1, &one, wait);
        *got += one;
        // VI_SUCCESS means the message ended, which is tested before the termination character and
        // so outranks it.
        if (st < 0 || st == VI_SUCCESS) break;
        if (one && buffer[*got - 1] == termChar) return VI_SUCCESS_TERM_CHAR;
        // Filling the one-byte buffer is no result for the caller; the reset makes a loop that
        // ends on count report a full buffer.
        st = VI_SUCCESS_MAX_CNT;
    }
    return st;
}

// Registering before the first use leaves the defaults out altogether; later, the backend joins
// the end of the current list. Either way the list stops counting as the default one. Even a null
// backend has this effect, though nothing is added.
void registerBackend(std::shared_ptr<Backend> backend) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.initialised = true;
    s.defaults = false;
    if (backend) s.backends.push_back(std::move(backend));
}

// A backend with a known name replaces the earlier one in its place, so the order stays as it was.
void registerDefaultBackend(std::shared_ptr<Backend> backend) {
    if (!backend) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto same = std::find_if(s.higher.begin(), s.higher.end(),
                             [&](auto& b) { return std::strcmp(b->name(), backend->name()) == 0; });
    if (same != s.higher.end())
        *same = std::move(backend);
    else
        s.higher.push_back(std::move(backend));
    // Rebuilt only while the default list is in use. Otherwise the backend waits in higher until
    // the defaults are next put together.
    if (s.defaults) addDefaults(s);
}

// Setting initialised keeps the list empty instead of having the defaults return on the next call.
// The backends in higher are kept for resetDefaultBackends().
void clearBackends() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.backends.clear();
    s.initialised = true;
    s.defaults = false;
}

// Drops whatever registerBackend() added, but keeps the backends from registerDefaultBackend().
void resetDefaultBackends() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    addDefaults(s);
}

std::vector<std::shared_ptr<Backend>> backends() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return currentBackends(s);
}

}   // namespace visa

using namespace visa;

// Each call makes a separate manager, which owns the sessions opened through it. Backends are not
// set up until a search or an open needs them.
ViStatus viOpenDefaultRM(ViPSession vi) {
    if (!vi) return VI_ERROR_USER_BUF;
    State& s = state();
    std::lock_guard lock(s.mutex);
    ViSession id = s.nextId++;
    s.sessions[id] = Session{};
    *vi = id;
    return VI_SUCCESS;
}

// Searches a copy of the backend list with the mutex released, then stores the names as a new
// session. That session is made even if findList is null, and then goes when its manager is
// closed.
ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViPFindList findList, ViPUInt32 retcnt, ViChar desc[]) {
    if (findList) *findList = 0;
    if (retcnt) *retcnt = 0;
    std::vector<std::shared_ptr<Backend>> list;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.sessions.find(sesn);
        if (it == s.sessions.end() || it->second.kind != Session::Manager) return VI_ERROR_INV_OBJECT;
        list = currentBackends(s);
    }
    FindExpression e;
    if (!expr || !e.parse(expr)) return VI_ERROR_INV_EXPR;
    std::vector<std::string> found;
    std::set<std::string> seen;
    for (auto& b : list) {
        // A backend whose search is costly is asked only if the expression can match its kind of
        // interface.
        if (b->costlyFind() && !e.mayMatchInterface(b->costlyFind())) continue;
        for (const Backend::Found& f : b->find()) {
            ResourceName r;
            // A name that does not parse is still offered, as the backend spelled it.
            std::string name = parseResource(f.resource, &r) ? r.canonical : f.resource;
            // An instrument reported by two backends is listed once, at the place of its first
            // match.
            if (e.matches(name, f.manfId) && seen.insert(name).second) found.push_back(name);
        }
    }
    if (found.empty()) return VI_ERROR_RSRC_NFOUND;
    copyName(desc, found[0]);
    if (retcnt) *retcnt = static_cast<ViUInt32>(found.size());
    State& s = state();
    std::lock_guard lock(s.mutex);
    ViSession id = s.nextId++;
    Session list_;
    list_.kind = Session::FindList;
    list_.owner = sesn;
    list_.found = std::move(found);
    // Entry 0 has already gone out through desc. With three matches, viFindNext gives entries 1
    // and 2 and then VI_ERROR_RSRC_NFOUND.
    list_.next = 1;
    s.sessions[id] = std::move(list_);
    if (findList) *findList = id;
    return VI_SUCCESS;
}

ViStatus viFindNext(ViFindList findList, ViChar desc[]) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.sessions.find(findList);
    if (it == s.sessions.end() || it->second.kind != Session::FindList) return VI_ERROR_INV_OBJECT;
    Session& l = it->second;
    // next stays at the end, so further calls keep giving the same answer.
    if (l.next >= l.found.size()) return VI_ERROR_RSRC_NFOUND;
    copyName(desc, l.found[l.next++]);
    return VI_SUCCESS;
}

// Works in three steps: check the arguments, manager and lock under the mutex, open the connection
// without it, then take it again to enter the session. What may have changed in between is checked
// once more.
ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout, ViPSession vi) {
    if (vi) *vi = 0;
    if (!vi) return VI_ERROR_USER_BUF;
    // Refuses unknown bits as well as both kinds of lock at once.
    if (mode & ~ViAccessMode(VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK | VI_LOAD_CONFIG) ||
        (mode & VI_EXCLUSIVE_LOCK && mode & VI_SHARED_LOCK))
        return VI_ERROR_INV_ACC_MODE;
    ResourceName r;
    if (!name || !parseResource(name, &r)) return VI_ERROR_INV_RSRC_NAME;
    std::vector<std::shared_ptr<Backend>> list;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.sessions.find(sesn);
        if (it == s.sessions.end() || it->second.kind != Session::Manager) return VI_ERROR_INV_OBJECT;
        // An exclusive lock keeps out every further open, whatever its mode, before the device is
        // touched.
        if (s.locked.count(r.canonical)) return VI_ERROR_RSRC_LOCKED;
        list = currentBackends(s);
    }
    for (auto& b : list) {
        // The first backend that handles the name has the final word; if its open fails, no other
        // one is tried.
        if (!b->handles(r.canonical)) continue;
        std::unique_ptr<Connection> conn;
        ViStatus st = b->open(r.canonical, timeout, &conn);
        // A success without a connection is turned into VI_ERROR_RSRC_NFOUND.
        if (st < 0 || !conn) {
            qCDebug(lcVisa, "%s: %s backend cannot open it (status 0x%08X)", r.canonical.c_str(), b->name(),
                    static_cast<unsigned>(st < 0 ? st : VI_ERROR_RSRC_NFOUND));
            return st < 0 ? st : VI_ERROR_RSRC_NFOUND;
        }
        auto in = std::make_shared<Instr>();
        in->conn = std::move(conn);
        in->name = r;
        in->manfId = r.manfId;
        in->exclusive = (mode & VI_EXCLUSIVE_LOCK) != 0;
        State& s = state();
        std::lock_guard lock(s.mutex);
        // The manager may have been closed while the backend was opening. Returning here destroys
        // the lock before in, so the new connection closes with the mutex free.
        if (!s.sessions.count(sesn)) return VI_ERROR_INV_OBJECT;
        if (in->exclusive) {
            // Two exclusive opens can both pass the first check; insert lets only one of them
            // through.
            if (!s.locked.insert(r.canonical).second) return VI_ERROR_RSRC_LOCKED;
        }
        ViSession id = s.nextId++;
        Session session;
        session.kind = Session::Instrument;
        session.owner = sesn;
        session.instr = in;
        s.sessions[id] = std::move(session);
        *vi = id;
        qCDebug(lcVisa, "session 0x%X opened: %s through the %s backend", static_cast<unsigned>(id),
                r.canonical.c_str(), b->name());
        return VI_SUCCESS;
    }
    qCDebug(lcVisa, "%s: no backend serves it", r.canonical.c_str());
    return VI_ERROR_RSRC_NFOUND;
}

// Takes any kind of session; closing a manager also closes the find lists and instruments it owns.
// A transfer still running in another thread holds its own reference, so that connection closes
// when the call returns.
ViStatus viClose(ViObject vi) {
    std::vector<std::shared_ptr<Instr>> dropped;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.sessions.count(vi)) return VI_ERROR_INV_OBJECT;
        closeLocked(s, vi, &dropped);
    }
    for (auto& in : dropped) qCDebug(lcVisa, "session on %s closed", in->name.canonical.c_str());
    return VI_SUCCESS;   // the connections close as `dropped` goes
}

ViStatus viSetAttribute(ViObject vi, ViAttr attr, ViAttrState value) {
    auto in = instrument(vi);
    if (!in) {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // A manager or find list exists but has no attributes here, which gets a different error
        // from an unknown id.
        return s.sessions.count(vi) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    switch (attr) {
    case VI_ATTR_TMO_VALUE: in->timeout = static_cast<ViUInt32>(value); return VI_SUCCESS;
    case VI_ATTR_TERMCHAR:
        // Refused rather than cut down: 0x10A would otherwise silently become 0x0A, a newline.
        if (value > 0xFF) return VI_ERROR_NSUP_ATTR_STATE;
        in->termChar = static_cast<ViUInt8>(value);
        return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN:
    case VI_ATTR_SEND_END_EN:
    case VI_ATTR_SUPPRESS_END_EN: {
        if (value > 1) return VI_ERROR_NSUP_ATTR_STATE;
        // The conditional below yields one of three fields as the target of the assignment.
        ViBoolean b = static_cast<ViBoolean>(value);
        (attr == VI_ATTR_TERMCHAR_EN   ? in->termCharEn
         : attr == VI_ATTR_SEND_END_EN ? in->sendEnd
                                       : in->suppressEnd) = b;
        return VI_SUCCESS;
    }
    case VI_ATTR_RD_BUF_OPER_MODE:
    case VI_ATTR_WR_BUF_OPER_MODE:
        if (value != VI_FLUSH_ON_ACCESS && value != VI_FLUSH_WHEN_FULL) return VI_ERROR_NSUP_ATTR_STATE;
        (attr == VI_ATTR_RD_BUF_OPER_MODE ? in->rdMode : in->wrMode) = static_cast<ViUInt16>(value);
        return VI_SUCCESS;
    // Known but fixed attributes are listed so that they give a different error from unknown ones.
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_MANF_ID:
    case VI_ATTR_MODEL_CODE:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_TCPIP_PORT:
    case VI_ATTR_RD_BUF_SIZE:
    case VI_ATTR_WR_BUF_SIZE:
    case VI_ATTR_RSRC_LOCK_STATE: return VI_ERROR_ATTR_READONLY;
    default: return VI_ERROR_NSUP_ATTR;
    }
}

// out has no type, so the caller must supply the size the attribute needs: one byte for the
// termination character, VI_FIND_BUFLEN characters for the name, and two or four bytes for the
// rest.
ViStatus viGetAttribute(ViObject vi, ViAttr attr, void* out) {
    if (!out) return VI_ERROR_USER_BUF;
    auto in = instrument(vi);
    if (!in) {
        State& s = state();
        std::lock_guard lock(s.mutex);
        return s.sessions.count(vi) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    const ResourceName& r = in->name;
    // memcpy writes exactly the width of the value and does not need out to be aligned.
    auto u16 = [&](ViUInt16 v) {
        std::memcpy(out, &v, sizeof v);
        return VI_SUCCESS;
    };
    auto u32 = [&](ViUInt32 v) {
        std::memcpy(out, &v, sizeof v);
        return VI_SUCCESS;
    };
    switch (attr) {
    case VI_ATTR_TMO_VALUE: return u32(in->timeout);
    case VI_ATTR_TERMCHAR: *static_cast<ViUInt8*>(out) = in->termChar; return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN: return u16(in->termCharEn);
    case VI_ATTR_SEND_END_EN: return u16(in->sendEnd);
    case VI_ATTR_SUPPRESS_END_EN: return u16(in->suppressEnd);
    case VI_ATTR_RD_BUF_OPER_MODE: return u16(in->rdMode);
    case VI_ATTR_WR_BUF_OPER_MODE: return u16(in->wrMode);
    case VI_ATTR_RD_BUF_SIZE: return u32(in->rdSize);
    case VI_ATTR_WR_BUF_SIZE: return u32(in->wrSize);
    case VI_ATTR_RSRC_LOCK_STATE: return u32(in->exclusive ? VI_EXCLUSIVE_LOCK : VI_NO_LOCK);
    case VI_ATTR_RSRC_NAME: copyName(static_cast<ViChar*>(out), r.canonical); return VI_SUCCESS;
    case VI_ATTR_INTF_NUM: return u16(static_cast<ViUInt16>(r.board));
    case VI_ATTR_INTF_TYPE:
        if (r.kind == ResourceName::Usb) return u16(VI_INTF_USB);
        if (r.kind == ResourceName::Other) return VI_ERROR_NSUP_ATTR;
        // With USB and Other dealt with, the remaining kinds are all reported as TCP/IP.
        return u16(VI_INTF_TCPIP);
    case VI_ATTR_MANF_ID:
        if (r.kind != ResourceName::Usb) return VI_ERROR_NSUP_ATTR;
        return u16(r.manfId);
    case VI_ATTR_MODEL_CODE:
        if (r.kind != ResourceName::Usb) return VI_ERROR_NSUP_ATTR;
        return u16(r.modelCode);
    case VI_ATTR_TCPIP_PORT:
        if (r.kind != ResourceName::TcpipSocket) return VI_ERROR_NSUP_ATTR;
        return u16(r.port);
    default: return VI_ERROR_NSUP_ATTR;
    }
}

// Transfers go straight to the backend: the buffer calls are accepted and checked only.
ViStatus viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size) {
    auto in = instrument(vi);
    if (!in) return VI_ERROR_INV_OBJECT;
    // The discard bits belong to viFlush and are refused here.
    if (!validMask(mask) ||
        (mask & (VI_READ_BUF_DISCARD | VI_WRITE_BUF_DISCARD | VI_IO_IN_BUF_DISCARD | VI_IO_OUT_BUF_DISCARD)))
        return VI_ERROR_INV_MASK;
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The two read-side bits share one size, as do the two write-side bits; a mask naming both
    // sides sets both.
    if (mask & (VI_READ_BUF | VI_IO_IN_BUF)) in->rdSize = size;
    if (mask & (VI_WRITE_BUF | VI_IO_OUT_BUF)) in->wrSize = size;
    return VI_SUCCESS;
}

// Only the two read-side discard bits do anything; other valid masks just return success.
ViStatus viFlush(ViSession vi, ViUInt16 mask) {
    auto in = instrument(vi);
    if (!in) return VI_ERROR_INV_OBJECT;
    if (!validMask(mask)) return VI_ERROR_INV_MASK;
    // Writes are never held back; input waiting unread is dropped on request.
    if (mask & (VI_READ_BUF_DISCARD | VI_IO_IN_BUF_DISCARD)) in->conn->discardInput();
    return VI_SUCCESS;
}

// The transfer runs without the state mutex, so a slow instrument does not hold up other sessions.
// A null buffer is accepted only with a count of 0.
ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPUInt32 retCnt) {
    if (retCnt) *retCnt = 0;
    auto in = instrument(vi);
    if (!in) return VI_ERROR_INV_OBJECT;
    if (!buf && cnt) return VI_ERROR_USER_BUF;
    size_t written = 0;
    ViStatus st = in->conn->write(buf, cnt, &written, in->timeout);
    // Set after a failure too, so the caller learns how much went out.
    if (retCnt) *retCnt = static_cast<ViUInt32>(written);
    if (st < 0)
        qCDebug(lcVisa, "%s: write of %u bytes failed after %zu (status 0x%08X)", in->name.canonical.c_str(),
                static_cast<unsigned>(cnt), written, static_cast<unsigned>(st));
    return st;
}

ViStatus viRead(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPUInt32 retCnt) {
    if (retCnt) *retCnt = 0;
    auto in = instrument(vi);
    if (!in) return VI_ERROR_INV_OBJECT;
    if (!buf && cnt) return VI_ERROR_USER_BUF;
    size_t got = 0;
    // Without the termination character enabled, a read ends only at the end of the message, a
    // full buffer or an error. The positive codes that tell these apart are passed on unchanged;
    // only negative ones are logged as failures.
    ViStatus st = in->termCharEn ? in->conn->readToTerm(buf, cnt, &got, in->timeout, in->termChar)
                                 : in->conn->read(buf, cnt, &got, in->timeout);
    if (retCnt) *retCnt = static_cast<ViUInt32>(got);
    if (st < 0)
        qCDebug(lcVisa, "%s: read failed after %zu bytes (status 0x%08X)", in->name.canonical.c_str(), got,
                static_cast<unsigned>(st));
    return st;
}

ViStatus viClear(ViSession vi) {
    auto in = instrument(vi);
    if (!in) return VI_ERROR_INV_OBJECT;
    return in->conn->clear();
}
