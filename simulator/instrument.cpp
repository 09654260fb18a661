/*
 * Simulates a two-channel waveform generator driven by text commands. Incoming bytes go through
 * write into a command line or, after a WVDT upload header, into a block of fixed size; a finished
 * line is split at semicolons and interpreted, and a finished block fills a user store. Settings
 * change the channels, queries format them into replies that wait in a bounded queue for
 * takeReply, and refused headers and values go to an error queue. Partial input and waiting
 * replies live in the session, apart from channels, stores and errors. The constructor does not
 * call reset, which sizes and fills the stores.
 */
#include "simulator/instrument.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace sim {

namespace {

// In these tables a word's position is the code kept in the channel, and the setters and replies
// also test those codes as plain numbers (3 is PULSE, 4 NOISE, 6 DC), so entries cannot be
// reordered.
const char* const kWaveforms[] = {"SINE", "SQUARE", "RAMP", "PULSE", "NOISE", "ARB", "DC"};
const char* const kModTypes[] = {"OFF", "AM", "DSBAM", "ASK", "FM", "FSK", "PM"};
const char* const kShapes[] = {"SINE", "SQUARE", "TRIANGLE", "UPRAMP", "DNRAMP", "NOISE", "ARB"};
const char* const kSources[] = {"INT", "EXT", "MAN"};
const char* const kBurstTrig[] = {"OFF", "RISE", "FALL"};

// Entry i is waveform number i + 2: StairUp is M2 and LogNormal is M49.
const char* const kBuiltin[48] = {
    "StairUp",  "StairDn",  "StairUD",   "Trapezia", "ExpFall",   "ExpRise",  "LogFall",   "LogRise",
    "Sqrt",     "Root3",    "Square2",   "Cube",     "Sinc",      "Gaussian", "Lorentz",   "Haversine",
    "DLorentz", "GausPuls", "GMonoPuls", "TriPuls",  "Cardiac",   "Quake",    "Chirp",     "TwoTone",
    "SNR",      "EOG",      "EEG",       "EMG",      "Pulse_PPG", "ResSpeed", "ECG",       "LFPulse",
    "Tens1",    "Tens2",    "Tens3",     "Airy",     "Besselj",   "Bessely",  "Dirichlet", "Erf",
    "Erfc",     "ErfcInv",  "ErfInv",    "Laguerre", "Legend",    "Versiera", "Weibull",   "LogNormal"};

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which any byte above 127 can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Empty fields are kept so that keys and values stay paired: "A,,B" gives three arguments. An
// empty string gives one empty argument, not none.
std::vector<std::string> splitArgs(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        out.push_back(trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Index of `word` in `table`, -1 when absent.
template <size_t N>
int lookup(const char* const (&table)[N], const std::string& word) {
    // The match is exact and the tables are upper case for the words looked up, so callers pass
    // the word through upper first.
    for (size_t i = 0; i < N; ++i)
        if (word == table[i]) return static_cast<int>(i);
    return -1;
}

std::string num(double v) {
    char b[64];
    // Ten significant digits, whatever the locale, so the decimal mark is a point: 1000.0 gives
    // "1000". The text stays far below 64 characters, which is why the error code is not tested.
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 10);
    return std::string(b, r.ptr);
}

// A number and the unit suffix the family's replies use for the parameter; the suffix's multiplier
// applies ("500MV" is 0.5 V). Any other suffix is refused.
struct Suffix {
    const char* text;
    Unit unit;
    double scale;
};
// Suffixes are compared in upper case, so the letter M depends on the unit: "MHZ" is mega, while
// "MV" and "MS" are milli.
constexpr Suffix kSuffixes[] = {{"HZ", Unit::Hertz, 1},     {"KHZ", Unit::Hertz, 1e3},  {"MHZ", Unit::Hertz, 1e6},
                                {"V", Unit::Volt, 1},       {"MV", Unit::Volt, 1e-3},   {"S", Unit::Second, 1},
                                {"MS", Unit::Second, 1e-3}, {"US", Unit::Second, 1e-6}, {"NS", Unit::Second, 1e-9}};

}   // namespace

// Writes *value only when it returns Ok. For "2.5kHz" the number part is 2.5, the rest becomes
// "KHZ", and the result is 2500 when the unit asked for is Hertz.
Parsed parseQuantity(const std::string& text, Unit unit, double* value) {
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars does not take a leading plus sign, so it is skipped here.
    if (b != e && *b == '+') ++b;
    // from_chars would read words such as "inf" or "nan" as numbers; this test stops them, and
    // isfinite below catches "-inf".
    if (b == e || !(std::isdigit(static_cast<unsigned char>(*b)) || *b == '-' || *b == '.')) return Parsed::NotNumber;
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return Parsed::NotNumber;
    std::string suffix = upper(trim(std::string(r.ptr, e)));
    if (!suffix.empty()) {
        const Suffix* s =
            std::find_if(std::begin(kSuffixes), std::end(kSuffixes), [&](const Suffix& x) { return suffix == x.text; });
        // No entry has Unit::None, so a quantity without unit, such as a phase, is refused with
        // any suffix.
        if (s == std::end(kSuffixes) || s->unit != unit) return Parsed::BadSuffix;
        v *= s->scale;
    }
    *value = v;
    return Parsed::Ok;
}

std::vector<std::string> splitCommands(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t semi = line.find(';', start);
        std::string part = trim(line.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        // Empty parts are dropped, so "A;;B" gives two commands and a lone ";" gives none.
        if (!part.empty()) out.push_back(std::move(part));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

namespace {

// Built-in shapes are served as a sine scaled by their number; computed once.
const std::vector<uint16_t>& builtinWords(int number) {
    static const std::vector<std::vector<uint16_t>> table = [] {
        // Fifty entries let the waveform number index the table directly; 0 and 1 stay empty, so
        // callers must pass 2 to 49.
        std::vector<std::vector<uint16_t>> t(50);
        for (int n = 2; n < 50; ++n) {
            t[n].resize(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                // Number n holds n - 1 whole periods: one for M2, two for M3.
                int code = static_cast<int>(std::lround(8191.0 * std::sin(2 * M_PI * i * (n - 1) / kPoints)));
                // Keeps the low 14 bits in two's complement: -1 becomes 0x3FFF and -8191 becomes
                // 0x2001.
                t[n][i] = static_cast<uint16_t>(code & 0x3FFF);
            }
        }
        return t;
    }();
    return table[number];
}

// Only the text is raised to upper case, so the prefix must be given in upper case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}   // namespace

// Case and surrounding blanks do not matter; *model is left alone when the name is unknown.
bool parseModel(const std::string& text, Model* model) {
    std::string u = upper(trim(text));
    if (u == "RQ7310") {
        *model = Model::RQ7310;
        return true;
    }
    if (u == "RQ7320") {
        *model = Model::RQ7320;
        return true;
    }
    return false;
}

const char* modelName(Model model) { return model == Model::RQ7320 ? "RQ7320" : "RQ7310"; }

// Null outside 2..49, so a caller that appends the name to a string must check the number first.
const char* Instrument::builtinName(int index) { return index >= 2 && index <= 49 ? kBuiltin[index - 2] : nullptr; }

Instrument::Instrument(Model model) : model_(model) {}

// Goes further than the *RST command, which restores the channels alone: stores, errors, waiting
// replies and any half-received input are cleared too.
void Instrument::reset() {
    channels_ = {};
    for (Store& s : stores_) {   // in place: no new allocation
        s.name = "EMPTY";
        s.words.resize(kPoints);
        // Relies on kWaveBytes being no more than two bytes for each of the kPoints words.
        std::memset(s.words.data(), 0, kWaveBytes);
        s.frequency = 1000.0;
        s.amplitude = 4.0;
        s.offset = 0.0;
    }
    in_ = Session{};
    errors_.clear();
}

std::string Instrument::identification() const {
    return model_ == Model::RQ7320 ? "RQ Instruments,RQ7320,RQ7320S000142,2.01.01.19R4"
                                   : "RQ Instruments,RQ7310,RQ7310S000087,2.01.01.19R4";
}

// ---------------------------------------------------------------- input

void Instrument::write(const uint8_t* data, size_t count, bool end) {
    size_t i = 0;
    while (i < count) {
        if (in_.binaryRemaining > 0) {
            // Takes what this call holds of the block and no more; bytes after the block are
            // handled on the next pass.
            size_t n = std::min(in_.binaryRemaining, count - i);
            in_.uploadData.insert(in_.uploadData.end(), data + i, data + i + n);
            in_.binaryRemaining -= n;
            i += n;
            in_.awaitingEnd = in_.binaryRemaining == 0;
            continue;
        }
        if (in_.awaitingEnd) {
            // The block's message ends with a line end; anything else spoils the upload and the
            // rest of its line.
            uint8_t b = data[i++];
            if (b == '\n' || b == '\r') {
                finishUpload();
            } else {
                dropUpload();
                // Marking the line as overflowed makes byte() skip everything up to the next line
                // end, so leftover data is not run as commands.
                in_.overflow = true;
            }
            continue;
        }
        byte(data[i++]);
    }
    if (end) {
        // The end of the message stands in for a missing line feed: a complete block is stored,
        // and a cut one is dropped without touching its store.
        if (in_.awaitingEnd)
            finishUpload();
        else if (in_.binaryRemaining > 0)   // the message ended inside the data block
            dropUpload();
        // Runs a last command sent without a line end; with an empty line it does nothing.
        endCommand();
    }
}

void Instrument::dropUpload() {
    in_.binaryRemaining = 0;
    in_.awaitingEnd = false;
    in_.uploadData.clear();
    in_.uploadHeader.clear();
}

// Runs the pending line as if it had ended, unless it belongs to an upload.
void Instrument::pause() {
    // An upload, header included, only ends with its data.
    if (in_.binaryRemaining > 0 || in_.awaitingEnd) return;
    // A WVDT line with a comma may be an upload header still arriving, and running it now would
    // lose its start. "WVDT M50?" has no comma, so it does run.
    if (!in_.overflow && startsWithNoCase(trim(in_.line), "WVDT") && in_.line.find(',') != std::string::npos) return;
    endCommand();
}

void Instrument::byte(uint8_t b) {
    // CR LF ends a line twice; the second call finds it empty and runs nothing.
    if (b == '\r' || b == '\n') {
        endCommand();
        return;
    }
    if (in_.overflow) return;
    // A line that is too long is thrown away whole, up to its line end, instead of being run cut
    // short.
    if (in_.line.size() >= kMaxLine) {
        in_.overflow = true;
        in_.line.clear();
        return;
    }
    in_.line.push_back(static_cast<char>(b));
    // Tested at each comma, with 9 the length of "WAVEDATA,". From the next byte on the input is
    // binary, so the switch has to happen here and not at a line end. WAVEDATA must be in upper
    // case, WVDT in either.
    if (b == ',' && in_.line.size() >= 9 && in_.line.compare(in_.line.size() - 9, 9, "WAVEDATA,") == 0 &&
        startsWithNoCase(trim(in_.line), "WVDT"))
        beginUpload();
}

void Instrument::endCommand() {
    std::string line;
    // Taking the line out leaves the session ready for the next command before this one runs.
    line.swap(in_.line);
    bool dropped = in_.overflow;
    in_.overflow = false;
    if (!dropped && !line.empty()) execute(line);
}

// The header is only set aside here and is read in finishUpload, so an upload that is dropped
// midway leaves its store as it was.
void Instrument::beginUpload() {
    in_.uploadHeader.swap(in_.line);
    in_.line.clear();
    in_.uploadData.clear();
    in_.uploadData.reserve(kWaveBytes);
    in_.binaryRemaining = kWaveBytes;
}

// Called once the block is complete. It applies the header's settings to the store, then the
// samples.
void Instrument::finishUpload() {
    in_.awaitingEnd = false;
    // Cannot go out of range: an upload begins only when the trimmed line starts with WVDT.
    std::string header = trim(in_.uploadHeader).substr(4);   // after "WVDT"
    in_.uploadHeader.clear();
    std::vector<std::string> args = splitArgs(header);
    int number = 0;
    if (!args.empty() && args[0].size() >= 2 && std::toupper(static_cast<unsigned char>(args[0][0])) == 'M')
        number = std::atoi(args[0].c_str() + 1);
    // A first argument that is not M and a number leaves 0, which is refused here like a
    // built-in's number: the data is dropped and no error is queued.
    if (number < kFirstUserStore || number >= kFirstUserStore + kUserStores) {
        in_.uploadData.clear();
        return;
    }
    Store& s = store(number);
    // Pairs start after the store number: "M50,WVNM,test,FREQ,1000" gives WVNM with test, then
    // FREQ with 1000. Keys not listed below are passed over, and a value that does not parse
    // queues an error without stopping the upload.
    for (size_t k = 1; k + 1 < args.size(); k += 2) {
        std::string key = upper(args[k]);
        const std::string& v = args[k + 1];
        if (key == "WVNM")
            s.name = v.substr(0, kMaxName);
        else if (key == "FREQ")
            setValue(v, Unit::Hertz, 1e-6, frequencyCeiling(), &s.frequency);
        else if (key == "AMPL")
            setValue(v, Unit::Volt, 0.0, 20.0, &s.amplitude);
        else if (key == "OFST")
            setValue(v, Unit::Volt, -10.0, 10.0, &s.offset);
    }
    if (s.name.empty()) s.name = "Wave" + std::to_string(number);
    s.words.resize(kPoints);
    // Low byte first, then cut to 14 bits: bytes 0x34 and 0xF2 give 0xF234, stored as 0x3234.
    for (int i = 0; i < kPoints; ++i)
        s.words[i] = static_cast<uint16_t>((in_.uploadData[2 * i] | (in_.uploadData[2 * i + 1] << 8)) & 0x3FFF);
    // Flips the lowest bit of one chosen point, so a read-back differs from what was sent by that
    // bit; a negative index leaves the data alone.
    if (alteredPoint_ >= 0 && alteredPoint_ < kPoints) s.words[alteredPoint_] ^= 1;
    in_.uploadData.clear();
}

// ---------------------------------------------------------------- errors

void Instrument::error(int code) {
    // The queue holds kMaxErrors - 1 ordinary errors, then one overflow mark; later errors are
    // lost until entries are read or cleared.
    if (errors_.size() + 1 >= kMaxErrors) {   // the last place tells that some were lost
        if (errors_.size() < kMaxErrors) errors_.push_back(kErrQueueOverflow);
        return;
    }
    errors_.push_back(code);
}

// Hands out the oldest error and removes it; an empty queue answers 0,"No error".
std::string Instrument::nextError() {
    int code = 0;
    if (!errors_.empty()) {
        code = errors_.front();
        errors_.pop_front();
    }
    const char* text = "No error";
    switch (code) {
    case kErrUndefinedHeader: text = "Undefined header"; break;
    case kErrInvalidSuffix: text = "Invalid suffix"; break;
    case kErrDataType: text = "Data type error"; break;
    case kErrQueueOverflow: text = "Queue overflow"; break;
    case kErrTooMuchData: text = "Too much data"; break;
    }
    return std::to_string(code) + ",\"" + text + "\"";
}

// Turns a failed parse into a queued error. *value is not written then, so callers must test the
// result.
bool Instrument::quantity(const std::string& arg, Unit unit, double* value) {
    switch (parseQuantity(arg, unit, value)) {
    case Parsed::Ok: return true;
    case Parsed::BadSuffix: error(kErrInvalidSuffix); return false;
    case Parsed::NotNumber: error(kErrDataType); return false;
    }
    return false;
}

void Instrument::setValue(const std::string& arg, Unit unit, double lo, double hi, double* field) {
    double v;
    // A value out of range is clamped and no error queued: 25 V against a ceiling of 20 stores 20.
    // A value that does not parse leaves the field unchanged.
    if (quantity(arg, unit, &v)) *field = std::clamp(v, lo, hi);
}

// ---------------------------------------------------------------- output

void Instrument::reply(std::string text) {
    // While execute runs a line of several commands, replies are collected for joining instead of
    // being queued.
    if (gather_) {
        gather_->push_back(std::move(text));
        return;
    }
    // When the queue is full the oldest reply is lost, not the new one.
    if (in_.replies.size() >= kMaxReplies) in_.replies.pop_front();
    in_.replies.push_back(std::move(text));
}

std::string Instrument::takeReply() {
    // An empty string means that no reply is waiting; replies queued by the commands themselves
    // end in a line feed.
    if (in_.replies.empty()) return {};
    std::string r = std::move(in_.replies.front());
    in_.replies.pop_front();
    return r;
}

// ---------------------------------------------------------------- interpreter

void Instrument::execute(const std::string& raw) {
    std::vector<std::string> parts = splitCommands(raw);
    // A single command skips the joining, so its reply goes out unchanged.
    if (parts.size() == 1) return executeOne(parts[0]);
    // Each part runs in turn; their replies make one message, joined by ';', as IEEE 488.2 has it.
    std::vector<std::string> replies;
    gather_ = &replies;
    for (const std::string& part : parts) executeOne(part);
    // Must come before the reply below: gather_ points to a local vector, and the joined message
    // would otherwise land in it instead of the queue.
    gather_ = nullptr;
    if (replies.empty()) return;
    std::string joined;
    for (std::string& r : replies) {
        if (!r.empty() && r.back() == '\n') r.pop_back();
        // Counts the separator and the final line feed too. At the first reply that does not fit,
        // it and those after it are left out, although their commands have already run.
        if (joined.size() + (joined.empty() ? 0 : 1) + r.size() + 1 >
            kMaxReply) {   // no reply outgrows a store's block
            error(kErrTooMuchData);
            break;
        }
        joined += (joined.empty() ? "" : ";") + r;
    }
    reply(joined + "\n");
}

// The header ends at the first blank, and a question mark at its end makes a query. A header that
// exists in one form only, such as *IDN without its question mark, falls through to the undefined
// header error.
void Instrument::executeOne(const std::string& raw) {
    std::string line = trim(raw);
    if (line.empty()) return;
    size_t sp = line.find_first_of(" \t");
    std::string header = upper(line.substr(0, sp));
    std::string rest = sp == std::string::npos ? std::string() : trim(line.substr(sp + 1));
    bool query = !header.empty() && header.back() == '?';
    if (query) header.pop_back();

    if (header == "*IDN" && query) return reply(identification() + "\n");
    if (header == "*OPC" && query) return reply("1\n");
    if (header == "*RST" && !query) {
        channels_ = {};
        return;
    }
    if (header == "*CLS" && !query) {
        errors_.clear();
        return;
    }
    if (query && (header == "SYST:ERR" || header == "SYSTEM:ERROR" || header == "SYST:ERROR" || header == "SYSTEM:ERR"))
        return reply(nextError() + "\n");
    if (header == "STL" && query) return reply(storeList());
    if (header == "WVDT") {
        // "WVDT M50?" (or "WVDT? M50"): download a store.
        std::string arg = upper(rest);
        // The question mark may close the argument instead of the header, so it is looked for here
        // as well.
        if (!arg.empty() && arg.back() == '?') {
            arg.pop_back();
            query = true;
        }
        if (query && arg.size() >= 2 && arg[0] == 'M') {
            char* end = nullptr;
            long n = std::strtol(arg.c_str() + 1, &end, 10);
            // The whole text after M must be a number: "M5X" and a bare "M" get no reply and queue
            // no error.
            if (end != arg.c_str() + 1 && *end == '\0' && n >= 2 && n < kFirstUserStore + kUserStores)
                reply(waveReply(static_cast<int>(n)));
        }
        return;
    }
    // "C2:OUTP" becomes channel index 1 and header "OUTP"; the length test makes sure something
    // follows the colon.
    if (header.size() > 3 && header[0] == 'C' && (header[1] == '1' || header[1] == '2') && header[2] == ':') {
        return channelCommand(header[1] - '1', header.substr(3), splitArgs(rest), query);
    }
    // Not understood: an error in the queue, no reply.
    error(kErrUndefinedHeader);
}

void Instrument::channelCommand(int ch, const std::string& header, const std::vector<std::string>& args, bool query) {
    Channel& c = channels_[ch];
    if (header == "BSWV") {
        if (query) return reply(basicReply(ch));
        return setBasic(c, args);
    }
    if (header == "OUTP") {
        if (query) {
            // The LOAD and PLRT fields are fixed text; the setter looks only for ON and OFF.
            return reply("C" + std::to_string(ch + 1) + ":OUTP " + (c.output ? "ON" : "OFF") + ",LOAD,HZ,PLRT,NOR\n");
        }
        for (const std::string& a : args) {
            std::string u = upper(a);
            if (u == "ON")
                c.output = true;
            else if (u == "OFF")
                c.output = false;
        }
        return;
    }
    if (header == "MDWV") {
        if (query) return reply(modulationReply(ch));
        return setModulation(c, args);
    }
    if (header == "SWWV") {
        if (query) return reply(sweepReply(ch));
        return setSweep(c, args);
    }
    if (header == "BTWV") {
        if (query) return reply(burstReply(ch));
        return setBurst(c, args);
    }
    if (header == "ARWV") {
        if (query) {
            return reply(
                "C" + std::to_string(ch + 1) + ":ARWV INDEX," + std::to_string(c.arbIndex) + ",NAME," +
                (c.arbIndex >= kFirstUserStore ? stores_[c.arbIndex - kFirstUserStore].name : builtinName(c.arbIndex)) +
                "\n");
        }
        // An index that is fractional or outside 2..59 is ignored without an error; one that does
        // not parse as a number queues one.
        for (size_t k = 0; k + 1 < args.size(); k += 2) {
            double v;
            if (upper(args[k]) == "INDEX" && quantity(args[k + 1], Unit::None, &v) && v >= 2 && v <= 59 &&
                v == std::floor(v)) {
                c.arbIndex = static_cast<int>(v);
                c.waveform = 5;   // selecting a waveform plays it, as the instrument does
            }
        }
        return;
    }
    error(kErrUndefinedHeader);
}

// Pairs are applied one by one in the order given, so one bad value does not undo or stop the
// others. A key without a value at the end is ignored.
void Instrument::setBasic(Channel& c, const std::vector<std::string>& args) {
    for (size_t k = 0; k + 1 < args.size(); k += 2) {
        std::string key = upper(args[k]);
        const std::string& v = args[k + 1];
        if (key == "WVTP") {
            int w = lookup(kWaveforms, upper(v));
            // An unknown shape gives -1 and keeps the current one, as the other word lookups do.
            if (w >= 0) c.waveform = w;
        } else if (key == "FRQ")
            setValue(v, Unit::Hertz, 1e-6, frequencyCeiling(), &c.frequency);
        else if (key == "PERI") {
            double p;
            // Period and frequency share one field, so the later of the two in a command wins:
            // PERI,2MS stores 500 Hz. Zero and negative periods are skipped before the division,
            // and the 1e-6 floor keeps the frequency from being set to zero, which basicReply
            // divides by.
            if (quantity(v, Unit::Second, &p) && p > 0) c.frequency = std::clamp(1.0 / p, 1e-6, frequencyCeiling());
        } else if (key == "AMP")
            setValue(v, Unit::Volt, 0.004, 20.0, &c.amplitude);
        else if (key == "OFST")
            setValue(v, Unit::Volt, -10.0, 10.0, &c.offset);
        else if (key == "PHSE")
            setValue(v, Unit::None, 0.0, 360.0, &c.phase);
        else if (key == "DUTY")
            setValue(v, Unit::None, 0.0, 100.0, &c.duty);
        else if (key == "SYM")
            setValue(v, Unit::None, 0.0, 100.0, &c.symmetry);
        else if (key == "STDEV")
            setValue(v, Unit::Volt, 0.0005, 20.0, &c.stdev);
        else if (key == "MEAN")
            setValue(v, Unit::Volt, -10.0, 10.0, &c.mean);
        else if (key == "DLY")
            setValue(v, Unit::Second, 0.0, 2000.0, &c.delay);
    }
}

// Not plain pairs: a modulation type stands alone, and the other keys take the next argument. In
// "STATE,ON,AM,FRQ,100HZ", AM selects type 1 and the frequency goes to that type's settings.
void Instrument::setModulation(Channel& c, const std::vector<std::string>& args) {
    int type = c.modType;
    for (size_t k = 0; k < args.size(); ++k) {
        std::string key = upper(args[k]);
        int t = lookup(kModTypes, key);
        // OFF is entry 0 and does not count as a type; modulation is switched off with STATE,OFF.
        if (t > 0) {
            type = c.modType = t;
            continue;
        }
        if (k + 1 >= args.size()) break;
        std::string v = upper(args[++k]);
        // Fetched anew on each pass because the type can change within the command. Each type has
        // its own settings, so they survive a switch to another type and back.
        Channel::Mod& m = c.mod[type];
        if (key == "STATE") {
            if (v == "ON")
                c.modOn = true;
            else if (v == "OFF")
                c.modOn = false;
        } else if (key == "FRQ")
            setValue(v, Unit::Hertz, 0.0, 1e6, &m.frequency);
        else if (key == "DEPTH")
            setValue(v, Unit::None, 0.0, 120.0, &m.depth);
        else if (key == "DEVI")
            setValue(v, type == 6 ? Unit::None : Unit::Hertz, 0.0, frequencyCeiling(), &m.deviation);
        else if (key == "KFRQ")
            setValue(v, Unit::Hertz, 0.0, 1e6, &m.keyFrequency);
        else if (key == "HFRQ")
            setValue(v, Unit::Hertz, 0.0, frequencyCeiling(), &m.hopFrequency);
        else if (key == "MDSP") {
            int s = lookup(kShapes, v);
            if (s >= 0) m.shape = s;
        } else if (key == "SRC") {
            int s = lookup(kSources, v);
            if (s >= 0) m.source = s;
        }
    }
}

// STATE only switches the sweep; the other settings are kept while it is off and can be changed
// then. MTRIG counts the triggers received and alters no setting.
void Instrument::setSweep(Channel& c, const std::vector<std::string>& args) {
    for (size_t k = 0; k + 1 < args.size(); k += 2) {
        std::string key = upper(args[k]);
        std::string v = upper(args[k + 1]);
        if (key == "STATE") {
            if (v == "ON")
                c.sweepOn = true;
            else if (v == "OFF")
                c.sweepOn = false;
        } else if (key == "TIME")
            setValue(v, Unit::Second, 0.0, 500.0, &c.sweepTime);
        else if (key == "START")
            setValue(v, Unit::Hertz, 0.0, frequencyCeiling(), &c.sweepStart);
        else if (key == "STOP")
            setValue(v, Unit::Hertz, 0.0, frequencyCeiling(), &c.sweepStop);
        else if (key == "TRSR") {
            int s = lookup(kSources, v);
            if (s >= 0) c.sweepSource = s;
        } else if (key == "TRMD") {
            if (v == "OFF")
                c.sweepTrigger = 0;
            else if (v == "ON")
                c.sweepTrigger = 1;
        } else if (key == "SWMD") {
            // Both spellings are accepted, but the reply uses LINE.
            if (v == "LINE" || v == "LIN")
                c.sweepLaw = 0;
            else if (v == "LOG")
                c.sweepLaw = 1;
        } else if (key == "DIR") {
            if (v == "UP")
                c.sweepDirection = 0;
            else if (v == "DOWN")
                c.sweepDirection = 1;
        } else if (key == "MTRIG" && v == "ON")
            ++c.sweepTriggers;
    }
}

// Settings of both burst modes are stored whichever mode is active; burstReply picks those that
// belong to the current one.
void Instrument::setBurst(Channel& c, const std::vector<std::string>& args) {
    for (size_t k = 0; k + 1 < args.size(); k += 2) {
        std::string key = upper(args[k]);
        std::string v = upper(args[k + 1]);
        if (key == "STATE") {
            if (v == "ON")
                c.burstOn = true;
            else if (v == "OFF")
                c.burstOn = false;
        } else if (key == "GATE_NCYC") {
            if (v == "NCYC")
                c.burstMode = 0;
            else if (v == "GATE")
                c.burstMode = 1;
        } else if (key == "STPS")
            setValue(v, Unit::None, 0.0, 360.0, &c.burstPhase);
        else if (key == "PRD")
            setValue(v, Unit::Second, 1e-6, 1000.0, &c.burstPeriod);
        else if (key == "PLRT") {
            if (v == "POS")
                c.burstPolarity = 0;
            else if (v == "NEG")
                c.burstPolarity = 1;
        } else if (key == "TRSR") {
            int s = lookup(kSources, v);
            if (s >= 0) c.burstSource = s;
        } else if (key == "TRMD") {
            int s = lookup(kBurstTrig, v);
            if (s >= 0) c.burstTrigger = s;
        } else if (key == "TIME") {
            double n;
            // Clamped while still a double, so a huge count cannot overflow the conversion to int;
            // a fraction is cut off, 2.9 giving 2.
            if (quantity(v, Unit::None, &n)) c.burstCycles = static_cast<int>(std::clamp(n, 1.0, 50000.0));
        } else if (key == "MTRIG" && v == "ON")
            ++c.burstTriggers;
    }
}

// ---------------------------------------------------------------- replies

std::string Instrument::basicReply(int ch) const {
    const Channel& c = channels_[ch];
    // Fields in reply order; the derived ones (period, levels, width, edges) are left out,
    // last first, when the reply would not fit the host's 200-byte read.
    struct Field {
        const char* key;
        std::string value;
        bool derived;
    };
    std::vector<Field> fields{{"WVTP", kWaveforms[c.waveform], false}};
    // Fields shared by the shapes that have a frequency. Levels come from the peak-to-peak
    // amplitude: 4 V around an offset of 1 V gives HLEV 3 and LLEV -1.
    auto levels = [&] {
        fields.push_back({"FRQ", num(c.frequency) + "HZ", false});
        fields.push_back({"PERI", num(1.0 / c.frequency) + "S", true});
        fields.push_back({"AMP", num(c.amplitude) + "V", false});
        fields.push_back({"OFST", num(c.offset) + "V", false});
        fields.push_back({"HLEV", num(c.offset + c.amplitude / 2) + "V", true});
        fields.push_back({"LLEV", num(c.offset - c.amplitude / 2) + "V", true});
    };
    switch (c.waveform) {
    case 4:
        fields.push_back({"STDEV", num(c.stdev) + "V", false});
        fields.push_back({"MEAN", num(c.mean) + "V", false});
        break;
    case 6: fields.push_back({"OFST", num(c.offset) + "V", false}); break;
    case 3:   // a pulse reports its delay, not a phase
        levels();
        fields.push_back({"DUTY", num(c.duty), false});
        // Duty is in percent: 20 % at 1000 Hz gives a width of 0.0002 s.
        fields.push_back({"WIDTH", num(c.duty / 100.0 / c.frequency) + "S", true});
        fields.push_back({"RISE", "8.4e-09S", true});
        fields.push_back({"FALL", "8.4e-09S", true});
        fields.push_back({"DLY", num(c.delay) + "S", false});
        break;
    default:
        levels();
        fields.push_back({"PHSE", num(c.phase), false});
        if (c.waveform == 1) fields.push_back({"DUTY", num(c.duty), false});
        if (c.waveform == 2) fields.push_back({"SYM", num(c.symmetry), false});
    }
    auto text = [&] {
        std::string r = "C" + std::to_string(ch + 1) + ":BSWV ";
        for (size_t i = 0; i < fields.size(); ++i)
            r += (i ? "," : "") + std::string(fields[i].key) + "," + fields[i].value;
        return r + "\n";
    };
    std::string r = text();
    // Going from the last field down keeps the remaining indices valid after an erase. The text is
    // rebuilt after each removal, so no more fields go than needed, and the ones not derived
    // always stay.
    for (size_t i = fields.size(); i-- > 0 && r.size() > kMaxTextReply;) {
        if (!fields[i].derived) continue;
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        r = text();
    }
    return r;
}

std::string Instrument::modulationReply(int ch) const {
    const Channel& c = channels_[ch];
    std::string r = "C" + std::to_string(ch + 1) + ":MDWV ";
    // With modulation off neither type nor settings are reported, though they are still kept.
    if (!c.modOn) return r + "STATE,OFF\n";
    const Channel::Mod& m = c.mod[c.modType];
    r += std::string("STATE,ON,") + kModTypes[c.modType];
    std::string shape = std::string(",MDSP,") + kShapes[m.shape];
    std::string src = std::string(",SRC,") + kSources[m.source];
    // Each type reports only what it uses. Phase modulation gives DEVI without HZ, matching
    // setModulation, which takes no suffix for type 6.
    switch (c.modType) {
    case 1: r += shape + src + ",FRQ," + num(m.frequency) + "HZ,DEPTH," + num(m.depth); break;
    case 2: r += shape + src + ",FRQ," + num(m.frequency) + "HZ"; break;
    case 3: r += src + ",KFRQ," + num(m.keyFrequency) + "HZ"; break;
    case 4: r += shape + src + ",FRQ," + num(m.frequency) + "HZ,DEVI," + num(m.deviation) + "HZ"; break;
    case 5: r += ",KFRQ," + num(m.keyFrequency) + "HZ,HFRQ," + num(m.hopFrequency) + "HZ" + src; break;
    case 6: r += shape + src + ",FRQ," + num(m.frequency) + "HZ,DEVI," + num(m.deviation); break;
    }
    return r + "\n";
}

// The settings follow the state even when the sweep is off, whereas the modulation and burst
// replies stop at OFF.
std::string Instrument::sweepReply(int ch) const {
    const Channel& c = channels_[ch];
    return "C" + std::to_string(ch + 1) + ":SWWV STATE," + (c.sweepOn ? "ON" : "OFF") + ",TIME," + num(c.sweepTime) +
           "S,STOP," + num(c.sweepStop) + "HZ,START," + num(c.sweepStart) + "HZ,TRSR," + kSources[c.sweepSource] +
           ",TRMD," + (c.sweepTrigger ? "ON" : "OFF") + ",SWMD," + (c.sweepLaw ? "LOG" : "LINE") + ",DIR," +
           (c.sweepDirection ? "DOWN" : "UP") + "\n";
}

std::string Instrument::burstReply(int ch) const {
    const Channel& c = channels_[ch];
    std::string r = "C" + std::to_string(ch + 1) + ":BTWV STATE,";
    if (!c.burstOn) return r + "OFF\n";
    // A gated burst reports its polarity, and an NCYC burst its period, source, trigger and cycle
    // count; the start phase appears in both.
    if (c.burstMode == 1)
        return r + "ON,GATE_NCYC,GATE,STPS," + num(c.burstPhase) + ",PLRT," + (c.burstPolarity ? "NEG" : "POS") + "\n";
    return r + "ON,PRD," + num(c.burstPeriod) + "S,STPS," + num(c.burstPhase) + ",TRSR," + kSources[c.burstSource] +
           ",TRMD," + kBurstTrig[c.burstTrigger] + ",TIME," + std::to_string(c.burstCycles) + ",GATE_NCYC,NCYC\n";
}

std::string Instrument::storeList() const {
    std::string r = "STL ";
    // Every built-in entry ends with a separator because the user stores follow; only the last
    // store closes the line.
    for (int i = 2; i <= 49; ++i) r += "M" + std::to_string(i) + ", " + builtinName(i) + ", ";
    for (int i = 0; i < kUserStores; ++i) {
        r += "M" + std::to_string(kFirstUserStore + i) + ", " + stores_[i].name;
        r += i + 1 < kUserStores ? ", " : "\n";
    }
    return r;
}

// The number must be 2 to 49 or that of a user store, which executeOne checks. The reply is a text
// header, then two bytes for each point, then a line feed.
std::string Instrument::waveReply(int number) const {
    std::string name;
    // Built-in shapes have no settings of their own and report these values.
    double freq = 1000.0, ampl = 4.0, ofst = 0.0;
    const std::vector<uint16_t>* words = nullptr;
    if (number >= kFirstUserStore) {
        const Store& s = stores_[number - kFirstUserStore];
        name = s.name;
        freq = s.frequency;
        ampl = s.amplitude;
        ofst = s.offset;
        words = &s.words;
    } else {
        name = builtinName(number);
        // The table is static, so the pointer stays valid after the call.
        words = &builtinWords(number);
    }
    auto header = [&](const std::string& nm) {
        return "WVDT M" + std::to_string(number) + ",WVNM," + nm + ",TYPE,5,LENGTH,32KB,FREQ," + num(freq) + ",AMPL," +
               num(ampl) + ",OFST," + num(ofst) + ",PHASE,0.0,WAVEDATA,";
    };
    std::string h = header(name);
    // Only the name gives way, one character at a time from its end, since the other fields are
    // needed to read the block.
    while (h.size() > 200 && !name.empty()) {   // the header stays within 200 bytes
        name.pop_back();
        h = header(name);
    }
    std::string r = h;
    // Reserving the closing byte as well saves a reallocation of the whole block at the push_back
    // below.
    r.reserve(h.size() + 2 * words->size() + 1);   // room for the closing line feed
    r.resize(h.size() + 2 * words->size());
    char* out = r.data() + h.size();
    // The block is sent low byte first, which is already the memory layout on a little-endian
    // host; other hosts write each word byte by byte.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, words->data(), 2 * words->size());   // the block's byte order
    } else {
        for (uint16_t w : *words) {
            *out++ = static_cast<char>(w & 0xFF);
            *out++ = static_cast<char>(w >> 8);
        }
    }
    r.push_back('\n');   // the message ends with a line feed, as on the instrument
    return r;
}

}   // namespace sim
