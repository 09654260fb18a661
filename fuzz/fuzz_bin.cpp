// libFuzzer target: the Keysight/Agilent .bin file, waveform and buffer headers, and the samples
// of one buffer.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Octets o{data, size};
    FormatImport f;
    ErreurImport e;
    if (AnalyseBin(o, &f, &e) != IMP_OK) {
        if (e.lieu == LIEU_OCTET && (e.position < 0 || size_t(e.position) > size)) std::abort();
        return 0;
    }
    // every buffer lies inside the input
    if (f.colonnes < 1 || size_t(f.colonnes) != f.blocs.size()) std::abort();
    for (const FormatImport::Bloc& b : f.blocs)
        if (b.debut < 0 || b.n < 2 || b.debut + b.n * b.taille > int64_t(size)) std::abort();
    const int colonne = data[size - 1] % f.colonnes;
    Valeurs v;
    if (LitBloc(o, f, colonne, &v, &e) != IMP_OK) {
        if (e.code != IMP_ERR_NONFINI || v.v) std::abort();
        return 0;
    }
    if (v.n != f.blocs[size_t(colonne)].n) std::abort();
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) std::abort();
    return 0;
}
