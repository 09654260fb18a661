// libFuzzer target: the text reader, from the first look at the file to one column read whole and
// scaled, the column and the reading choices (separator, decimal mark, step) taken from the input's
// first byte.
#include "core/import_codec.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Octets o{data, size};
    const unsigned b = size ? data[0] : 0;
    ChoixTexte choix;
    static const char seps[] = {0, ',', ';', '\t', ' '};
    static const char decs[] = {0, '.', ','};
    if (b & 0x80) {
        choix.separateur = seps[(b >> 2) % 5];
        choix.decimale = decs[(b >> 4) % 3];
        choix.pas = 1 + int(b & 1);
    }
    FormatImport f;
    ErreurImport e;
    if (AnalyseCsv(o, &f, &e, choix) != IMP_OK) {
        if (e.code != IMP_ERR_VIDE || (e.lieu != LIEU_LIGNES && e.lieu != LIEU_FENETRE) || e.position < 1) std::abort();
        return 0;
    }
    if (f.colonnes < 1 || f.debutDonnees < 0 || f.colonneDefaut < 0 || f.colonneDefaut >= f.colonnes) std::abort();
    if (!f.utf16 && size_t(f.debutDonnees) >= size) std::abort();
    Valeurs v;
    const int colonne = b % 2 ? f.colonneDefaut : int(b % unsigned(f.colonnes + 1));   // one past the last is refused
    if (LitColonneCsv(o, f, colonne, &v, &e) != IMP_OK) {
        if (e.lieu == LIEU_LIGNE && e.position < f.ligneDonnees) std::abort();
        if (v.v) std::abort();   // nothing half read
        return 0;
    }
    if (colonne >= f.colonnes || v.n < 2 || v.n > f.lignes) std::abort();
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) std::abort();
    for (int echelle : {ECHELLE_CODES, ECHELLE_AJUSTE, ECHELLE_VOLTS}) {
        Echantillons codes;
        if (CodesImport(v, echelle, 2.0, 0.1, &codes, &e) != IMP_OK) std::abort();
        for (int64_t i = 0; i < v.n; ++i)
            if (codes[i] < -8192 || codes[i] > 8191) std::abort();
    }
    return 0;
}
