// Command set: the driver's free functions over the current generator (instrument::Generator),
// with the status of each call kept in driverStatus for the window layer.
#include "driver/rq7310.h"
#include "driver/rq7310_session.h"

#include "editor/edition.h"
#include "instrument/generator.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using instrument::Result;
using instrument::Status;

namespace {

// The status of a call, kept in driverStatus.
int done(const Status& s) { return driverStatus = s ? VI_SUCCESS : instrument::legacyStatus(s.error()); }

// A getter's outputs: left as they were when the arguments were refused, the defaults on any
// other failure.
template <class T, class Fill>
int got(const Result<T>& r, Fill fill) {
    if (r) {
        fill(*r);
        driverStatus = VI_SUCCESS;
    } else {
        driverStatus = instrument::legacyStatus(r.error());
        if (r.error().code != instrument::Code::Argument) fill(T{});
    }
    return driverStatus;
}

instrument::Generator& gen() { return GenerateurSynchronise(); }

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
    return got(gen().basicWave(channel), [&](const instrument::BasicWave& w) {
        *waveform = w.waveform;
        *frequency = 0.0;
        *frequencyUnit = 3;
        if (w.frequencyRead) {
            const double f = w.frequency;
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
        *amplitude = w.amplitude;
        *offset = w.offset;
        *phase = w.phase;
        *symmetry = w.symmetry;
        *output = w.output;
    });
}

int rq7310_SendSetup(int channel, int waveform, double frequency, double amplitude, double offset, double phase,
                     double symmetry, int output) {
    instrument::BasicWave w;
    w.waveform = waveform;
    w.frequency = frequency;
    w.amplitude = amplitude;
    w.offset = offset;
    w.phase = phase;
    w.symmetry = symmetry;
    w.output = output;
    return done(gen().setBasicWave(channel, w));
}

int rq7310_ConfigMain(int channel, int waveform) { return done(gen().setWaveform(channel, waveform)); }
int rq7310_MainOut(int channel, int output) { return done(gen().setOutput(channel, output)); }
int rq7310_MainFreq(int channel, double frequency) { return done(gen().setFrequency(channel, frequency)); }
int rq7310_MainAmplitude(int channel, int waveform, double value) {
    return done(gen().setAmplitude(channel, waveform, value));
}
int rq7310_MainOffset(int channel, int waveform, double value) {
    return done(gen().setOffset(channel, waveform, value));
}
int rq7310_MainSym(int channel, int waveform, double value) {
    return done(gen().setSymmetry(channel, waveform, value));
}
int rq7310_MainPhase(int channel, double phase) { return done(gen().setPhase(channel, phase)); }
int rq7310_MainDelay(int channel, double seconds) { return done(gen().setDelay(channel, seconds)); }

// ---------------------------------------------------------------- modulation, sweep, burst

int rq7310_getModulation(int channel, int* type, double* depth, double* frequency, double* deviation, int* shape,
                         int* source) {
    return got(gen().modulation(channel), [&](const instrument::Modulation& m) {
        *type = m.type;
        *depth = m.depth;
        *frequency = m.frequency;
        *deviation = m.deviation;
        *shape = m.shape;
        *source = m.source;
    });
}

int rq7310_setModulation(int channel, int type, double depth, double frequency, double deviation, int shape,
                         int source) {
    return done(gen().setModulation(channel, instrument::Modulation{type, depth, frequency, deviation, shape, source}));
}

int rq7310_getSweep(int channel, int* state, double* start, double* stop, double* time, int* source, int* triggerMode,
                    int* law, int* direction) {
    return got(gen().sweep(channel), [&](const instrument::Sweep& s) {
        *state = s.state;
        *start = s.start;
        *stop = s.stop;
        *time = s.time;
        *source = s.source;
        *triggerMode = s.triggerMode;
        *law = s.law;
        *direction = s.direction;
    });
}

int rq7310_setSweep(int channel, double start, double stop, double time, int source, int triggerMode, int law,
                    int direction) {
    return done(gen().setSweep(channel, instrument::Sweep{1, start, stop, time, source, triggerMode, law, direction}));
}

int rq7310_trigSweep(int channel) { return done(gen().triggerSweep(channel)); }
int rq7310_offSweep(int channel) { return done(gen().sweepOff(channel)); }

int rq7310_getBurst(int channel, int* state, int* mode, double* period, double* startPhase, int* sourceOrPolarity,
                    int* triggerMode, int* cycles) {
    return got(gen().burst(channel), [&](const instrument::Burst& b) {
        *state = b.state;
        *mode = b.mode;
        *period = b.period;
        *startPhase = b.startPhase;
        *sourceOrPolarity = b.sourceOrPolarity;
        *triggerMode = b.triggerMode;
        *cycles = b.cycles;
    });
}

int rq7310_setBurst(int channel, int mode, double period, double startPhase, int sourceOrPolarity, int triggerMode,
                    int cycles) {
    return done(
        gen().setBurst(channel, instrument::Burst{1, mode, period, startPhase, sourceOrPolarity, triggerMode, cycles}));
}

int rq7310_trigBurst(int channel) { return done(gen().triggerBurst(channel)); }
int rq7310_offBurst(int channel) { return done(gen().burstOff(channel)); }

// ---------------------------------------------------------------- arbitrary-waveform stores

int rq7310_ArbSelect(int channel, int index) { return done(gen().selectArb(channel, index)); }

int rq7310_getArb(int channel, int* index) {
    *index = 0;
    return got(gen().arb(channel), [&](int a) { *index = a; });
}

int rq7310_ArbName(char* names[10]) {
    // Each name lives in its own zero-filled 30-byte text owned by the driver, rewritten by
    // the next call; callers never free them.
    static char texts[10][30];
    Result<std::vector<std::string>> r = gen().storeNames();
    if (!r) return done(r.error());
    for (size_t k = 0; k < r->size() && k < 10; ++k) {
        std::memset(texts[k], 0, sizeof texts[k]);
        std::memcpy(texts[k], (*r)[k].data(), std::min<size_t>((*r)[k].size(), 29));
        names[k] = texts[k];
    }
    return driverStatus = VI_SUCCESS;
}

int rq7310_ArbStores(int store, const char* name, double frequency, double amplitude, double offset) {
    core::Waveform w;
    std::copy(tabTrace, tabTrace + NB_POINTS, w.data());
    return done(gen().upload(store, name ? name : "", w, frequency, amplitude, offset));
}

int rq7310_ArbRecall(int store) { return rq7310_ArbRead(store, tabTrace); }

int rq7310_ArbRead(int store, double* points) {
    Result<core::Waveform> r = gen().download(store);
    if (!r) return done(r.error());
    std::copy(r->data(), r->data() + core::kPoints, points);
    return driverStatus = VI_SUCCESS;
}
