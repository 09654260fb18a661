#include "core/waveform.h"

#include <cmath>

namespace core {

double Waveform::limit(double value) {
    if (std::isnan(value)) return 0.0;
    return value > kCodeMax ? kCodeMax : value < kCodeMin ? kCodeMin : value;
}

uint16_t Waveform::wireWord(double value) {
    const double t = std::trunc(value);
    const long long code = std::fabs(t) < 1e18 ? static_cast<long long>(t) : 0;
    return static_cast<uint16_t>(code & 0x3FFF);
}

int Waveform::storedCode(double value) {
    const int word = wireWord(value);
    return word > 8191 ? word - 16384 : word;
}

double Waveform::volts(double value, double amplitude, double offset) {
    return offset + amplitude / 2.0 * double(storedCode(value)) / kCodeMax;
}

double Waveform::fromVolts(double volts, double amplitude, double offset) {
    return amplitude == 0.0 ? 0.0 : (volts - offset) * 2.0 * kCodeMax / amplitude;
}

double Waveform::pointDuration(double frequency) {
    return frequency > 0.0 && std::isfinite(frequency) ? 1.0 / (double(kPoints) * frequency) : 0.0;
}

double Waveform::seconds(double point, double frequency) { return point * pointDuration(frequency); }

double Waveform::points(double seconds, double frequency) {
    return frequency > 0.0 && std::isfinite(frequency) ? seconds * double(kPoints) * frequency : 0.0;
}

double Waveform::frequencyFor(double width, double interval) {
    const double f = 1.0 / (width * interval);
    return f > 0.0 && std::isfinite(f) ? f : 0.0;
}

Waveform::Clipping Waveform::clipping(const double* values, int n, double amplitude, double offset, double peak) {
    Clipping c;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        c.aboveCodes += v > kCodeMax;
        c.belowCodes += v < kCodeMin;
        const double u = volts(limit(v), amplitude, offset);   // as the generator plays it
        c.aboveVolts += u > peak;
        c.belowVolts += u < -peak;
    }
    return c;
}

}   // namespace core
