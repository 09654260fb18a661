// Command set: the driver's free functions over a generator's instrument::Generator, each
// returning the status of its call.
#include "driver/rq7310.h"

#include "instrument/generator.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using instrument::Result;
using instrument::Status;

namespace {

// Turns calls on instrument::Generator into functions with integer statuses and plain output
// pointers. Setters pass their Status through done, which gives VI_SUCCESS or the legacy code of
// the error; most getters pass their Result through got, which also fills the caller's variables.
// The arguments are handed on without range checks here, so a refusal comes from the instrument
// layer. The store names are the one result kept in the Generateur, in NomARB; the rest goes
// straight to the caller.
int done(const Status& s) { return s ? VI_SUCCESS : instrument::legacyStatus(s.error()); }

// A getter's outputs: left as they were when the arguments were refused, the defaults on any
// other failure.
template <class T, class Fill>
int got(const Result<T>& r, Fill fill) {
    if (r) {
        fill(*r);
        return VI_SUCCESS;
    }
    // The same `fill` runs on a default-constructed T, so a failed read sets every output and
    // leaves no stale value on display. After a refused argument, `fill` does not run at all.
    if (r.error().code != instrument::Code::Argument) fill(T{});
    return instrument::legacyStatus(r.error());
}

}   // namespace

// ---------------------------------------------------------------- basic wave

