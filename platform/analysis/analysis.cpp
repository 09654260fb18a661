// Array-analysis functions over double arrays.
#include "platform/analysis/analysis.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace {

bool Bad(const void* p, int n) { return n < 0 || (n > 0 && p == nullptr); }

std::mt19937_64& Generateur() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

}   // namespace

int Clear1D(double* x, int n) { return Set1D(x, n, 0.0); }

int Copy1D(const double* in, int n, double* out) {
    if (Bad(in, n) || Bad(out, n)) return -1;
    if (n > 0) std::memmove(out, in, sizeof(double) * static_cast<size_t>(n));
    return 0;
}

int Set1D(double* x, int n, double value) {
    if (Bad(x, n)) return -1;
    for (int i = 0; i < n; ++i) x[i] = value;
    return 0;
}

template <class Op>
static int Binaire(const double* x, const double* y, int n, double* z, Op op) {
    if (Bad(x, n) || Bad(y, n) || Bad(z, n)) return -1;
    for (int i = 0; i < n; ++i) z[i] = op(x[i], y[i]);
    return 0;
}

int Add1D(const double* x, const double* y, int n, double* z) {
    return Binaire(x, y, n, z, [](double a, double b) { return a + b; });
}

int Sub1D(const double* x, const double* y, int n, double* z) {
    return Binaire(x, y, n, z, [](double a, double b) { return a - b; });
}

int Mul1D(const double* x, const double* y, int n, double* z) {
    return Binaire(x, y, n, z, [](double a, double b) { return a * b; });
}

int Neg1D(const double* x, int n, double* y) {
    if (Bad(x, n) || Bad(y, n)) return -1;
    for (int i = 0; i < n; ++i) y[i] = -x[i];
    return 0;
}

int Abs1D(const double* x, int n, double* y) {
    if (Bad(x, n) || Bad(y, n)) return -1;
    for (int i = 0; i < n; ++i) y[i] = std::fabs(x[i]);
    return 0;
}

int Shift(const double* x, int n, int shifts, double* y) {
    if (Bad(x, n) || Bad(y, n)) return -1;
    if (shifts >= n || -shifts >= n) return Clear1D(y, n);
    // memmove keeps in-place shifts (x == y) correct.
    if (shifts >= 0) {
        std::memmove(y + shifts, x, sizeof(double) * static_cast<size_t>(n - shifts));
        for (int i = 0; i < shifts; ++i) y[i] = 0.0;
    } else {
        const int s = -shifts;
        std::memmove(y, x + s, sizeof(double) * static_cast<size_t>(n - s));
        for (int i = n - s; i < n; ++i) y[i] = 0.0;
    }
    return 0;
}

int MaxMin1D(const double* x, int n, double* max, int* imax, double* min, int* imin) {
    if (n <= 0 || x == nullptr) return -1;
    double hi = x[0], lo = x[0];
    int ihi = 0, ilo = 0;
    for (int i = 1; i < n; ++i) {
        if (x[i] > hi) {
            hi = x[i];
            ihi = i;
        }
        if (x[i] < lo) {
            lo = x[i];
            ilo = i;
        }
    }
    if (max) *max = hi;
    if (imax) *imax = ihi;
    if (min) *min = lo;
    if (imin) *imin = ilo;
    return 0;
}

int SinePattern(int n, double amplitude, double phaseDeg, double cycles, double* out) {
    if (Bad(out, n)) return -1;
    const double deuxPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i) out[i] = amplitude * std::sin(deuxPi * (cycles * i / n + phaseDeg / 360.0));
    return 0;
}

int Ramp(int n, double first, double last, double* out) {
    if (Bad(out, n)) return -1;
    if (n == 1) {
        out[0] = first;
        return 0;
    }
    for (int k = 0; k < n; ++k) out[k] = first + k * (last - first) / (n - 1);
    return 0;
}

int Pulse(int n, double amplitude, int delay, int width, double* out) {
    if (Bad(out, n)) return -1;
    for (int i = 0; i < n; ++i)
        out[i] = (i >= delay && static_cast<long long>(i) < static_cast<long long>(delay) + width) ? amplitude : 0.0;
    return 0;
}

int Sinc(int n, double amplitude, double delay, double dt, double* out) {
    if (Bad(out, n)) return -1;
    for (int i = 0; i < n; ++i) {
        const double x = i * dt - delay;
        out[i] = x == 0.0 ? amplitude : amplitude * std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    }
    return 0;
}

int WhiteNoise(int n, double amplitude, int seed, double* out) {
    if (Bad(out, n)) return -1;
    auto& gen = Generateur();
    if (seed >= 0) gen.seed(static_cast<unsigned long long>(seed));
    const double a = std::fabs(amplitude);
    std::uniform_real_distribution<double> loi(-a, std::nextafter(a, HUGE_VAL));
    for (int i = 0; i < n; ++i) out[i] = loi(gen);
    return 0;
}
