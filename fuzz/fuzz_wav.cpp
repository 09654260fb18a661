// libFuzzer target: sound files through libsndfile's virtual I/O on the input bytes, every
// channel read.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Octets o{data, size};
    FormatImport f;
    ErreurImport e;
    if (AnalyseSon(o, &f, &e) != IMP_OK) {
        // A position equal to size is accepted, as an error may lie at the very end of the input.
        if (e.lieu == LIEU_OCTET && (e.position < 0 || size_t(e.position) > size)) std::abort();
        return 0;
    }
    if (f.colonnes < 1 || f.lignes < 2) std::abort();
    // Stops after four channels, which bounds the work when a header announces many.
    for (int c = 0; c < f.colonnes && c < 4; ++c) {
        Valeurs v;
        if (LitCanalSon(o, c, &v, &e) != IMP_OK) {
            // A failed read must hand back no samples; the other channels are still tried.
            if (v.v) std::abort();
            continue;
        }
        if (v.n != f.lignes) std::abort();
        for (int64_t i = 0; i < v.n; ++i)
            if (!std::isfinite(v.v[i])) std::abort();
    }
    Valeurs v;
    // Channels count from 0, so this index is one past the last.
    if (LitCanalSon(o, f.colonnes, &v, &e) != IMP_ERR_COLONNE) std::abort();
    return 0;
}
