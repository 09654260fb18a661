// libFuzzer target: the .npy header (magic, version, dictionary) and the column read it leads to.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Octets o{data, size};
    FormatImport f;
    ErreurImport e;
    if (AnalyseNpy(o, &f, &e) != IMP_OK) {
        if (e.lieu == LIEU_OCTET && (e.position < 0 || size_t(e.position) > size)) std::abort();
        return 0;
    }
    // the data announced lie inside the input
    if (f.debutNpy > int64_t(size) || f.lignes * f.colonnes * f.tailleElement > int64_t(size) - f.debutNpy)
        std::abort();
    const int colonne = data[size - 1] % f.colonnes;
    Valeurs v;
    if (LitColonneNpy(o, f, colonne, &v, &e) != IMP_OK) {
        if (e.code != IMP_ERR_NONFINI || v.v) std::abort();
        return 0;
    }
    if (v.n != f.lignes) std::abort();
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) std::abort();
    return 0;
}
