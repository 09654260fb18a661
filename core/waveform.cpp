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

}   // namespace core
