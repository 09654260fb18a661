// libFuzzer target: a .mat file through libmatio (held in a memory file, read by its path): the
// variable list, then one column of the variable chosen.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

#include "memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile fichier;
    const Octets o{data, size, fichier.hold(data, size).c_str()};
    FormatImport f;
    ErreurImport e;
    if (AnalyseMat(o, "", &f, &e) != IMP_OK) {
        if (e.lieu == LIEU_OCTET && (e.position < 0 || size_t(e.position) > size)) std::abort();
        return 0;
    }
    if (f.variable < 0 || size_t(f.variable) >= f.variables.size() || !f.variables[size_t(f.variable)].numerique ||
        f.colonnes < 1 || f.lignes < 1)
        std::abort();
    // values beyond what the input could hold are not read (a tiny file may announce a huge matrix)
    if (f.lignes > 1 << 20) return 0;
    const int colonne = size ? data[size - 1] % f.colonnes : 0;
    Valeurs v;
    if (LitColonneMat(o, f, colonne, &v, &e) != IMP_OK) {
        if (v.v) std::abort();
        return 0;
    }
    if (v.n != f.lignes) std::abort();
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) std::abort();
    return 0;
}
