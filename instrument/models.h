// The generator models: one list, the only place their figures are written.
#pragma once

#include <cstddef>
#include <string_view>

namespace instrument {

// What one output channel accepts, in volts.
struct ChannelLimits {
    double maxAmplitude;   // peak to peak: SINE, SQUARE, RAMP, PULSE, ARB
    double minAmplitude;   // peak to peak, every channel alike
    double minDeviation;   // NOISE standard deviation floor, every channel alike
    double maxDeviation;   // NOISE standard deviation ceiling; bound of its coupling with the mean
    double peak;           // ± : DC offset; both peaks of a signal (offset ± amplitude/2)
    double noiseMean;      // ± : NOISE mean
    double offset;         // ± : SINE, SQUARE, RAMP, PULSE, ARB offset
    bool operator==(const ChannelLimits&) const = default;
};

inline constexpr int kMaxChannels = 2;

struct Model {
    const char* name;      // as the identification reply spells it
    double maxFrequency;   // Hz
    int channels;
    ChannelLimits limits[kMaxChannels];   // CH1, CH2
};

inline constexpr ChannelLimits kLimitsCh1 = {20.0, 0.004, 0.0005, 1.625, 10.0, 9.996, 9.998};
inline constexpr ChannelLimits kLimitsCh2 = {6.0, 0.004, 0.0005, 0.4875, 3.0, 2.996, 2.998};

inline constexpr Model kModels[] = {
    {"RQ7310", 25000000.0, 2, {kLimitsCh1, kLimitsCh2}},
    {"RQ7320", 50000000.0, 2, {kLimitsCh1, kLimitsCh2}},
};

// Whether every model gives channel `channel` the same limits (the settings panels, which do not
// depend on the model, hold on it).
constexpr bool sameLimitsOnEveryModel(int channel) {
    for (const Model& m : kModels)
        if (!(m.limits[channel] == kModels[0].limits[channel])) return false;
    return true;
}

// The model an identification reply names (without regard to case), nullptr for none. A reply that
// names several is taken for the last of the list.
const Model* modelNamedIn(std::string_view identification);
// The model whose ceiling is `maxFrequency`; the first of the list when none has it.
const Model& modelWithCeiling(double maxFrequency);

}   // namespace instrument
