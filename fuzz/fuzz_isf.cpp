// libFuzzer target: the .isf preamble and curve block, and the samples they lead to.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Octets o{data, size};
    FormatImport f;
    ErreurImport e;
    if (AnalyseIsf(o, &f, &e) != IMP_OK) {
        if (e.lieu == LIEU_OCTET && (e.position < 0 || size_t(e.position) > size)) std::abort();
        return 0;
    }
    // the samples announced lie inside the input
    if (f.blocs.size() != 1 || f.colonnes != 1) std::abort();
    const FormatImport::Bloc& b = f.blocs[0];
    if (b.debut < 0 || b.n < 2 || b.debut + b.n * b.taille > int64_t(size)) std::abort();
    Valeurs v;
    if (LitBloc(o, f, 0, &v, &e) != IMP_OK) {
        if (e.code != IMP_ERR_NONFINI || v.v) std::abort();
        return 0;
    }
    if (v.n != b.n) std::abort();
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) std::abort();
    return 0;
}
