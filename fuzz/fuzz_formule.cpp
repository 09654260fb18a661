// libFuzzer target: the formula parser and evaluator, with the error texts of every language.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/formule.h"
#include "core/waveform.h"
#include "langue/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // First byte: the span's length; the rest: the expression.
    if (size < 1) return 0;
    const int first = 1000, last = first + data[0];
    const std::string expr(reinterpret_cast<const char*>(data + 1), size - 1);
    static double out[core::kPoints];
    const ResultatFormule r = EvalueFormule(expr, first, last, out);
    if (r.Ok()) {
        for (int i = 0; i <= last - first; ++i)
            if (!std::isfinite(out[i])) std::abort();
    } else if (r.erreur == ErreurFormule::NonFini) {
        if (r.point < first || r.point > last || std::isfinite(out[r.point - first])) std::abort();
    } else if (r.position < 0 || r.position > int(expr.size())) {
        std::abort();
    }
    for (int l = 0; l < 5; ++l) (void)TexteErreurFormule(r, l);
    return 0;
}
