// Command set: basic wave, modulation, sweep, burst and arbitrary-waveform stores.
#include "driver/rq7310.h"
#include "driver/rq7310_session.h"
#include "driver/rq7310_text.h"

#include "editor/edition.h"
#include "platform/ui/userint.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using rq7310::findNoCase;
using rq7310::fixed;
using rq7310::readInteger;
using rq7310::readNumber;

namespace {

const char* const kWaveform[] = {"SINE", "SQUARE", "RAMP", "PULSE", "NOISE", "ARB", "DC"};
const char* const kOnOff[] = {"OFF", "ON"};
const char* const kModType[] = {"OFF", "AM", "DSBAM", "ASK", "FM", "FSK", "PM"};
const char* const kShape[] = {"SINE", "SQUARE", "TRIANGLE", "UPRAMP", "DNRAMP", "NOISE", "ARB"};
const char* const kSource[] = {"INT", "EXT", "MAN"};
const char* const kLaw[] = {"LINE", "LOG"};
const char* const kDirection[] = {"UP", "DOWN"};
const char* const kBurstMode[] = {"NCYC", "GATE"};
const char* const kPolarity[] = {"POS", "NEG"};
const char* const kBurstTrigger[] = {"OFF", "RISE", "FALL"};

constexpr int WAVE_SQUARE = 1, WAVE_RAMP = 2, WAVE_PULSE = 3, WAVE_NOISE = 4;
constexpr size_t kReplyRead = 200;   // mode and basic-wave replies
constexpr size_t kListRead = 1000;   // store list
constexpr size_t kHeaderMax = 200;   // WVDT header room in front of the data
constexpr size_t kWaveBytes = 2 * NB_POINTS;
constexpr size_t kBlockRead = kHeaderMax + kWaveBytes;   // 32968
constexpr int kErrArgument = -2;

using Clock = std::chrono::steady_clock;

// Keyword of a table entry, nullptr when the index is outside the table.
template <size_t N>
const char* keyword(const char* const (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

std::string channelPrefix(int channel) { return "C" + std::to_string(channel + 1) + ":"; }

int send(const std::string& line) { return driverStatus = Envoi(line.c_str()); }

// A real argument that can be written and means something to the generator.
bool badReal(double v) { return !(std::fabs(v) <= RQ7310_LARGEST); }

// One query and one read into a cleared buffer; the buffer stays terminated.
struct Reply {
    std::vector<char> text;
    size_t length = 0;
    mutable bool refused = false;   // a number in it was not finite
    explicit Reply(size_t room) : text(room + 1, '\0') {}
    const char* data() const { return text.data(); }
    size_t find(const char* key, size_t from = 0) const { return findNoCase(text.data(), length, key, from); }
    bool has(const char* key, size_t from = 0) const { return find(key, from) != std::string::npos; }
    // Number after `key` and the one character that follows it (its comma).
    bool number(const char* key, double* value, size_t from = 0) const {
        size_t p = find(key, from);
        if (p == std::string::npos) return false;
        size_t at = p + std::strlen(key);
        if (at < length) ++at;
        return readNumber(text.data(), length, at, value, &refused);
    }
    // Number right after `key` (which ends with its comma).
    bool numberAt(const char* key, double* value) const {
        size_t p = find(key);
        return p != std::string::npos && readNumber(text.data(), length, p + std::strlen(key), value, &refused);
    }
    void clear() {
        std::fill(text.begin(), text.end(), '\0');
        length = 0;
    }
};

// True when the reply's header is `header` ("C1:BSWV"), whatever the case.
bool names(const char* text, size_t length, const std::string& header) {
    if (findNoCase(text, std::min(length, header.size()), header.c_str()) != 0) return false;
    char next = length > header.size() ? text[header.size()] : '\0';
    return next == ' ' || next == ',' || next == '\r' || next == '\n' || next == '\0';
}

int query(const std::string& line, Reply* reply, size_t count) {
    // Input still waiting belongs to an earlier query that was given up.
    viFlush(sessionUSB, VI_READ_BUF_DISCARD);
    if (send(line) < 0) return driverStatus;
    std::string header = line.substr(0, line.find('?'));
    driverStatus = rq7310::readReply(reply->text.data(), count, &reply->length,
                                     [&](const char* text, size_t length) { return names(text, length, header); });
    if (driverStatus < 0) {
        reply->clear();
        VerifieLiaison(driverStatus);
    }
    return driverStatus;
}

// Ends a getter: a reply with a number that is not finite is refused as a whole.
int checked(const Reply& r) {
    if (driverStatus >= 0 && r.refused) driverStatus = RQ7310_ERR_NOT_FINITE;
    return driverStatus;
}

bool badChannel(int channel) { return rq7310_invalid_integer_range(channel, 0, 1, -1) != 0; }

}   // namespace

// ---------------------------------------------------------------- range checks

int rq7310_invalid_integer_range(int value, int min, int max, int code) {
    if (value < min || value > max) {
        driverStatus = code;
        return -1;
    }
    return 0;
}

int rq7310_invalid_real_range(double value, double min, double max, int code) {
    if (!(value >= min && value <= max)) {   // NaN fails too
        driverStatus = code;
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- basic wave

int rq7310_Setup(int channel, int* waveform, double* frequency, int* frequencyUnit, double* amplitude, double* offset,
                 double* phase, double* symmetry, int* output) {
    if (badChannel(channel)) return driverStatus;
    *waveform = 0;
    *frequency = 0.0;
    *frequencyUnit = 3;
    *amplitude = *offset = *phase = *symmetry = 0.0;
    *output = 0;

    // Any failure leaves every value at its default.
    auto failed = [&] {
        *waveform = 0;
        *frequency = 0.0;
        *frequencyUnit = 3;
        *amplitude = *offset = *phase = *symmetry = 0.0;
        *output = 0;
        return driverStatus;
    };
    Reply r(500);
    if (query(channelPrefix(channel) + "BSWV?\r", &r, kReplyRead) < 0) return failed();
    size_t p = r.find("WVTP");
    if (p != std::string::npos) {
        std::string window(r.data() + std::min(p + 5, r.length),
                           std::min<size_t>(7, r.length - std::min(p + 5, r.length)));
        auto in = [&](const char* k) { return findNoCase(window.data(), window.size(), k) != std::string::npos; };
        if (in("SINE"))
            *waveform = 0;
        else if (in("SQUARE"))
            *waveform = 1;
        else if (in("RAMP")) {
            *waveform = 2;
            r.number("SYM", symmetry);
        } else if (in("PULSE")) {
            *waveform = 3;
            r.number("DLY", phase);
        } else if (in("NOISE")) {
            *waveform = 4;
            r.number("STDEV", amplitude);
            r.number("MEAN", offset);
        } else if (in("ARB"))
            *waveform = 5;
        else if (in("DC"))
            *waveform = 6;
    }
    size_t q = r.find("FRQ");
    if (q != std::string::npos) {
        double f = 0.0;
        if (r.number("FRQ", &f)) {
            if (f < 0.001)
                *frequency = f * 1000000.0, *frequencyUnit = 1;
            else if (f < 1.0)
                *frequency = f * 1000.0, *frequencyUnit = 2;
            else if (f < 1000.0)
                *frequency = f, *frequencyUnit = 3;
            else if (f < 1000000.0)
                *frequency = f * 0.001, *frequencyUnit = 4;
            else
                *frequency = f * 0.000001, *frequencyUnit = 5;
        }
        r.number("AMP", amplitude, q);   // from FRQ on: the AMP inside RAMP is not taken
    }
    r.number("OFST", offset);
    r.number("PHSE", phase);
    r.number("DUTY", symmetry);

    if (checked(r) < 0) return failed();

    Reply o(kReplyRead);
    if (query(channelPrefix(channel) + "OUTP?\r", &o, kReplyRead) < 0) return failed();
    if (o.has("ON")) *output = 1;
    return driverStatus;
}

int rq7310_SendSetup(int channel, int waveform, double frequency, double amplitude, double offset, double phase,
                     double symmetry, int output) {
    if (badChannel(channel) || rq7310_invalid_integer_range(waveform, 0, 6, -2) ||
        rq7310_invalid_real_range(frequency, 0.000001, FreqMax, -3) ||
        rq7310_invalid_real_range(amplitude, waveform == WAVE_NOISE ? 0.0005 : 0.004, 20.0, -4) ||
        rq7310_invalid_real_range(offset, -10.0, 10.0, -5) ||
        rq7310_invalid_real_range(phase, 0.0, waveform == WAVE_PULSE ? 2000.0 : 360.0, -6) ||
        rq7310_invalid_real_range(symmetry, 0.0, 100.0, -7) || rq7310_invalid_integer_range(output, 0, 1, -8))
        return driverStatus;
    std::string line = channelPrefix(channel) + "BSWV WVTP," + kWaveform[waveform] + ",FRQ," + fixed(frequency);
    if (waveform == WAVE_NOISE)
        line += ",STDEV," + fixed(amplitude) + ",MEAN," + fixed(offset);
    else
        line += ",AMP," + fixed(amplitude) + ",OFST," + fixed(offset);
    // A pulse has no phase: its delay, in seconds, travels in the phase argument.
    if (waveform == WAVE_PULSE)
        line += ",DLY," + fixed(phase, 9);
    else
        line += ",PHSE," + fixed(phase);
    if (waveform == WAVE_SQUARE || waveform == WAVE_PULSE)
        line += ",DUTY," + fixed(symmetry) + "\r";
    else if (waveform == WAVE_RAMP)
        line += ",SYM," + fixed(symmetry) + "\r";
    if (send(line) < 0) return driverStatus;
    Delay(0.5);
    return send(channelPrefix(channel) + "OUTP " + kOnOff[output] + "\r");
}

int rq7310_ConfigMain(int channel, int waveform) {
    if (badChannel(channel) || rq7310_invalid_integer_range(waveform, 0, 6, -2)) return driverStatus;
    return send(channelPrefix(channel) + "BSWV WVTP," + kWaveform[waveform] + "\r");
}

int rq7310_MainOut(int channel, int output) {
    if (badChannel(channel) || rq7310_invalid_integer_range(output, 0, 1, -2)) return driverStatus;
    return send(channelPrefix(channel) + "OUTP " + kOnOff[output] + "\r");
}

int rq7310_MainFreq(int channel, double frequency) {
    if (badChannel(channel) || rq7310_invalid_real_range(frequency, 0.000001, FreqMax, -2)) return driverStatus;
    return send(channelPrefix(channel) + "BSWV FRQ," + fixed(frequency) + "\r");
}

int rq7310_MainAmplitude(int channel, int waveform, double value) {
    bool noise = waveform == WAVE_NOISE;
    if (badChannel(channel) || rq7310_invalid_real_range(value, noise ? 0.0005 : 0.004, 20.0, -2)) return driverStatus;
    return send(channelPrefix(channel) + (noise ? "BSWV STDEV," : "BSWV AMP,") + fixed(value) + "\r");
}

int rq7310_MainOffset(int channel, int waveform, double value) {
    if (badChannel(channel) || rq7310_invalid_real_range(value, -10.0, 10.0, -2)) return driverStatus;
    return send(channelPrefix(channel) + (waveform == WAVE_NOISE ? "BSWV MEAN," : "BSWV OFST,") + fixed(value) + "\r");
}

int rq7310_MainSym(int channel, int waveform, double value) {
    if (badChannel(channel) || rq7310_invalid_integer_range(waveform, 1, 3, -2) ||
        rq7310_invalid_real_range(value, 0.0, 100.0, -3))
        return driverStatus;
    return send(channelPrefix(channel) + (waveform == WAVE_RAMP ? "BSWV SYM," : "BSWV DUTY,") + fixed(value) + "\r");
}

int rq7310_MainPhase(int channel, double phase) {
    if (badChannel(channel) || rq7310_invalid_real_range(phase, 0.0, 360.0, -2)) return driverStatus;
    return send(channelPrefix(channel) + "BSWV PHSE," + fixed(phase) + "\r");
}

int rq7310_MainDelay(int channel, double seconds) {
    if (badChannel(channel) || rq7310_invalid_real_range(seconds, 0.0, 2000.0, -2)) return driverStatus;
    return send(channelPrefix(channel) + "BSWV DLY," + fixed(seconds, 9) + "\r");
}

// ---------------------------------------------------------------- modulation

int rq7310_getModulation(int channel, int* type, double* depth, double* frequency, double* deviation, int* shape,
                         int* source) {
    if (badChannel(channel)) return driverStatus;
    *type = 0;
    *depth = 0.0;
    *frequency = 1.0;
    *deviation = 1.0;
    *shape = 0;
    *source = 0;
    auto failed = [&] {
        *type = 0;
        *depth = 0.0;
        *frequency = 1.0;
        *deviation = 1.0;
        *shape = 0;
        *source = 0;
        return driverStatus;
    };
    Reply r(kReplyRead);
    if (query(channelPrefix(channel) + "MDWV?\r", &r, kReplyRead) < 0) return failed();
    if (r.has("STATE,OFF")) return driverStatus;
    if (r.has("STATE,ON,AM")) {
        *type = 1;
        r.numberAt("DEPTH,", depth);
    } else if (r.has("STATE,ON,DSBAM")) {
        *type = 2;
    } else if (r.has("STATE,ON,ASK")) {
        *type = 3;
    } else if (r.has("STATE,ON,FM")) {
        *type = 4;
        r.numberAt("DEVI,", deviation);
    } else if (r.has("STATE,ON,FSK")) {
        *type = 5;
        r.numberAt("HFRQ,", deviation);
    } else if (r.has("STATE,ON,PM")) {
        *type = 6;
        r.numberAt("DEVI,", depth);
    }
    r.numberAt("FRQ,", frequency);
    if (*type == 0 || *type == 1 || *type == 2 || *type == 4 || *type == 6) {
        static const char* const shapes[] = {"MDSP,SINE",   "MDSP,SQUARE", "MDSP,TRIANGLE", "MDSP,UPRAMP",
                                             "MDSP,DNRAMP", "MDSP,NOISE",  "MDSP,ARB"};
        for (int i = 0; i < 7; ++i)
            if (r.has(shapes[i])) {
                *shape = i;
                break;
            }
    }
    if (r.has("SRC,EXT")) *source = 1;
    return checked(r) < 0 ? failed() : driverStatus;
}

int rq7310_setModulation(int channel, int type, double depth, double frequency, double deviation, int shape,
                         int source) {
    if (badChannel(channel)) return driverStatus;
    // Indices outside the keyword tables are refused (-2) rather than read past them.
    const char* typeKw = keyword(kModType, type);
    const char* srcKw = keyword(kSource, source);
    const char* shapeKw = keyword(kShape, shape);
    bool usesShape = type == 1 || type == 2 || type == 4 || type == 6;
    if (!typeKw || (type != 0 && !srcKw) || (usesShape && !shapeKw) ||
        (type != 0 && (badReal(depth) || badReal(frequency) || badReal(deviation)))) {
        driverStatus = kErrArgument;
        return driverStatus;
    }
    std::string c = channelPrefix(channel);
    if (send(c + "MDWV STATE," + (type == 0 ? "OFF" : "ON") + "\r") < 0 || type == 0) return driverStatus;
    std::string line = c + "MDWV " + typeKw;
    std::string tail = std::string(",MDSP,") + (shapeKw ? shapeKw : "") + ",SRC," + srcKw + "\r";
    switch (type) {
    case 1: line += ",DEPTH," + fixed(depth) + ",FRQ," + fixed(frequency) + tail; break;
    case 2: line += ",FRQ," + fixed(frequency) + tail; break;
    case 3: line += ",KFRQ," + fixed(frequency) + ",SRC," + srcKw + "\r"; break;
    case 4: line += ",FRQ," + fixed(frequency) + ",DEVI," + fixed(deviation) + tail; break;
    case 5: line += ",KFRQ," + fixed(frequency) + ",HFRQ," + fixed(deviation) + ",SRC," + srcKw + "\r"; break;
    case 6: line += ",DEVI," + fixed(depth) + ",FRQ," + fixed(frequency) + tail; break;
    }
    return send(line);
}

// ---------------------------------------------------------------- sweep

int rq7310_getSweep(int channel, int* state, double* start, double* stop, double* time, int* source, int* triggerMode,
                    int* law, int* direction) {
    if (badChannel(channel)) return driverStatus;
    *state = *source = *triggerMode = *law = *direction = 0;
    *start = *stop = *time = 0.0;
    auto failed = [&] {
        *state = *source = *triggerMode = *law = *direction = 0;
        *start = *stop = *time = 0.0;
        return driverStatus;
    };
    Reply r(kReplyRead);
    // No reply is no sweep: only a reply saying so switches it on.
    if (query(channelPrefix(channel) + "SWWV?\r", &r, kReplyRead) < 0) return failed();
    if (r.has("STATE,OFF") || !r.has("STATE,ON")) return driverStatus;
    *state = 1;
    r.numberAt("TIME,", time);
    r.numberAt("STOP,", stop);
    r.numberAt("START,", start);
    size_t p = r.find("TRSR,");
    if (p != std::string::npos) {
        if (r.has("TRSR,INT", p))
            *source = 0;
        else if (r.has("TRSR,EXT", p))
            *source = 1;
        else if (r.has("TRSR,MAN", p))
            *source = 2;
    }
    p = r.find("TRMD,");
    if (p != std::string::npos) {
        if (r.has("TRMD,OFF", p))
            *triggerMode = 0;
        else if (r.has("TRMD,ON", p))
            *triggerMode = 1;
    }
    p = r.find("SWMD,");
    if (p != std::string::npos) {
        if (r.has("SWMD,LIN", p))
            *law = 0;
        else if (r.has("SWMD,LOG", p))
            *law = 1;
    }
    p = r.find("DIR,");
    if (p != std::string::npos) {
        if (r.has("DIR,UP", p))
            *direction = 0;
        else if (r.find("DOWN", p + 4) == p + 4)
            *direction = 1;
    }
    return checked(r) < 0 ? failed() : driverStatus;
}

int rq7310_setSweep(int channel, double start, double stop, double time, int source, int triggerMode, int law,
                    int direction) {
    if (badChannel(channel)) return driverStatus;
    const char* src = keyword(kSource, source);
    const char* trig = keyword(kOnOff, triggerMode);
    const char* lawKw = keyword(kLaw, law);
    const char* dir = keyword(kDirection, direction);
    if (!src || !trig || !lawKw || !dir || badReal(start) || badReal(stop) || badReal(time)) {
        driverStatus = kErrArgument;
        return driverStatus;
    }
    return send(channelPrefix(channel) + "SWWV STATE,ON,TIME," + fixed(time) + ",STOP," + fixed(stop) + ",START," +
                fixed(start) + ",TRSR," + src + ",TRMD," + trig + ",SWMD," + lawKw + ",DIR," + dir + "\r");
}

int rq7310_trigSweep(int channel) {
    if (badChannel(channel)) return driverStatus;
    return send(channelPrefix(channel) + "SWWV MTRIG,ON\r");
}

int rq7310_offSweep(int channel) {
    if (badChannel(channel)) return driverStatus;
    return send(channelPrefix(channel) + "SWWV STATE,OFF\r");
}

// ---------------------------------------------------------------- burst

int rq7310_getBurst(int channel, int* state, int* mode, double* period, double* startPhase, int* sourceOrPolarity,
                    int* triggerMode, int* cycles) {
    if (badChannel(channel)) return driverStatus;
    auto failed = [&] {
        *state = *mode = *sourceOrPolarity = *triggerMode = *cycles = 0;
        *period = *startPhase = 0.0;
        return driverStatus;
    };
    failed();
    Reply r(kReplyRead);
    // No reply is no burst: only a reply saying so switches it on.
    if (query(channelPrefix(channel) + "BTWV?\r", &r, kReplyRead) < 0) return failed();
    if (r.has("STATE,OFF") || !r.has("STATE,ON")) return driverStatus;
    *state = 1;
    r.numberAt("STPS,", startPhase);
    bool nCycle = false;
    size_t g = r.find("GATE_NCYC,");
    if (g != std::string::npos) {
        if (r.has("GATE_NCYC,NCYC", g)) {
            *mode = 0;
            nCycle = true;
        } else if (r.has("GATE_NCYC,GATE", g)) {
            *mode = 1;
            if (r.has("PLRT,POS", g))
                *sourceOrPolarity = 0;
            else if (r.has("PLRT,NEG", g))
                *sourceOrPolarity = 1;
        }
    }
    // Period, source, edge and cycles belong to N-cycle bursts; a gated reply keeps its polarity.
    if (nCycle) {
        r.numberAt("PRD,", period);
        size_t p = r.find("TRSR,");
        if (p != std::string::npos) {
            if (r.has("TRSR,INT", p))
                *sourceOrPolarity = 0;
            else if (r.has("TRSR,EXT", p))
                *sourceOrPolarity = 1;
            else if (r.has("TRSR,MAN", p))
                *sourceOrPolarity = 2;
        }
        p = r.find("TRMD,");
        if (p != std::string::npos) {
            if (r.has("TRMD,OFF", p))
                *triggerMode = 0;
            else if (r.has("TRMD,RISE", p))
                *triggerMode = 1;
            else if (r.has("TRMD,FALL", p))
                *triggerMode = 2;
        }
        p = r.find("TIME,");
        if (p != std::string::npos) readInteger(r.data(), r.length, p + 5, cycles);
    }
    return checked(r) < 0 ? failed() : driverStatus;
}

int rq7310_setBurst(int channel, int mode, double period, double startPhase, int sourceOrPolarity, int triggerMode,
                    int cycles) {
    if (badChannel(channel)) return driverStatus;
    bool gated = mode == 1;
    const char* modeKw = keyword(kBurstMode, mode);
    const char* pol = keyword(kPolarity, sourceOrPolarity);
    const char* src = keyword(kSource, sourceOrPolarity);
    const char* trig = keyword(kBurstTrigger, triggerMode);
    if (!modeKw || (gated && !pol) || (!gated && (!src || !trig)) || badReal(period) || badReal(startPhase)) {
        driverStatus = kErrArgument;
        return driverStatus;
    }
    std::string line = channelPrefix(channel) + "BTWV STATE,ON,GATE_NCYC," + modeKw + ",STPS," + fixed(startPhase);
    if (gated) line += std::string(",PLRT,") + pol + "\r";
    // The period carries nanoseconds: "%f" would turn a 2.5 us period into 3 us.
    else
        line +=
            ",PRD," + fixed(period, 9) + ",TRSR," + src + ",TRMD," + trig + ",TIME," + std::to_string(cycles) + "\r";
    return send(line);
}

int rq7310_trigBurst(int channel) {
    if (badChannel(channel)) return driverStatus;
    return send(channelPrefix(channel) + "BTWV MTRIG,ON\r");
}

int rq7310_offBurst(int channel) {
    if (badChannel(channel)) return driverStatus;
    return send(channelPrefix(channel) + "BTWV STATE,OFF\r");
}

// ---------------------------------------------------------------- arbitrary-waveform stores

int rq7310_ArbSelect(int channel, int index) {
    if (badChannel(channel) || rq7310_invalid_integer_range(index, 2, 59, -2)) return driverStatus;
    return send(channelPrefix(channel) + "ARWV INDEX," + std::to_string(index) + "\r");
}

int rq7310_getArb(int channel, int* index) {
    if (badChannel(channel)) return driverStatus;
    *index = 0;
    Reply r(kReplyRead);
    if (query(channelPrefix(channel) + "ARWV?\r", &r, kReplyRead) < 0) return driverStatus;
    double v = 0;
    if (r.numberAt("INDEX,", &v) && v >= 2 && v <= 59 && v == std::floor(v)) *index = int(v);
    return driverStatus;
}

int rq7310_ArbName(char* names[10]) {
    // Each name lives in its own zero-filled 30-byte text owned by the driver, rewritten by
    // the next call; callers never free them.
    static char texts[10][30];
    Reply r(kListRead + 1);
    if (query("STL?\r", &r, kListRead) < 0) return driverStatus;
    std::vector<char>& buf = r.text;
    size_t got = r.length;
    buf[got] = ',';   // the last entry ends with a comma too
    size_t length = got + 1;
    auto next = [&](size_t from) -> size_t {
        for (size_t i = from; i + 2 <= length; ++i)
            if (buf[i] == 'M' && buf[i + 1] == '5') return i;
        return std::string::npos;
    };
    size_t pos = next(0);
    if (pos == std::string::npos) return driverStatus;
    pos += 3;
    for (int k = 0; k < 10; ++k) {
        size_t m = next(pos);
        if (m == std::string::npos || m + 5 > length) break;
        size_t start = m + 5, end = start;
        while (end < length && buf[end] != ',') ++end;
        char* text = texts[k];
        std::memset(text, 0, sizeof texts[k]);
        std::memcpy(text, buf.data() + start, std::min<size_t>(end - start, 29));
        size_t n = std::strlen(text);
        if (n > 0 && text[n - 1] == '\n') text[n - 1] = '\0';
        names[k] = text;
        pos = start;
    }
    return driverStatus;
}

int rq7310_ArbStores(int store, const char* name, double frequency, double amplitude, double offset) {
    if (rq7310_invalid_integer_range(store, 1, 10, -1)) return driverStatus;
    if (badReal(frequency) || badReal(amplitude) || badReal(offset)) {
        driverStatus = kErrArgument;
        return driverStatus;
    }
    std::string label = name ? name : "";
    std::string header;
    for (;;) {
        header = "WVDT M" + std::to_string(store + 49) + ",WVNM," + label + ",TYPE,5,LENGTH,32KB,FREQ," +
                 fixed(frequency) + ",AMPL," + fixed(amplitude) + ",OFST," + fixed(offset) + ",PHASE,0.0,WAVEDATA,";
        if (header.size() <= kHeaderMax) break;
        if (label.empty()) {   // the numbers alone do not fit
            driverStatus = -2;
            return driverStatus;
        }
        label.resize(label.size() - std::min(label.size(), header.size() - kHeaderMax));
    }
    std::vector<uint8_t> block(kBlockRead, 0);
    std::memcpy(block.data(), header.data(), header.size());
    uint8_t* data = block.data() + header.size();
    for (int i = 0; i < NB_POINTS; ++i) {
        double t = std::trunc(tabTrace[i]);
        long long code = std::fabs(t) < 1e18 ? static_cast<long long>(t) : 0;   // NaN and huge values send 0
        uint16_t word = static_cast<uint16_t>(code & 0x3FFF);
        data[2 * i] = static_cast<uint8_t>(word & 0xFF);
        data[2 * i + 1] = static_cast<uint8_t>(word >> 8);
    }
    ViUInt32 written = 0;
    driverStatus = viWrite(sessionUSB, block.data(), static_cast<ViUInt32>(header.size() + kWaveBytes), &written);
    if (driverStatus < 0) VerifieLiaison(driverStatus);
    return driverStatus;
}

int rq7310_ArbRecall(int store) { return rq7310_ArbRead(store, tabTrace); }

int rq7310_ArbRead(int store, double* points) {
    if (rq7310_invalid_integer_range(store, 1, 10, -1)) return driverStatus;
    const std::string header = "WVDT M" + std::to_string(store + 49);
    viFlush(sessionUSB, VI_READ_BUF_DISCARD);
    if (send(header + "?\r") < 0) return driverStatus;
    // The block is read by count: its data may hold any byte, line feeds included.
    viSetAttribute(sessionUSB, VI_ATTR_TERMCHAR_EN, VI_FALSE);
    ViUInt32 timeout = 1000;
    viGetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, &timeout);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    auto fail = [&](int status) {
        driverStatus = status;
        viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, timeout);
        VerifieLiaison(status);
        return driverStatus;
    };
    // Its start, header and first data bytes: kHeaderMax bytes hold the whole header.
    static const char kMark[] = "WAVEDATA,";
    std::vector<uint8_t> block(kBlockRead, 0);
    size_t have = 0, data = 0;
    int status = VI_SUCCESS;
    auto readOn = [&] {   // in the time left
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (ms <= 0) return false;
        viSetAttribute(sessionUSB, VI_ATTR_TERMCHAR_EN, VI_FALSE);
        viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, static_cast<ViUInt32>(ms));
        return true;
    };
    for (;;) {
        ViUInt32 got = 0;
        if (status >= 0) {
            status = viRead(sessionUSB, block.data() + have, static_cast<ViUInt32>(kHeaderMax - have), &got);
            have += got;
        }
        const uint8_t* begin = block.data();
        const uint8_t* mark = std::search(begin, begin + have, kMark, kMark + 9);
        const char* text = reinterpret_cast<const char*>(begin);
        bool ours = names(text, have, header);
        if (mark != begin + have && ours) {
            data = static_cast<size_t>(mark - begin) + 9;
            break;
        }
        // Another query's reply come late: a text line, or a block read to its end, then dropped.
        const uint8_t* lf = std::find(begin, mark, '\n');
        if (!ours && lf != mark) {
            size_t drop = static_cast<size_t>(lf - begin) + 1;
            std::memmove(block.data(), block.data() + drop, have - drop);
            have -= drop;
        } else if (!ours && mark != begin + have && status == VI_SUCCESS_MAX_CNT) {
            size_t rest = static_cast<size_t>(mark - begin) + 9 + kWaveBytes - have;
            status = viRead(sessionUSB, block.data(), static_cast<ViUInt32>(rest), &got);
            if (status == VI_SUCCESS_MAX_CNT) status = rq7310::drainMessage();
            have = 0;
        } else {
            if (have == 0 && status < 0) return fail(status);
            if (status == VI_SUCCESS_MAX_CNT) rq7310::drainMessage();
            viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, timeout);
            driverStatus = RQ7310_ERR_NO_WAVEDATA;
            return driverStatus;
        }
        if (have == 0 && status < 0) return fail(status);
        if (!readOn()) return fail(VI_ERROR_TMO);
    }
    viSetAttribute(sessionUSB, VI_ATTR_TMO_VALUE, timeout);
    if (have < data + kWaveBytes && status == VI_SUCCESS_MAX_CNT) {
        ViUInt32 got = 0;
        status = viRead(sessionUSB, block.data() + have, static_cast<ViUInt32>(data + kWaveBytes - have), &got);
        have += got;
    }
    if (have < data + kWaveBytes) {
        if (status < 0) return fail(status);
        driverStatus = RQ7310_ERR_NO_WAVEDATA;
        return driverStatus;
    }
    // The message ends after the data (a line feed on the instrument): read to its end. The
    // data is whole even when that end never comes.
    if (status == VI_SUCCESS_MAX_CNT) {
        int end = rq7310::drainMessage();
        if (end < 0 && end != VI_ERROR_TMO) return fail(end);
    }
    driverStatus = VI_SUCCESS;
    const uint8_t* words = block.data() + data;
    for (int i = 0; i < NB_POINTS; ++i) {
        // 14-bit two's complement; the two top bits (0, or a sign extension) carry nothing, so a
        // word never decodes outside -8192..8191.
        int w = (words[2 * i] | (words[2 * i + 1] << 8)) & 0x3FFF;
        points[i] = w > 8191 ? w - 16384 : w;
    }
    return driverStatus;
}