int rq7310_Setup(Generateur& g, int channel, int* waveform, double* frequency, int* frequencyUnit, double* amplitude,
                 double* offset, double* phase, double* symmetry, int* output) {
    // The output pointers are written without a null check, so a caller must supply all of them,
    // even for values it does not need.
    return got(g.instrument().basicWave(channel), [&](const instrument::BasicWave& w) {
        *waveform = w.waveform;
        *frequency = 0.0;
        *frequencyUnit = 3;
        // Scales the frequency to a readable number and its unit, from 1 (µHz) to 5 (MHz), with 3
        // for Hz. 2500 gives 2.5 with unit 4, 0.25 gives 250 with unit 2, and exactly 1000 already
        // gives 1 with unit 4. A frequency that was not read stays 0 with unit 3.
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

// Takes the frequency unscaled and has no unit argument, unlike rq7310_Setup. A pair read there
// must be multiplied out first: 2.5 with unit 4 has to be passed as 2500.
int rq7310_SendSetup(Generateur& g, int channel, int waveform, double frequency, double amplitude, double offset,
                     double phase, double symmetry, int output) {
    instrument::BasicWave w;
    w.waveform = waveform;
    w.frequency = frequency;
    w.amplitude = amplitude;
    w.offset = offset;
    w.phase = phase;
    w.symmetry = symmetry;
    w.output = output;
    return done(g.instrument().setBasicWave(channel, w));
}

int rq7310_ConfigMain(Generateur& g, int channel, int waveform) {
    return done(g.instrument().setWaveform(channel, waveform));
}
int rq7310_MainOut(Generateur& g, int channel, int output) { return done(g.instrument().setOutput(channel, output)); }
int rq7310_MainFreq(Generateur& g, int channel, double frequency) {
    return done(g.instrument().setFrequency(channel, frequency));
}
int rq7310_MainAmplitude(Generateur& g, int channel, int waveform, double value) {
    return done(g.instrument().setAmplitude(channel, waveform, value));
}
int rq7310_MainOffset(Generateur& g, int channel, int waveform, double value) {
    return done(g.instrument().setOffset(channel, waveform, value));
}
int rq7310_MainSym(Generateur& g, int channel, int waveform, double value) {
    return done(g.instrument().setSymmetry(channel, waveform, value));
}
int rq7310_MainPhase(Generateur& g, int channel, double phase) { return done(g.instrument().setPhase(channel, phase)); }
int rq7310_MainDelay(Generateur& g, int channel, double seconds) {
    return done(g.instrument().setDelay(channel, seconds));
}

// ---------------------------------------------------------------- modulation, sweep, burst

int rq7310_getModulation(Generateur& g, int channel, int* type, double* depth, double* frequency, double* deviation,
                         int* shape, int* source) {
    return got(g.instrument().modulation(channel), [&](const instrument::Modulation& m) {
        *type = m.type;
        *depth = m.depth;
        *frequency = m.frequency;
        *deviation = m.deviation;
        *shape = m.shape;
        *source = m.source;
    });
}

int rq7310_setModulation(Generateur& g, int channel, int type, double depth, double frequency, double deviation,
                         int shape, int source) {
    // The fields are filled by position, so this order must follow the struct's declaration.
    // Depth, frequency and deviation are all doubles, and a swap among them would compile
    // unnoticed.
    return done(g.instrument().setModulation(channel,
                                             instrument::Modulation{type, depth, frequency, deviation, shape, source}));
}

int rq7310_getSweep(Generateur& g, int channel, int* state, double* start, double* stop, double* time, int* source,
                    int* triggerMode, int* law, int* direction) {
    return got(g.instrument().sweep(channel), [&](const instrument::Sweep& s) {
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

int rq7310_setSweep(Generateur& g, int channel, double start, double stop, double time, int source, int triggerMode,
                    int law, int direction) {
    // The leading 1 is the state field that rq7310_getSweep reports: setting a sweep asks for it
    // to be on, and rq7310_offSweep is the way to turn it off.
    return done(
        g.instrument().setSweep(channel, instrument::Sweep{1, start, stop, time, source, triggerMode, law, direction}));
}

int rq7310_trigSweep(Generateur& g, int channel) { return done(g.instrument().triggerSweep(channel)); }
int rq7310_offSweep(Generateur& g, int channel) { return done(g.instrument().sweepOff(channel)); }

int rq7310_getBurst(Generateur& g, int channel, int* state, int* mode, double* period, double* startPhase,
                    int* sourceOrPolarity, int* triggerMode, int* cycles) {
    return got(g.instrument().burst(channel), [&](const instrument::Burst& b) {
        *state = b.state;
        *mode = b.mode;
        *period = b.period;
        *startPhase = b.startPhase;
        *sourceOrPolarity = b.sourceOrPolarity;
        *triggerMode = b.triggerMode;
        *cycles = b.cycles;
    });
}

int rq7310_setBurst(Generateur& g, int channel, int mode, double period, double startPhase, int sourceOrPolarity,
                    int triggerMode, int cycles) {
    // As for the sweep, the leading 1 is the state, and rq7310_offBurst is the counterpart.
    // sourceOrPolarity is handed on as it is, in the same field that rq7310_getBurst reads.
    return done(g.instrument().setBurst(
        channel, instrument::Burst{1, mode, period, startPhase, sourceOrPolarity, triggerMode, cycles}));
}

int rq7310_trigBurst(Generateur& g, int channel) { return done(g.instrument().triggerBurst(channel)); }
int rq7310_offBurst(Generateur& g, int channel) { return done(g.instrument().burstOff(channel)); }

// ---------------------------------------------------------------- arbitrary-waveform stores

int rq7310_ArbSelect(Generateur& g, int channel, int index) { return done(g.instrument().selectArb(channel, index)); }

// The index is zeroed before the call, so here even a refused argument yields 0, where the other
// getters built on got leave their outputs alone.
int rq7310_getArb(Generateur& g, int channel, int* index) {
    *index = 0;
    return got(g.instrument().arb(channel), [&](int a) { *index = a; });
}

int rq7310_ArbName(Generateur& g) {
    // Cleared before the request, so after a failure the list is empty and does not show the names
    // of an earlier read.
    g.NomARB.clear();
    Result<std::vector<std::string>> r = g.instrument().storeNames();
    if (!r) return done(r.error());
    g.NomARB = std::move(*r);
    // Keeps the first ten names; a shorter list is not padded, so callers must check its size
    // before indexing.
    if (g.NomARB.size() > 10) g.NomARB.resize(10);
    return VI_SUCCESS;
}

int rq7310_ArbStores(Generateur& g, int store, const char* name, const double* points, double frequency,
                     double amplitude, double offset) {
    // `points` must hold kPoints (16384) values, since the copy does not check. They are copied as
    // they are, with no call to Waveform::limit, so a caller who wants out-of-range values clamped
    // does it beforehand.
    core::Waveform w;
    std::copy(points, points + core::kPoints, w.data());
    // A null name is sent as an empty one, because building a std::string from a null pointer is
    // undefined.
    return done(g.instrument().upload(store, name ? name : "", w, frequency, amplitude, offset));
}

int rq7310_ArbRead(Generateur& g, int store, double* points) {
    Result<core::Waveform> r = g.instrument().download(store);
    // Returns before the copy, so a failed read leaves `points` untouched; got would have written
    // defaults for most errors. On success the caller's array needs room for kPoints values.
    if (!r) return done(r.error());
    std::copy(r->data(), r->data() + core::kPoints, points);
    return VI_SUCCESS;
}
