// libFuzzer target: the text reader, from the first look at the file to one column read whole,
// the column taken from the input's first byte.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Octets o{data, size};
    FormatImport f;
    ErreurImport e;
    if (AnalyseCsv(o, &f, &e) != IMP_OK) {
        if (e.lieu != LIEU_LIGNE || e.position < 1) std::abort();
        return 0;
    }
    if (f.colonnes < 1 || f.debutDonnees < 0 || size_t(f.debutDonnees) >= size) std::abort();
    Valeurs v;
    const int colonne = size ? data[0] % (f.colonnes + 1) : 0;   // one past the last is refused
    if (LitColonneCsv(o, f, colonne, &v, &e) != IMP_OK) {
        if (e.lieu == LIEU_LIGNE && e.position < f.ligneDonnees) std::abort();
        if (v.v) std::abort();   // nothing half read
        return 0;
    }
    if (colonne >= f.colonnes || v.n < 2 || v.n > f.lignes) std::abort();
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) std::abort();
    Echantillons codes;
    if (CodesImport(v, data[0] % 3, 2.0, 0.1, &codes, &e) == IMP_OK)
        for (int64_t i = 0; i < v.n; ++i)
            if (codes[i] < -8192 || codes[i] > 8191) std::abort();
    return 0;
}
