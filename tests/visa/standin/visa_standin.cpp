// A stand-in for an installed VISA library: two USB instruments, a log of the calls made.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// Callers find these functions by name at run time, where no compiler compares the signatures, so
// the widths here have to agree with the caller's.
typedef int32_t ViStatus;
typedef uint32_t ViUInt32;
typedef uint32_t ViSession;
typedef uint64_t ViAttrState;

namespace {

constexpr ViStatus kSuccess = 0;
// The top bit is set, so the conversion to a signed status gives a negative number, as for the
// other errors here.
constexpr ViStatus kNotFound = ViStatus(0xBFFF0011u);
constexpr ViStatus kTimeout = ViStatus(0xBFFF0015u);
constexpr ViStatus kInvalid = ViStatus(0xBFFF000Eu);
// Fixed handles; instrument sessions count up from 100 and so never equal these two.
constexpr ViSession kManager = 7, kList = 8;

const char* const kResources[] = {"USB0::0xF4ED::0xEE3A::standin01::INSTR", "USB0::0x1234::0x0001::OTHER::INSTR"};

std::string journal;
std::map<ViSession, std::string> replies;   // open instrument sessions
ViSession nextSession = 100;
// One position for the single find list: a new viFindRsrc starts it again for everybody.
size_t nextFound = 0;

void log(const std::string& s) { journal += s + ";"; }

}   // namespace

extern "C" {

// The pointer holds only until the next logged call or reset, so the caller copies the text at
// once.
const char* standin_log() { return journal.c_str(); }
// Clears the log only. Open sessions, the session counter and the find position stay as they are.
void standin_reset() { journal.clear(); }

ViStatus viOpenDefaultRM(ViSession* vi) {
    log("viOpenDefaultRM");
    *vi = kManager;
    return kSuccess;
}

ViStatus viFindRsrc(ViSession rm, const char* expr, ViSession* list, ViUInt32* count, char* desc) {
    // Logged before the handle is checked, so refused calls appear in the log too.
    log(std::string("viFindRsrc ") + expr);
    if (rm != kManager) return kInvalid;
    *list = kList;
    *count = 2;
    // The expression is logged but not applied: both instruments are reported whatever it says,
    // and the first is returned here, leaving index 1 for viFindNext.
    std::strcpy(desc, kResources[0]);
    nextFound = 1;
    return kSuccess;
}

ViStatus viFindNext(ViSession list, char* desc) {
    if (list != kList || nextFound >= 2) return kNotFound;
    std::strcpy(desc, kResources[nextFound++]);
    return kSuccess;
}

ViStatus viOpen(ViSession rm, const char* name, ViUInt32 mode, ViUInt32, ViSession* vi) {
    log(std::string("viOpen ") + name + " " + std::to_string(mode));
    if (rm != kManager) return kInvalid;
    // The comparison is case-sensitive, so a name in canonical upper case is not found; the caller
    // must use the spelling from the listing.
    if (std::strcmp(name, kResources[0]) != 0 && std::strcmp(name, kResources[1]) != 0) return kNotFound;
    *vi = nextSession++;
    // The lookup creates an empty reply, and the entry's presence is what marks the session as
    // open.
    replies[*vi];
    return kSuccess;
}

ViStatus viClose(ViSession vi) {
    log("viClose " + std::to_string(vi));
    // Erasing an absent key does nothing, so closing the manager or the find list succeeds as
    // well.
    replies.erase(vi);
    return kSuccess;
}

ViStatus viSetAttribute(ViSession vi, ViUInt32 attr, ViAttrState value) {
    char b[64];
    std::snprintf(b, sizeof b, "viSetAttribute %X %llu", attr, static_cast<unsigned long long>(value));
    log(b);
    return replies.count(vi) ? kSuccess : kInvalid;
}

ViStatus viWrite(ViSession vi, const unsigned char* buf, ViUInt32 count, ViUInt32* done) {
    std::string text(reinterpret_cast<const char*>(buf), count);
    log("viWrite " + text);
    auto it = replies.find(vi);
    if (it == replies.end()) return kInvalid;
    // Only this exact text prepares a reply, replacing what was unread; other text is accepted
    // without an answer.
    if (text == "*IDN?\n") it->second = "RQ Instruments,RQ7320,STANDIN01,1.0\n";
    *done = count;
    return kSuccess;
}

ViStatus viRead(ViSession vi, unsigned char* buf, ViUInt32 count, ViUInt32* done) {
    log("viRead " + std::to_string(count));
    *done = 0;
    auto it = replies.find(vi);
    if (it == replies.end()) return kInvalid;
    // Reports the timeout at once, without waiting.
    if (it->second.empty()) return kTimeout;
    // With the 36-byte identification and a count of 10, ten bytes go out and 26 stay, so the
    // status says that the count was reached; a second read of 100 takes the 26 and returns plain
    // success.
    ViUInt32 n = ViUInt32(std::min<size_t>(count, it->second.size()));
    std::memcpy(buf, it->second.data(), n);
    it->second.erase(0, n);
    *done = n;
    return it->second.empty() ? kSuccess : ViStatus(0x3FFF0006);
}

ViStatus viClear(ViSession vi) {
    log("viClear");
    auto it = replies.find(vi);
    if (it == replies.end()) return kInvalid;
    it->second.clear();
    return kSuccess;
}

}   // extern "C"
