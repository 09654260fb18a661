// One arbitrary waveform: 16384 points, each a 14-bit generator code (-8192..8191) as a double,
// with the rules for limiting values, for the word sent on the wire, for volts and for seconds.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace core {

constexpr int kPoints = 16384;
constexpr double kCodeMax = 8191.0;
constexpr double kCodeMin = -8192.0;

class Waveform {
public:
    Waveform() : values_(kPoints, 0.0) {}

    static constexpr int size() { return kPoints; }
    double* data() { return values_.data(); }
    const double* data() const { return values_.data(); }
    double& operator[](int i) { return values_[i]; }
    double operator[](int i) const { return values_[i]; }
    bool operator==(const Waveform& other) const = default;

    // Within kCodeMin..kCodeMax; NaN becomes 0.
    static double limit(double value);
    // The 14-bit word a store transfer sends for a value: truncated toward zero, low 14 bits;
    // NaN and values beyond any code send 0.
    static uint16_t wireWord(double value);
    // The code the generator holds for that word (two's complement, -8192..8191).
    static int storedCode(double value);
    // Volts at the output for a value, played with `amplitude` (peak to peak) and `offset`: full
    // scale 8191 is +amplitude/2; the value as the generator stores it.
    static double volts(double value, double amplitude, double offset);
    // The value (not limited) whose output is `volts`.
    static double fromVolts(double volts, double amplitude, double offset);

    // Time, played at `frequency` Hz (one period is the kPoints points): a point lasts
    // 1 / (kPoints * frequency) seconds. A frequency not above 0 (or not finite) gives 0.
    static double pointDuration(double frequency);
    // Seconds from point 0 to `point` (fractional points allowed), and back (not rounded).
    static double seconds(double point, double frequency);
    static double points(double seconds, double frequency);
    // The frequency that plays `width` samples taken `interval` seconds apart as one period, at
    // their own speed: 1 / (width * interval); 0 when the product is not above 0 or not finite.
    static double frequencyFor(double width, double interval);

    // What would not play as drawn: values outside the codes before they are limited, and values
    // whose output at `amplitude` and `offset` (the value limited first) lies beyond ±`peak` volts.
    struct Clipping {
        int aboveCodes = 0, belowCodes = 0;   // > 8191, < -8192 (NaN counts as neither)
        int aboveVolts = 0, belowVolts = 0;   // > +peak, < -peak
        bool operator==(const Clipping&) const = default;
    };
    // `runs`, when given, receives the points counted, as runs of neighbours {first, last}.
    using Runs = std::vector<std::pair<int, int>>;
    static Clipping clipping(const double* values, int n, double amplitude, double offset, double peak,
                             Runs* runs = nullptr);
    // The codes lo..hi that play within ±`peak` volts at `amplitude` and `offset` (within the codes
    // too); false when there is none.
    static bool playableCodes(double amplitude, double offset, double peak, int* lo, int* hi);

private:
    std::vector<double> values_;
};

}   // namespace core
