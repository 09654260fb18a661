// Generator: the session, identification and the command set of the RQ7310 / RQ7320.
#include "instrument/generator.h"

#include "instrument/text.h"

#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

// Debug messages of this category stay hidden by default, as its threshold is warnings.
Q_LOGGING_CATEGORY(lcInstrument, "zempra.driver", QtWarningMsg)

using rq7310::findNoCase;
using rq7310::fixed;
using rq7310::readInteger;
using rq7310::readNumber;

namespace instrument {

// Folds an Error into one int. A bad argument becomes minus its position, so a wrong channel gives
// -1 and a wrong output in setBasicWave gives -8; transfer errors keep their VISA status.
int legacyStatus(const Error& e) {
    switch (e.code) {
    case Code::Argument: return -e.place;
    case Code::Transfer: return e.status;
    case Code::NoWaveData: return -20;
    case Code::NotFinite: return -21;
    case Code::NotGenerator: return VI_ERROR_RSRC_NFOUND;
    }
    return -1;
}

namespace {

// The position in each table is the integer code held in the setup structures: waveform 2 is
// written as "RAMP". Reordering a table changes what the setters send, while the readers assign
// their codes by hand and would no longer agree.
const char* const kWaveform[] = {"SINE", "SQUARE", "RAMP", "PULSE", "NOISE", "ARB", "DC"};
const char* const kOnOff[] = {"OFF", "ON"};
const char* const kModType[] = {"OFF", "AM", "DSBAM", "ASK", "FM", "FSK", "PM"};
const char* const kShape[] = {"SINE", "SQUARE", "TRIANGLE", "UPRAMP", "DNRAMP", "NOISE", "ARB"};
const char* const kSource[] = {"INT", "EXT", "MAN"};
const char* const kLaw[] = {"LINE", "LOG"};
const char* const kDirection[] = {"UP", "DOWN"};
const char* const kBurstMode[] = {"NCYC", "GATE"};
// Polarity and source share the field sourceOrPolarity in a burst, so code 1 is "NEG" for a gated
// burst and "EXT" for an N-cycle one.
const char* const kPolarity[] = {"POS", "NEG"};
const char* const kBurstTrigger[] = {"OFF", "RISE", "FALL"};

constexpr size_t kReplyRead = 200;   // mode and basic-wave replies
constexpr size_t kListRead = 1000;   // store list
// upload shortens the name to stay within this room, and download expects the start of the data
// marker and its end within it.
constexpr size_t kHeaderMax = 200;   // WVDT header room in front of the data
constexpr size_t kWaveBytes = 2 * core::kPoints;
constexpr size_t kBlockRead = kHeaderMax + kWaveBytes;   // 32968
constexpr size_t kIdentRead = 100;
// Used when the session's own timeout cannot be read.
constexpr ViUInt32 kTimeoutMs = 1000;

using Clock = std::chrono::steady_clock;

// Keyword of a table entry, nullptr when the index is outside the table.
template <size_t N>
const char* keyword(const char* const (&table)[N], int index) {
    // The sign is tested before the cast, as a negative index would turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

// Channels count from 0 in the code and from 1 on the wire: channel 0 is "C1:".
std::string channelPrefix(int channel) { return "C" + std::to_string(channel + 1) + ":"; }

// A command line without its line end, for an error's detail.
std::string shown(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Cut at 80 characters, which also keeps the data of a waveform block out of the error text.
    return std::string(line.substr(0, 80));
}

// A real argument that can be written and means something to the generator.
bool badReal(double v) { return !(std::fabs(v) <= kLargest); }
bool outside(double v, double min, double max) { return !(v >= min && v <= max); }   // NaN is outside
bool outside(int v, int min, int max) { return v < min || v > max; }

// Place 1, because the channel comes first in the methods that use it.
Error badChannel() { return argumentError(1, "channel"); }
bool wrongChannel(int channel) { return outside(channel, 0, 1); }

// True when the reply's header is `header` ("C1:BSWV"), whatever the case.
bool names(const char* text, size_t length, const std::string& header) {
    // The search covers no more than the header's own length, so a match can only be at the very
    // start of the reply.
    if (findNoCase(text, std::min(length, header.size()), header.c_str()) != 0) return false;
    // The character after the header must end it: "WVDT M5" does not accept a reply that starts
    // with "WVDT M50".
    char next = length > header.size() ? text[header.size()] : '\0';
    return next == ' ' || next == ',' || next == '\r' || next == '\n' || next == '\0';
}

// Used by checkLink, so that a late reply to another query is not taken for the answer to *IDN?.
bool isIdentity(const char* text, size_t length) { return modelNamedIn(std::string_view(text, length)) != nullptr; }

// Rounds down to whole milliseconds and gives 0 once the deadline has passed; a negative count
// would wrap to a very long timeout.
ViUInt32 msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<ViUInt32>(left) : 0;
}

// Copies the comma-separated field starting at *pos (at most size - 1 characters, line ends and
// trailing blanks removed) and moves *pos past its comma.
std::string field(const std::string& text, size_t* pos, size_t size) {
    // Characters beyond the limit are skipped, not left for the next field, so the position still
    // lands after the comma. A missing field gives an empty string and leaves the position at the
    // end.
    size_t i = *pos;
    std::string out;
    while (i < text.size() && text[i] && text[i] != ',') {
        if (out.size() + 1 < size) out += text[i];
        ++i;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    *pos = i < text.size() && text[i] == ',' ? i + 1 : i;
    return out;
}

}   // namespace

// One query and one read into a cleared buffer; the buffer stays terminated.
struct Generator::Reply {
    // Holds one byte more than the room asked for, since readReply clears count + 1 bytes to keep
    // the text terminated.
    std::vector<char> text;
    size_t length = 0;
    // Mutable because the const readers below set it while parsing; checked() looks at it once,
    // after the fields have been read.
    mutable bool refused = false;   // a number in it was not finite
    explicit Reply(size_t room) : text(room + 1, '\0') {}
    const char* data() const { return text.data(); }
    size_t find(const char* key, size_t from = 0) const { return findNoCase(text.data(), length, key, from); }
    bool has(const char* key, size_t from = 0) const { return find(key, from) != std::string::npos; }
    // Number after `key` and the one character that follows it (its comma).
    bool number(const char* key, double* value, size_t from = 0) const {
        size_t p = find(key, from);
        if (p == std::string::npos) return false;
        // For "FRQ,1000" the key "FRQ" ends at 3, and stepping over the comma puts the number at
        // 4. The step is left out at the end of the reply.
        size_t at = p + std::strlen(key);
        if (at < length) ++at;
        return readNumber(text.data(), length, at, value, &refused);
    }
    // Number right after `key` (which ends with its comma).
    bool numberAt(const char* key, double* value) const {
        // The key carries its comma, so nothing is skipped after it. When the key is absent the
        // value keeps what it held, which is how defaults survive.
        size_t p = find(key);
        return p != std::string::npos && readNumber(text.data(), length, p + std::strlen(key), value, &refused);
    }
    void clear() {
        std::fill(text.begin(), text.end(), '\0');
        length = 0;
    }
    // A reply with a number that is not finite is refused as a whole.
    Status checked(const std::string& what) const {
        // Comes after the parsing: a single bad number discards the reading, even when the other
        // fields were good.
        if (refused) return Error{Code::NotFinite, 0, what, 0};
        return {};
    }
};

Generator::Generator(QObject* parent) : QObject(parent) {}

// Releases both VISA handles, whether they came from open or adopt.
Generator::~Generator() { close(); }

// The function given here replaces the sleep in each later pause; an empty one brings the sleep
// back.
void Generator::setPause(std::function<void(double)> pause) { pause_ = std::move(pause); }

void Generator::pause(double seconds) {
    // The replacement receives the value as it is, zero or negative included. The sleep below
    // blocks the calling thread and ignores such values.
    if (pause_) {
        pause_(seconds);
        return;
    }
    if (seconds > 0) QThread::msleep(static_cast<unsigned long>(seconds * 1000));
}

// ---------------------------------------------------------------- session

void Generator::adopt(ViSession resourceManager, ViSession session, const Model& model, bool identified) {
    // Takes over handles opened elsewhere: close() will release them. Handles held before are
    // overwritten, not closed, so call close() first.
    rm_ = resourceManager;
    session_ = session;
    model_ = &model;
    identified_ = identified;
}

void Generator::close() {
    // The session goes before the resource manager it was opened through. Zeroed handles make a
    // second call harmless, and clearing identified_ tells sendChannelSetup and checkLink that the
    // link is gone.
    if (session_) viClose(session_);
    if (rm_) viClose(rm_);
    session_ = rm_ = 0;
    identified_ = false;
}

void Generator::setUp(unsigned timeoutMs) {
    // The character is the line feed; whether it ends a read is switched separately, on by
    // textReads and off by download.
    viSetAttribute(session_, VI_ATTR_TERMCHAR, 10);
    viSetAttribute(session_, VI_ATTR_TMO_VALUE, timeoutMs);
    viSetBuf(session_, VI_READ_BUF | VI_WRITE_BUF, 5000);
    // Flushing on each access keeps formatted I/O from holding data back in the buffers set up
    // above.
    viSetAttribute(session_, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS);
    viSetAttribute(session_, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS);
    // Reads stay ended by the END indicator on links that have one.
    viSetAttribute(session_, VI_ATTR_SUPPRESS_END_EN, VI_FALSE);
    viFlush(session_, VI_WRITE_BUF);
    viFlush(session_, VI_READ_BUF);
}

Status Generator::open(const std::string& resource, unsigned timeoutMs) {
    // An earlier session is given up even if the new one then fails. It also clears identified_,
    // so checkLink stays silent and no linkLost is emitted while the new resource is being tried.
    close();
    viOpenDefaultRM(&rm_);
    // The exclusive lock keeps other VISA sessions off the instrument while this one is open.
    int st = viOpen(rm_, resource.c_str(), VI_EXCLUSIVE_LOCK, timeoutMs, &session_);
    if (st != VI_SUCCESS) {
        qCDebug(lcInstrument, "%s cannot be opened", resource.c_str());
        // Zeroed first so that close() releases just the resource manager.
        session_ = 0;
        close();
        // A status that is not negative is no error code, so VI_ERROR_RSRC_NFOUND stands in for
        // it.
        return transferError(st < 0 ? st : VI_ERROR_RSRC_NFOUND, resource);
    }
    setUp(timeoutMs);

    // A bare line end finishes any command left half-written; whatever it provokes is discarded
    // before the identification is asked for.
    send("\n");
    pause(0.1);
    viFlush(session_, VI_READ_BUF_DISCARD);
    send("*IDN?\n");
    char reply[kIdentRead + 1] = "";
    size_t length = 0;
    // Any text is accepted, since an instrument of another make must be recognised and refused
    // below. A failed send or read leaves the reply empty, which ends the same way as a foreign
    // one.
    readReply(reply, kIdentRead, &length, [](const char*, size_t) { return true; });

    const Model* model = modelNamedIn(std::string_view(reply, length));
    if (!model) {
        qCDebug(lcInstrument, "%s is no RQ7310 or RQ7320 (identification \"%s\")", resource.c_str(), reply);
        close();
        return Error{Code::NotGenerator, 0, resource, 0};
    }
    identity_ = Identity{};
    identity_.reply = reply;
    // The four fields are taken in reply order, each call moving pos past its comma. The sizes
    // count a terminator: 16 keeps at most 15 characters of the model.
    size_t pos = 0;
    identity_.maker = field(identity_.reply, &pos, 101);
    identity_.model = field(identity_.reply, &pos, 16);
    identity_.serial = field(identity_.reply, &pos, 32);
    identity_.version = field(identity_.reply, &pos, 32);
    model_ = model;
    identified_ = true;
    resource_ = resource;
    qCDebug(lcInstrument, "connected to %s: %s", resource.c_str(), identity_.reply.c_str());
    pause(0.2);
    return {};
}

// ---------------------------------------------------------------- the link

bool Generator::withoutEnd() const {
    // A raw socket has no END indicator, so the far side can tell the end of a message by a line
    // end alone. Decided from the resource name: "TCPIP::host::port::SOCKET" ends in the eight
    // characters looked for, in upper or lower case. An unreadable name counts as a link with an
    // END.
    ViChar name[VI_FIND_BUFLEN] = "";
    if (viGetAttribute(session_, VI_ATTR_RSRC_NAME, name) != VI_SUCCESS) return false;
    const std::string_view n(name);
    if (n.size() < 8) return false;
    std::string tail(n.substr(n.size() - 8));
    for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
    return tail == "::SOCKET";
}

Status Generator::send(std::string_view bytes) {
    // Text that already ends in a line feed or carriage return gets nothing added.
    return write(bytes, !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'));
}

// Never taken as ended: the last data byte of a waveform may happen to equal a line end.
Status Generator::sendBlock(std::string_view bytes) { return write(bytes, false); }

Status Generator::write(std::string_view bytes, bool ended) {
    // Declared outside the branch because bytes is a view into it and is still used by viWrite and
    // the error text.
    std::string message;
    if (!ended && withoutEnd()) {
        message.reserve(bytes.size() + 1);
        message.assign(bytes);
        message.push_back('\n');
        bytes = message;
    }
    ViUInt32 written = 0;
    int st =
        viWrite(session_, reinterpret_cast<ViConstBuf>(bytes.data()), static_cast<ViUInt32>(bytes.size()), &written);
    if (st < 0) {
        // May close the session and emit linkLost before the error is returned, so callers must
        // not assume the link is still open after a failure.
        checkLink(st);
        return transferError(st, shown(bytes));
    }
    return {};
}

namespace {

ViUInt32 timeoutOf(ViSession s) {
    // Keeps the default when the attribute cannot be read.
    ViUInt32 t = kTimeoutMs;
    viGetAttribute(s, VI_ATTR_TMO_VALUE, &t);
    return t;
}

// Text replies end at their line feed, on links with an END and without one.
void textReads(ViSession s) {
    // Set again before each text read because download turns the terminator off for its binary
    // data.
    viSetAttribute(s, VI_ATTR_TERMCHAR, '\n');
    viSetAttribute(s, VI_ATTR_TERMCHAR_EN, VI_TRUE);
}

// Reads the rest of a message until its end or the deadline; the session keeps `timeout`.
int drainUntil(ViSession s, Clock::time_point deadline, ViUInt32 timeout) {
    uint8_t scratch[256];
    // With no time left the loop does not run and the result is a timeout.
    int st = VI_ERROR_TMO;
    for (ViUInt32 left = msLeft(deadline); left > 0; left = msLeft(deadline)) {
        ViUInt32 got = 0;
        viSetAttribute(s, VI_ATTR_TMO_VALUE, left);
        st = viRead(s, scratch, sizeof scratch, &got);
        // A full scratch buffer means more is to come; any other status, end of message or error,
        // is the result. The time left is worked out again for each piece, so a long message
        // cannot stretch the wait beyond the deadline.
        if (st != VI_SUCCESS_MAX_CNT) break;
        st = VI_ERROR_TMO;
    }
    viSetAttribute(s, VI_ATTR_TMO_VALUE, timeout);
    return st;
}

}   // namespace

int Generator::readReply(char* buffer, size_t count, size_t* length,
                         const std::function<bool(const char*, size_t)>& wanted) {
    // Both the timeout and the deadline come from the session's setting, so unwanted replies share
    // one allowance instead of each starting a new one.
    ViUInt32 timeout = timeoutOf(session_);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    textReads(session_);
    int st;
    for (;;) {
        // Clears the terminator too: buffer must have room for count + 1 bytes.
        std::memset(buffer, 0, count + 1);
        ViUInt32 got = 0;
        st = viRead(session_, reinterpret_cast<ViPBuf>(buffer), static_cast<ViUInt32>(count), &got);
        if (st == VI_SUCCESS_MAX_CNT) {
            // Draining keeps the tail of a long reply from being read as the start of the next
            // one. If the message end never comes, the whole read fails.
            int end = drainUntil(session_, deadline, timeout);   // the rest is no use
            if (end < 0) st = end;
        }
        if (st < 0) break;
        *length = std::strlen(buffer);   // text up to the first zero byte
        // The caller decides whether this is its reply; query compares the header, checkLink looks
        // for a model name.
        if (wanted(buffer, *length)) {
            st = VI_SUCCESS;
            break;
        }
        // Another query's reply, come late: read on in the time left.
        ViUInt32 left = msLeft(deadline);
        if (left == 0) {
            st = VI_ERROR_TMO;
            break;
        }
        // The next read may take only what remains, so the setting is put back after the loop on
        // every way out.
        viSetAttribute(session_, VI_ATTR_TMO_VALUE, left);
    }
    viSetAttribute(session_, VI_ATTR_TMO_VALUE, timeout);
    if (st < 0) {
        // On failure no partial text is left for the caller to parse.
        std::memset(buffer, 0, count + 1);
        *length = 0;
    }
    return st;
}

int Generator::drainMessage() {
    // Gives the rest of a message one fresh timeout and returns the VISA status of its last read,
    // VI_ERROR_TMO when no end came.
    ViUInt32 timeout = timeoutOf(session_);
    textReads(session_);
    return drainUntil(session_, Clock::now() + std::chrono::milliseconds(timeout), timeout);
}

bool Generator::checkLink(int status) {
    // Nothing to do before identification, on success, or while a check is running. The last test
    // stops recursion: the *IDN? below goes through write, which calls checkLink again on failure.
    if (!identified_ || status >= 0 || checking_) return false;
    // A lost connection needs no probe. A timeout or I/O error is ambiguous and gets one; other
    // errors say nothing about the link.
    bool lost = status == VI_ERROR_CONN_LOST;
    if (!lost && (status == VI_ERROR_TMO || status == VI_ERROR_IO)) {
        // Gone or only slow: a generator that is there answers *IDN?.
        checking_ = true;
        // Old input is dropped so that it does not use up the time allowed for the answer.
        viFlush(session_, VI_READ_BUF_DISCARD);
        Status asked = send("*IDN?\n");
        char reply[kIdentRead + 1];
        size_t length = 0;
        int st = asked ? readReply(reply, kIdentRead, &length, isIdentity) : asked.error().status;
        checking_ = false;
        lost = st < 0;
    }
    if (!lost) return false;
    qCDebug(lcInstrument, "link to %s lost", resource_.c_str());
    // Closed before the signal, so whatever reacts to linkLost finds identified_ already false.
    close();
    emit linkLost();
    return true;
}

Status Generator::query(const std::string& line, Reply* reply, size_t count) {
    // Input still waiting belongs to an earlier query that was given up.
    viFlush(session_, VI_READ_BUF_DISCARD);
    // write has already checked the link when this fails, so the error is passed on as it is.
    if (Status s = send(line); !s) return s;
    // The reply is expected to repeat the command up to the question mark: "C1:BSWV?" is matched
    // against "C1:BSWV", and another channel's late reply is passed over.
    std::string header = line.substr(0, line.find('?'));
    int st = readReply(reply->text.data(), count, &reply->length,
                       [&](const char* text, size_t length) { return names(text, length, header); });
    if (st < 0) {
        // Cleared before checkLink, which may close the session; the error is built from the
        // status and the line, so it stays valid afterwards.
        reply->clear();
        checkLink(st);
        return transferError(st, shown(line));
    }
    return {};
}

// ---------------------------------------------------------------- basic wave

Result<BasicWave> Generator::basicWave(int channel) {
    if (wrongChannel(channel)) return badChannel();
    BasicWave w;
    Reply r(500);
    if (Status s = query(channelPrefix(channel) + "BSWV?\r", &r, kReplyRead); !s) return s.error();
    size_t p = r.find("WVTP");
    if (p != std::string::npos) {
        // Looks at no more than seven characters after "WVTP,", enough for "SQUARE,", so that
        // keywords further on are not taken for the waveform. Both bounds are cut to the reply's
        // length.
        std::string window(r.data() + std::min(p + 5, r.length),
                           std::min<size_t>(7, r.length - std::min(p + 5, r.length)));
        auto in = [&](const char* k) { return findNoCase(window.data(), window.size(), k) != std::string::npos; };
        if (in("SINE"))
            w.waveform = Sine;
        else if (in("SQUARE"))
            w.waveform = Square;
        else if (in("RAMP")) {
            w.waveform = Ramp;
            r.number("SYM", &w.symmetry);
        } else if (in("PULSE")) {
            w.waveform = Pulse;
            // The phase field carries the delay of a pulse, as setBasicWave sends it.
            r.number("DLY", &w.phase);
        } else if (in("NOISE")) {
            w.waveform = Noise;
            // Noise has no amplitude or offset of its own: deviation and mean travel in those
            // fields.
            r.number("STDEV", &w.amplitude);
            r.number("MEAN", &w.offset);
        } else if (in("ARB"))
            w.waveform = Arb;
        else if (in("DC"))
            w.waveform = Dc;
    }
    size_t q = r.find("FRQ");
    if (q != std::string::npos) {
        // frequencyRead tells a reported frequency from a default; saveConfiguration and
        // differingParts depend on it.
        w.frequencyRead = r.number("FRQ", &w.frequency);
        r.number("AMP", &w.amplitude, q);   // from FRQ on: the AMP inside RAMP is not taken
    }
    // Keys that are absent leave their fields alone, so these lines can run for each waveform.
    // DUTY and SYM share the symmetry field.
    r.number("OFST", &w.offset);
    r.number("PHSE", &w.phase);
    r.number("DUTY", &w.symmetry);
    // Checked before the output is asked for, so a reply with a bad number costs no second query.
    if (Status s = r.checked(channelPrefix(channel) + "BSWV?"); !s) return s.error();

    Reply o(kReplyRead);
    if (Status s = query(channelPrefix(channel) + "OUTP?\r", &o, kReplyRead); !s) return s.error();
    if (o.has("ON")) w.output = 1;
    return w;
}

Status Generator::setBasicWave(int channel, const BasicWave& w) {
    // All arguments are checked before anything is sent, so a refusal leaves the generator
    // unchanged. The place numbers follow the order channel, waveform, frequency and so on, up to
    // output as 8.
    if (wrongChannel(channel)) return badChannel();
    if (outside(w.waveform, 0, 6)) return argumentError(2, "waveform");
    if (outside(w.frequency, 0.000001, model_->maxFrequency)) return argumentError(3, "frequency");
    // For noise the value is the standard deviation, which may go lower than an amplitude.
    if (outside(w.amplitude, w.waveform == Noise ? 0.0005 : 0.004, 20.0)) return argumentError(4, "amplitude");
    if (outside(w.offset, -10.0, 10.0)) return argumentError(5, "offset");
    // The limit depends on the meaning: up to 2000 seconds for the delay of a pulse, 360 degrees
    // for a phase.
    if (outside(w.phase, 0.0, w.waveform == Pulse ? 2000.0 : 360.0)) return argumentError(6, "phase");
    if (outside(w.symmetry, 0.0, 100.0)) return argumentError(7, "symmetry");
    if (outside(w.output, 0, 1)) return argumentError(8, "output");
    std::string line = channelPrefix(channel) + "BSWV WVTP," + kWaveform[w.waveform] + ",FRQ," + fixed(w.frequency);
    if (w.waveform == Noise)
        line += ",STDEV," + fixed(w.amplitude) + ",MEAN," + fixed(w.offset);
    else
        line += ",AMP," + fixed(w.amplitude) + ",OFST," + fixed(w.offset);
    // A pulse has no phase: its delay, in seconds, travels in the phase argument.
    if (w.waveform == Pulse)
        line += ",DLY," + fixed(w.phase, 9);
    else
        line += ",PHSE," + fixed(w.phase);
    if (w.waveform == Square || w.waveform == Pulse)
        line += ",DUTY," + fixed(w.symmetry) + "\r";
    else if (w.waveform == Ramp)
        line += ",SYM," + fixed(w.symmetry) + "\r";
    // The output is switched after the wave has been accepted for sending and half a second has
    // passed. If the wave cannot be sent, the output command is not sent either.
    if (Status s = send(line); !s) return s;
    pause(0.5);
    return send(channelPrefix(channel) + "OUTP " + kOnOff[w.output] + "\r");
}

Status Generator::setWaveform(int channel, int waveform) {
    // Sends the waveform name alone; the other settings are not mentioned in the command.
    if (wrongChannel(channel)) return badChannel();
    if (outside(waveform, 0, 6)) return argumentError(2, "waveform");
    return send(channelPrefix(channel) + "BSWV WVTP," + kWaveform[waveform] + "\r");
}

Status Generator::setOutput(int channel, int output) {
    if (wrongChannel(channel)) return badChannel();
    if (outside(output, 0, 1)) return argumentError(2, "output");
    return send(channelPrefix(channel) + "OUTP " + kOnOff[output] + "\r");
}

Status Generator::setFrequency(int channel, double frequency) {
    if (wrongChannel(channel)) return badChannel();
    if (outside(frequency, 0.000001, model_->maxFrequency)) return argumentError(2, "frequency");
    return send(channelPrefix(channel) + "BSWV FRQ," + fixed(frequency) + "\r");
}

Status Generator::setAmplitude(int channel, int waveform, double value) {
    // The waveform is used just to choose between STDEV and AMP and their lower limits; it is not
    // sent, so it must match what the channel plays.
    bool noise = waveform == Noise;
    if (wrongChannel(channel)) return badChannel();
    if (outside(value, noise ? 0.0005 : 0.004, 20.0)) return argumentError(2, "amplitude");
    return send(channelPrefix(channel) + (noise ? "BSWV STDEV," : "BSWV AMP,") + fixed(value) + "\r");
}

Status Generator::setOffset(int channel, int waveform, double value) {
    if (wrongChannel(channel)) return badChannel();
    if (outside(value, -10.0, 10.0)) return argumentError(2, "offset");
    // Noise takes its offset as a mean, any other waveform code gives OFST.
    return send(channelPrefix(channel) + (waveform == Noise ? "BSWV MEAN," : "BSWV OFST,") + fixed(value) + "\r");
}

Status Generator::setSymmetry(int channel, int waveform, double value) {
    if (wrongChannel(channel)) return badChannel();
    // Accepts square, ramp and pulse, codes 1 to 3. A ramp is sent as SYM, the other two as DUTY.
    if (outside(waveform, 1, 3)) return argumentError(2, "waveform");
    if (outside(value, 0.0, 100.0)) return argumentError(3, "symmetry");
    return send(channelPrefix(channel) + (waveform == Ramp ? "BSWV SYM," : "BSWV DUTY,") + fixed(value) + "\r");
}

Status Generator::setPhase(int channel, double phase) {
    if (wrongChannel(channel)) return badChannel();
    if (outside(phase, 0.0, 360.0)) return argumentError(2, "phase");
    return send(channelPrefix(channel) + "BSWV PHSE," + fixed(phase) + "\r");
}

Status Generator::setDelay(int channel, double seconds) {
    if (wrongChannel(channel)) return badChannel();
    // Same limit and nine decimals as the pulse delay in setBasicWave; six decimals would lose
    // delays under a microsecond.
    if (outside(seconds, 0.0, 2000.0)) return argumentError(2, "delay");
    return send(channelPrefix(channel) + "BSWV DLY," + fixed(seconds, 9) + "\r");
}

// ---------------------------------------------------------------- modulation

Result<Modulation> Generator::modulation(int channel) {
    if (wrongChannel(channel)) return badChannel();
    Modulation m;
    Reply r(kReplyRead);
    if (Status s = query(channelPrefix(channel) + "MDWV?\r", &r, kReplyRead); !s) return s.error();
    // An inactive modulation returns the defaults of Modulation, whose type is then taken as off.
    if (r.has("STATE,OFF")) return m;
    // The type must follow "STATE,ON," directly, so "AM" here does not match a reply with "DSBAM".
    if (r.has("STATE,ON,AM")) {
        m.type = 1;
        r.numberAt("DEPTH,", &m.depth);
    } else if (r.has("STATE,ON,DSBAM")) {
        m.type = 2;
    } else if (r.has("STATE,ON,ASK")) {
        m.type = 3;
    } else if (r.has("STATE,ON,FM")) {
        m.type = 4;
        r.numberAt("DEVI,", &m.deviation);
    } else if (r.has("STATE,ON,FSK")) {
        m.type = 5;
        // For FSK the deviation field holds the hop frequency, and for PM the depth field holds
        // the phase deviation; setModulation writes them back the same way.
        r.numberAt("HFRQ,", &m.deviation);
    } else if (r.has("STATE,ON,PM")) {
        m.type = 6;
        r.numberAt("DEVI,", &m.depth);
    }
    // The key also matches inside "KFRQ,", so the key frequency of ASK is read by the same line.
    r.numberAt("FRQ,", &m.frequency);
    // ASK and FSK have no modulating shape and skip the search; setModulation sends none for them.
    if (m.type == 0 || m.type == 1 || m.type == 2 || m.type == 4 || m.type == 6) {
        static const char* const shapes[] = {"MDSP,SINE",   "MDSP,SQUARE", "MDSP,TRIANGLE", "MDSP,UPRAMP",
                                             "MDSP,DNRAMP", "MDSP,NOISE",  "MDSP,ARB"};
        for (int i = 0; i < 7; ++i)
            if (r.has(shapes[i])) {
                m.shape = i;
                break;
            }
    }
    if (r.has("SRC,EXT")) m.source = 1;
    if (Status s = r.checked(channelPrefix(channel) + "MDWV?"); !s) return s.error();
    return m;
}

Status Generator::setModulation(int channel, const Modulation& m) {
    if (wrongChannel(channel)) return badChannel();
    // Indices outside the keyword tables are refused rather than read past them.
    const char* typeKw = keyword(kModType, m.type);
    const char* srcKw = keyword(kSource, m.source);
    const char* shapeKw = keyword(kShape, m.shape);
    bool usesShape = m.type == 1 || m.type == 2 || m.type == 4 || m.type == 6;
    if (!typeKw || (m.type != 0 && !srcKw) || (usesShape && !shapeKw) ||
        (m.type != 0 && (badReal(m.depth) || badReal(m.frequency) || badReal(m.deviation))))
        return argumentError(2, "modulation");
    std::string c = channelPrefix(channel);
    // The state goes first as its own command. Off ends there; otherwise the parameters follow in
    // a second line, and if that one fails modulation may already be on.
    Status off = send(c + "MDWV STATE," + (m.type == 0 ? "OFF" : "ON") + "\r");
    if (!off || m.type == 0) return off;
    std::string line = c + "MDWV " + typeKw;
    // The shape may be null here for ASK and FSK, which do not use this tail. The source cannot
    // be: it was checked for each type but off.
    std::string tail = std::string(",MDSP,") + (shapeKw ? shapeKw : "") + ",SRC," + srcKw + "\r";
    switch (m.type) {
    case 1: line += ",DEPTH," + fixed(m.depth) + ",FRQ," + fixed(m.frequency) + tail; break;
    case 2: line += ",FRQ," + fixed(m.frequency) + tail; break;
    case 3: line += ",KFRQ," + fixed(m.frequency) + ",SRC," + srcKw + "\r"; break;
    case 4: line += ",FRQ," + fixed(m.frequency) + ",DEVI," + fixed(m.deviation) + tail; break;
    case 5: line += ",KFRQ," + fixed(m.frequency) + ",HFRQ," + fixed(m.deviation) + ",SRC," + srcKw + "\r"; break;
    case 6: line += ",DEVI," + fixed(m.depth) + ",FRQ," + fixed(m.frequency) + tail; break;
    }
    return send(line);
}

// ---------------------------------------------------------------- sweep

Result<Sweep> Generator::sweep(int channel) {
    if (wrongChannel(channel)) return badChannel();
    Sweep s;
    Reply r(kReplyRead);
    // No reply is no sweep: only a reply saying so switches it on.
    if (Status q = query(channelPrefix(channel) + "SWWV?\r", &r, kReplyRead); !q) return q.error();
    // Anything but a clear "STATE,ON" returns the defaults without looking at the other fields.
    if (r.has("STATE,OFF") || !r.has("STATE,ON")) return s;
    s.state = 1;
    r.numberAt("TIME,", &s.time);
    r.numberAt("STOP,", &s.stop);
    r.numberAt("START,", &s.start);
    size_t p = r.find("TRSR,");
    // A value not recognised leaves the default in place. Searching from p avoids going over the
    // earlier part of the reply again.
    if (p != std::string::npos) {
        if (r.has("TRSR,INT", p))
            s.source = 0;
        else if (r.has("TRSR,EXT", p))
            s.source = 1;
        else if (r.has("TRSR,MAN", p))
            s.source = 2;
    }
    p = r.find("TRMD,");
    if (p != std::string::npos) {
        if (r.has("TRMD,OFF", p))
            s.triggerMode = 0;
        else if (r.has("TRMD,ON", p))
            s.triggerMode = 1;
    }
    p = r.find("SWMD,");
    if (p != std::string::npos) {
        // The short key matches "LINE", which setSweep sends, and longer spellings as well.
        if (r.has("SWMD,LIN", p))
            s.law = 0;
        else if (r.has("SWMD,LOG", p))
            s.law = 1;
    }
    p = r.find("DIR,");
    if (p != std::string::npos) {
        if (r.has("DIR,UP", p))
            s.direction = 0;
        else if (r.find("DOWN", p + 4) == p + 4)
            s.direction = 1;
    }
    if (Status c = r.checked(channelPrefix(channel) + "SWWV?"); !c) return c.error();
    return s;
}

Status Generator::setSweep(int channel, const Sweep& s) {
    if (wrongChannel(channel)) return badChannel();
    // The trigger mode is the on/off table here, unlike the burst's, which has edges.
    const char* src = keyword(kSource, s.source);
    const char* trig = keyword(kOnOff, s.triggerMode);
    const char* lawKw = keyword(kLaw, s.law);
    const char* dir = keyword(kDirection, s.direction);
    if (!src || !trig || !lawKw || !dir || badReal(s.start) || badReal(s.stop) || badReal(s.time))
        return argumentError(2, "sweep");
    // Writes STATE,ON whatever s.state holds; sweepOff is the way to switch a sweep off.
    return send(channelPrefix(channel) + "SWWV STATE,ON,TIME," + fixed(s.time) + ",STOP," + fixed(s.stop) + ",START," +
                fixed(s.start) + ",TRSR," + src + ",TRMD," + trig + ",SWMD," + lawKw + ",DIR," + dir + "\r");
}

Status Generator::triggerSweep(int channel) {
    if (wrongChannel(channel)) return badChannel();
    // Sends a manual trigger and nothing else; the sweep's state and source are not checked first.
    return send(channelPrefix(channel) + "SWWV MTRIG,ON\r");
}

Status Generator::sweepOff(int channel) {
    if (wrongChannel(channel)) return badChannel();
    return send(channelPrefix(channel) + "SWWV STATE,OFF\r");
}

// ---------------------------------------------------------------- burst

Result<Burst> Generator::burst(int channel) {
    if (wrongChannel(channel)) return badChannel();
    Burst b;
    Reply r(kReplyRead);
    // No reply is no burst: only a reply saying so switches it on.
    if (Status q = query(channelPrefix(channel) + "BTWV?\r", &r, kReplyRead); !q) return q.error();
    if (r.has("STATE,OFF") || !r.has("STATE,ON")) return b;
    b.state = 1;
    // The start phase is read for both modes, as setBurst sends it for both.
    r.numberAt("STPS,", &b.startPhase);
    // Needed because sourceOrPolarity has two meanings: once a gated reply has put a polarity
    // there, the source must not overwrite it.
    bool nCycle = false;
    size_t g = r.find("GATE_NCYC,");
    if (g != std::string::npos) {
        if (r.has("GATE_NCYC,NCYC", g)) {
            b.mode = 0;
            nCycle = true;
        } else if (r.has("GATE_NCYC,GATE", g)) {
            b.mode = 1;
            if (r.has("PLRT,POS", g))
                b.sourceOrPolarity = 0;
            else if (r.has("PLRT,NEG", g))
                b.sourceOrPolarity = 1;
        }
    }
    // Period, source, edge and cycles belong to N-cycle bursts; a gated reply keeps its polarity.
    if (nCycle) {
        r.numberAt("PRD,", &b.period);
        size_t p = r.find("TRSR,");
        if (p != std::string::npos) {
            if (r.has("TRSR,INT", p))
                b.sourceOrPolarity = 0;
            else if (r.has("TRSR,EXT", p))
                b.sourceOrPolarity = 1;
            else if (r.has("TRSR,MAN", p))
                b.sourceOrPolarity = 2;
        }
        p = r.find("TRMD,");
        if (p != std::string::npos) {
            if (r.has("TRMD,OFF", p))
                b.triggerMode = 0;
            else if (r.has("TRMD,RISE", p))
                b.triggerMode = 1;
            else if (r.has("TRMD,FALL", p))
                b.triggerMode = 2;
        }
        p = r.find("TIME,");
        // Past the five characters of "TIME,"; the cycle count is an integer, so it does not go
        // through numberAt.
        if (p != std::string::npos) readInteger(r.data(), r.length, p + 5, &b.cycles);
    }
    if (Status c = r.checked(channelPrefix(channel) + "BTWV?"); !c) return c.error();
    return b;
}

Status Generator::setBurst(int channel, const Burst& b) {
    if (wrongChannel(channel)) return badChannel();
    bool gated = b.mode == 1;
    const char* modeKw = keyword(kBurstMode, b.mode);
    // Both readings of the shared field are looked up and the mode decides which must be valid.
    // Code 2, "MAN", is a source but no polarity, so it passes for an N-cycle burst and is refused
    // for a gated one.
    const char* pol = keyword(kPolarity, b.sourceOrPolarity);
    const char* src = keyword(kSource, b.sourceOrPolarity);
    const char* trig = keyword(kBurstTrigger, b.triggerMode);
    // Period and phase must be finite and within kLargest in both modes, though a gated burst does
    // not send the period.
    if (!modeKw || (gated && !pol) || (!gated && (!src || !trig)) || badReal(b.period) || badReal(b.startPhase))
        return argumentError(2, "burst");
    std::string line = channelPrefix(channel) + "BTWV STATE,ON,GATE_NCYC," + modeKw + ",STPS," + fixed(b.startPhase);
    if (gated) line += std::string(",PLRT,") + pol + "\r";
    // The period carries nanoseconds: "%f" would turn a 2.5 us period into 3 us.
    else
        line += ",PRD," + fixed(b.period, 9) + ",TRSR," + src + ",TRMD," + trig + ",TIME," + std::to_string(b.cycles) +
                "\r";
    return send(line);
}

Status Generator::triggerBurst(int channel) {
    if (wrongChannel(channel)) return badChannel();
    // Sends the manual trigger alone, whatever the burst's source is.
    return send(channelPrefix(channel) + "BTWV MTRIG,ON\r");
}

Status Generator::burstOff(int channel) {
    if (wrongChannel(channel)) return badChannel();
    return send(channelPrefix(channel) + "BTWV STATE,OFF\r");
}

// ---------------------------------------------------------------- arbitrary-waveform stores

bool NomStockValide(const std::string& nom) { return nom.find_first_of(",\r\n") == std::string::npos; }

// A null pointer counts as empty, and so does a name with "EMPTY", in capitals, anywhere in it. A
// zero-length name does not.
bool StockNomVide(const char* nom) { return !nom || std::strstr(nom, "EMPTY"); }

Result<int> Generator::arb(int channel) {
    if (wrongChannel(channel)) return badChannel();
    Reply r(kReplyRead);
    if (Status s = query(channelPrefix(channel) + "ARWV?\r", &r, kReplyRead); !s) return s.error();
    double v = 0;
    // An index that is missing, fractional or outside 2 to 59 gives 0, which the rest of the code
    // takes as not known; it is not an error.
    if (r.numberAt("INDEX,", &v) && v >= 2 && v <= 59 && v == std::floor(v)) return int(v);
    return 0;
}

Status Generator::selectArb(int channel, int index) {
    if (wrongChannel(channel)) return badChannel();
    // The same range as the ninth line of a .cfg file, less its 0 for not known.
    if (outside(index, 2, 59)) return argumentError(2, "index");
    return send(channelPrefix(channel) + "ARWV INDEX," + std::to_string(index) + "\r");
}

Result<std::vector<std::string>> Generator::storeNames() {
    std::vector<std::string> names;
    // One byte of spare room, because a comma is written after the last character received.
    Reply r(kListRead + 1);
    if (Status s = query("STL?\r", &r, kListRead); !s) return s.error();
    std::vector<char>& buf = r.text;
    size_t got = r.length;
    buf[got] = ',';   // the last entry ends with a comma too
    size_t length = got + 1;
    auto next = [&](size_t from) -> size_t {
        // The bound keeps the two-character comparison inside the text.
        for (size_t i = from; i + 2 <= length; ++i)
            if (buf[i] == 'M' && buf[i + 1] == '5') return i;
        return std::string::npos;
    };
    size_t pos = next(0);
    if (pos == std::string::npos) return names;
    // The first match is passed over, as the bare "M5" comes before the user stores M50 to M59 in
    // a list ordered by number.
    pos += 3;
    for (int k = 0; k < 10; ++k) {
        size_t m = next(pos);
        if (m == std::string::npos || m + 5 > length) break;
        // The name starts five characters after the 'M': in "M50, ABC," that is the 'A'.
        size_t start = m + 5, end = start;
        while (end < length && buf[end] != ',') ++end;
        // At most 29 characters are kept of a name.
        std::string name(buf.data() + start, std::min<size_t>(end - start, 29));
        name.resize(std::strlen(name.c_str()));   // up to a zero byte
        if (!name.empty() && name.back() == '\n') name.pop_back();
        // Names are kept in list order, so the first is store 1. Fewer than ten are returned when
        // the list ends early.
        names.push_back(name);
        pos = start;
    }
    return names;
}

Status Generator::upload(int store, const std::string& name, const core::Waveform& w, double frequency,
                         double amplitude, double offset) {
    if (outside(store, 1, 10)) return argumentError(1, "store");
    // The three numbers are refused together under one place, before the header is built.
    if (badReal(frequency) || badReal(amplitude) || badReal(offset)) return argumentError(2, "store settings");
    std::string label = name;
    std::string header;
    for (;;) {
        // Stores 1 to 10 are M50 to M59 on the instrument, hence the 49.
        header = "WVDT M" + std::to_string(store + 49) + ",WVNM," + label + ",TYPE,5,LENGTH,32KB,FREQ," +
                 fixed(frequency) + ",AMPL," + fixed(amplitude) + ",OFST," + fixed(offset) + ",PHASE,0.0,WAVEDATA,";
        if (header.size() <= kHeaderMax) break;
        if (label.empty()) return argumentError(2, "store settings");   // the numbers alone do not fit
        // Drops as many characters as the header is too long: at 210 bytes the name loses ten and
        // the next pass fits. The loop ends because each pass shortens the name or returns.
        label.resize(label.size() - std::min(label.size(), header.size() - kHeaderMax));
    }
    std::string block = header;
    block.resize(header.size() + kWaveBytes);
    char* data = block.data() + header.size();
    for (int i = 0; i < core::kPoints; ++i) {
        // Each point takes two bytes, low byte first: 0x1234 is written as 0x34, 0x12. download
        // puts them together in the same order.
        uint16_t word = core::Waveform::wireWord(w[i]);
        data[2 * i] = static_cast<char>(word & 0xFF);
        data[2 * i + 1] = static_cast<char>(word >> 8);
    }
    // Goes through sendBlock so that a last byte equal to a line end is not mistaken for one.
    return sendBlock(block);
}

Result<core::Waveform> Generator::download(int store) {
    if (outside(store, 1, 10)) return argumentError(1, "store");
    const std::string header = "WVDT M" + std::to_string(store + 49);
    viFlush(session_, VI_READ_BUF_DISCARD);
    if (Status s = send(header + "?\r"); !s) return s.error();
    // The block is read by count: its data may hold any byte, line feeds included.
    viSetAttribute(session_, VI_ATTR_TERMCHAR_EN, VI_FALSE);
    ViUInt32 timeout = 1000;
    viGetAttribute(session_, VI_ATTR_TMO_VALUE, &timeout);
    // One deadline covers finding the header, including any late replies dropped on the way; the
    // data itself is then read with the full timeout.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    auto fail = [&](int status) -> Error {
        // The timeout is restored before checkLink, which uses it for its own query and may close
        // the session.
        viSetAttribute(session_, VI_ATTR_TMO_VALUE, timeout);
        checkLink(status);
        return transferError(status, header + "?");
    };
    const Error noData{Code::NoWaveData, 0, header + "?", 0};
    // Its start, header and first data bytes: kHeaderMax bytes hold the whole header.
    static const char kMark[] = "WAVEDATA,";
    // Large enough by construction: the data starts at or before byte 200, so its end cannot pass
    // 200 + kWaveBytes.
    std::vector<uint8_t> block(kBlockRead, 0);
    size_t have = 0, data = 0;
    int status = VI_SUCCESS;
    auto readOn = [&] {   // in the time left
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (ms <= 0) return false;
        // Turned off again on each pass because drainMessage switches the terminator back on.
        viSetAttribute(session_, VI_ATTR_TERMCHAR_EN, VI_FALSE);
        viSetAttribute(session_, VI_ATTR_TMO_VALUE, static_cast<ViUInt32>(ms));
        return true;
    };
    for (;;) {
        ViUInt32 got = 0;
        // After a failed read, bytes already received are still examined, but nothing more is
        // read.
        if (status >= 0) {
            // Reads no further than kHeaderMax in all, so the marker is found before the bulk of
            // the data is fetched.
            status = viRead(session_, block.data() + have, static_cast<ViUInt32>(kHeaderMax - have), &got);
            have += got;
        }
        const uint8_t* begin = block.data();
        const uint8_t* mark = std::search(begin, begin + have, kMark, kMark + 9);
        const char* text = reinterpret_cast<const char*>(begin);
        bool ours = names(text, have, header);
        // Marker and header must both be right; a block from another store has the marker but not
        // this header.
        if (mark != begin + have && ours) {
            data = static_cast<size_t>(mark - begin) + 9;
            break;
        }
        // Another query's reply come late: a text line, or a block read to its end, then dropped.
        const uint8_t* lf = std::find(begin, mark, '\n');
        if (!ours && lf != mark) {
            size_t drop = static_cast<size_t>(lf - begin) + 1;
            // What follows the dropped line may already be the start of the wanted block, so it is
            // moved to the front and kept.
            std::memmove(block.data(), block.data() + drop, have - drop);
            have -= drop;
        } else if (!ours && mark != begin + have && status == VI_SUCCESS_MAX_CNT) {
            // Bytes left of the other block: with its data starting at byte 120 and 200 bytes
            // read, 80 are data and kWaveBytes - 80 remain. They overwrite the buffer, as none of
            // them is used.
            size_t rest = static_cast<size_t>(mark - begin) + 9 + kWaveBytes - have;
            status = viRead(session_, block.data(), static_cast<ViUInt32>(rest), &got);
            if (status == VI_SUCCESS_MAX_CNT) status = drainMessage();
            have = 0;
        } else {
            // Either our header without data, or something unrecognised. With nothing received it
            // is a transfer error; otherwise the rest is drained and the answer is that there is
            // no waveform.
            if (have == 0 && status < 0) return fail(status);
            if (status == VI_SUCCESS_MAX_CNT) drainMessage();
            viSetAttribute(session_, VI_ATTR_TMO_VALUE, timeout);
            return noData;
        }
        if (have == 0 && status < 0) return fail(status);
        if (!readOn()) return fail(VI_ERROR_TMO);
    }
    viSetAttribute(session_, VI_ATTR_TMO_VALUE, timeout);
    // Reads on only if the message had not ended; the count stops exactly at the last data byte.
    if (have < data + kWaveBytes && status == VI_SUCCESS_MAX_CNT) {
        ViUInt32 got = 0;
        status = viRead(session_, block.data() + have, static_cast<ViUInt32>(data + kWaveBytes - have), &got);
        have += got;
    }
    if (have < data + kWaveBytes) {
        // A failed read is a transfer error, while a message that ended too soon counts as no
        // waveform data.
        if (status < 0) return fail(status);
        return noData;
    }
    // The message ends after the data (a line feed on the instrument): read to its end. The
    // data is whole even when that end never comes.
    if (status == VI_SUCCESS_MAX_CNT) {
        int end = drainMessage();
        // A timeout is tolerated because the data is already complete; other errors still fail the
        // download and have the link checked.
        if (end < 0 && end != VI_ERROR_TMO) return fail(end);
    }
    core::Waveform w;
    const uint8_t* words = block.data() + data;
    for (int i = 0; i < core::kPoints; ++i) {
        // 14-bit two's complement; the two top bits (0, or a sign extension) carry nothing, so a
        // word never decodes outside -8192..8191.
        int word = (words[2 * i] | (words[2 * i + 1] << 8)) & 0x3FFF;
        // Values above 8191 are the negative half: 0x2000 (8192) becomes -8192 and 0x3FFF (16383)
        // becomes -1.
        w[i] = word > 8191 ? word - 16384 : word;
    }
    return w;
}

}   // namespace instrument
