// libFuzzer target: the .trc reader, then what the selection panel does with a trace: the
// start/width rule, resampling into the editor and the min/max view, at places taken from the input.
#include "core/trc_codec.h"
#include "memfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int64_t Take(const uint8_t* data, size_t size, size_t at) {
    uint32_t v = 0;
    if (size >= at + 4) std::memcpy(&v, data + at, 4);
    return v;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile file;
    static double out[POINTS_ARB];
    Echantillons a;
    int64_t n = 0;
    if (LitTrc(file.hold(data, size), &a, &n) != TRC_OK) return 0;
    if (n < 2) std::abort();
    for (int64_t i = 0; i < n; ++i)   // repaired samples stay in the 16-bit range
        if (a[i] < -32768 || a[i] > 32767) std::abort();
    // the header bytes choose the interval, as the start and width fields would
    int64_t s = Take(data, size, 0) % (n - 1), w = 2 + Take(data, size, 4) % (n - 1);
    const bool startChanged = data[8] & 1;
    RegleDebutLargeur(n, &s, &w, startChanged);
    s = std::clamp<int64_t>(s, 0, n - 2);
    w = std::clamp<int64_t>(w, 2, n - s);
    ReechantillonneTrc(a.get(), s, w, out);
    std::vector<double> x, y;
    VueDecimee(a.get(), s, s + w - 1, 1 + int(Take(data, size, 12) % 2000), &x, &y);
    for (double v : x)
        if (v < double(s) || v > double(s + w - 1)) std::abort();
    return 0;
}
