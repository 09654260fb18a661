// libFuzzer target: a .mat file through libmatio (held in a memory file, read by its path): the
// variable list, then one column of the variable chosen.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

#include "memfile.h"

// libmatio 1.5.23 leaks its inflate state (inflateCopy without inflateEnd) when a compressed
// variable is malformed: a fault of the library, not of this code.
extern "C" const char* __lsan_default_suppressions() { return "leak:inflateCopy\n"; }
// It also takes a tag's length as it stands (a 218-byte file asks calloc for 1.8 GB, untouched and
// so cheap outside the sanitizer): such requests fail here, as they may anywhere, and must be survived.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=256"; }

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
