#include "core/waveform.h"

#include <algorithm>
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

namespace {

// The first code of kCodeMin..kCodeMax at which `holds`, false then true along the codes, holds;
// kCodeMax + 1 when it never does.
template <class F>
int firstCode(F holds) {
    int lo = int(kCodeMin), hi = int(kCodeMax) + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}   // namespace

Waveform::Clipping Waveform::clipping(const double* values, int n, double amplitude, double offset, double peak,
                                      Runs* runs) {
    // The output is monotonic in the code: the codes past +peak, and those past -peak, are each one
    // range of codes, found once; then each value is placed by its code.
    const auto high = [&](int code) { return volts(code, amplitude, offset) > peak; };
    const auto low = [&](int code) { return volts(code, amplitude, offset) < -peak; };
    const int first = int(kCodeMin), last = int(kCodeMax);
    int highFrom, highTo, lowFrom, lowTo;
    if (amplitude >= 0) {
        highFrom = firstCode(high), highTo = last;
        lowFrom = first, lowTo = firstCode([&](int c) { return !low(c); }) - 1;
    } else {
        highFrom = first, highTo = firstCode([&](int c) { return !high(c); }) - 1;
        lowFrom = firstCode(low), lowTo = last;
    }
    Clipping c;
    if (runs) runs->clear();
    const auto code = [](double v) {   // as the generator keeps it: limited, truncated toward zero
        return v != v ? 0 : v > kCodeMax ? int(kCodeMax) : v < kCodeMin ? int(kCodeMin) : int(v);
    };
    const auto plays = [&](int k) { return !(k >= highFrom && k <= highTo) && !(k >= lowFrom && k <= lowTo); };
    // Mostly nothing clips: the codes that play are one range, so the lowest and the highest value
    // tell (0 among them: NaN keeps code 0).
    double min = 0.0, max = 0.0;
    for (int i = 0; i < n; ++i) {
        min = values[i] < min ? values[i] : min;
        max = values[i] > max ? values[i] : max;
    }
    if (min >= kCodeMin && max <= kCodeMax && plays(code(min)) && plays(code(max))) return c;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        const bool above = v > kCodeMax, below = v < kCodeMin;
        const int k = code(v);
        const bool up = k >= highFrom && k <= highTo, down = k >= lowFrom && k <= lowTo;
        c.aboveCodes += above;
        c.belowCodes += below;
        c.aboveVolts += up;
        c.belowVolts += down;
        if (runs && (above || below || up || down)) {
            if (!runs->empty() && runs->back().second == i - 1)
                runs->back().second = i;
            else
                runs->emplace_back(i, i);
        }
    }
    return c;
}

bool Waveform::playableCodes(double amplitude, double offset, double peak, int* lo, int* hi) {
    const auto plays = [&](int code) { return std::abs(volts(code, amplitude, offset)) <= peak; };
    double a = kCodeMin, b = kCodeMax;
    if (amplitude != 0.0) {
        const double u = fromVolts(-peak, amplitude, offset), w = fromVolts(peak, amplitude, offset);
        a = std::max(a, std::ceil(std::min(u, w)));
        b = std::min(b, std::floor(std::max(u, w)));
    }
    if (!(a <= b)) return false;   // NaN too
    int l = int(a), h = int(b);
    // The bounds computed may be a rounding off the codes that play.
    while (l <= h && !plays(l)) ++l;
    while (h >= l && !plays(h)) --h;
    if (l > h) return false;
    *lo = l;
    *hi = h;
    return true;
}

}   // namespace core
