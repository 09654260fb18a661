// NumPy .npy arrays: the magic, the version, the header dictionary ('descr', 'fortran_order',
// 'shape'), then the elements.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/import_codec.h"
#include "core/octets.h"

namespace {

// A reader of the header's Python literal; every fault names the byte where it is.
class Entete {
public:
    // Offsets count from the start of the file, not of the header, so pos() can go straight into
    // an error. `fin` is exclusive, and reads are checked against it, so a broken literal cannot
    // run on into the elements.
    Entete(const unsigned char* base, int64_t debut, int64_t fin) : b_(base), p_(debut), fin_(fin) {}
    int64_t pos() const { return p_; }
    void blancs() {
        while (p_ < fin_ && (b_[p_] == ' ' || b_[p_] == '\t' || b_[p_] == '\n' || b_[p_] == '\r')) ++p_;
    }
    // Consumes c only when it matches. Blanks are skipped either way, so after a failure pos() is
    // at the unexpected byte and the caller can try another token there.
    bool car(char c) {
        blancs();
        if (p_ < fin_ && b_[p_] == static_cast<unsigned char>(c)) {
            ++p_;
            return true;
        }
        return false;
    }
    // Takes a string in either quote, up to the next quote of the same kind; backslashes have no
    // special meaning. At most 63 characters are accepted. On failure *s is untouched and the
    // position stays on the first non-blank byte.
    bool chaine(std::string* s) {
        blancs();
        if (p_ >= fin_ || (b_[p_] != '\'' && b_[p_] != '"')) return false;
        const unsigned char q = b_[p_];
        int64_t k = p_ + 1;
        while (k < fin_ && b_[k] != q) ++k;
        if (k >= fin_ || k - p_ > 64) return false;
        s->assign(reinterpret_cast<const char*>(b_ + p_ + 1), size_t(k - p_ - 1));
        p_ = k + 1;
        return true;
    }
    bool mot(const char* m) {
        blancs();
        const int64_t l = int64_t(std::strlen(m));
        if (fin_ - p_ < l || std::memcmp(b_ + p_, m, size_t(l)) != 0) return false;
        p_ += l;
        return true;
    }
    bool entier(int64_t* v) {
        blancs();
        int64_t k = p_, x = 0;
        while (k < fin_ && b_[k] >= '0' && b_[k] <= '9') {
            // Tested before multiplying, so x * 10 + 9 still fits in an int64_t. On this failure
            // the position stays at the first digit, not in the middle of the number.
            if (x > (INT64_MAX - 9) / 10) return false;
            x = x * 10 + (b_[k] - '0');
            ++k;
        }
        if (k == p_) return false;
        while (k < fin_ && (b_[k] == 'L')) ++k;   // written by old Python 2 versions
        p_ = k;
        *v = x;
        return true;
    }

private:
    const unsigned char* b_;
    int64_t p_, fin_;
};

// Fills the error and hands the code back, so a caller can report and return in one statement.
int Faute(ErreurImport* e, int code, int64_t octet, const char* detail) {
    *e = {code, LIEU_OCTET, octet, detail};
    return code;
}

using octets::Charge;

// Elements i*pas of the array at `p`, n of them, into dst.
template <typename T>
void Copie(const unsigned char* p, int64_t n, int64_t pas, bool inverse, double* dst) {
    const int64_t o = int64_t(sizeof(T)) * pas;
    // Contiguous doubles in the machine's own order need no conversion, so they are copied as one
    // block. Everything else goes element by element through Charge, which also copes with
    // unaligned addresses. 64-bit integers beyond 2^53 may be rounded on becoming double.
    if (!inverse && pas == 1 && std::is_same_v<T, double>) {
        std::memcpy(dst, p, size_t(n) * sizeof(double));
        return;
    }
    for (int64_t i = 0; i < n; ++i) dst[i] = double(Charge<T>(p + i * o, inverse));
}

}   // namespace

int AnalyseNpy(Octets data, FormatImport* f, ErreurImport* e) {
    static const unsigned char MAGIE[6] = {0x93, 'N', 'U', 'M', 'P', 'Y'};
    const int64_t taille = int64_t(data.n);
    for (int64_t k = 0; k < 6; ++k) {
        // The length is tested byte by byte, so a short file with a wrong byte is reported as not
        // being an array, and only one that matches as far as it goes is called truncated.
        if (k >= taille) return Faute(e, IMP_ERR_TRONQUE, taille, "magic");
        if (data.p[k] != MAGIE[k]) return Faute(e, IMP_ERR_ENTETE, k, "magic");
    }
    if (taille < 8) return Faute(e, IMP_ERR_TRONQUE, taille, "version");
    const int version = data.p[6];
    if (version < 1 || version > 3) return Faute(e, IMP_ERR_ENTETE, 6, "version");
    // The length field takes 2 bytes in version 1 and 4 in versions 2 and 3, low byte first, hence
    // the loop down from the last byte. In version 1, bytes 0x76 0x00 give 118, so the header runs
    // from 10 to 128 and the elements start at 128.
    const int64_t lg = version == 1 ? 2 : 4;
    if (taille < 8 + lg) return Faute(e, IMP_ERR_TRONQUE, taille, "header length");
    int64_t longueur = 0;
    for (int64_t k = lg - 1; k >= 0; --k) longueur = (longueur << 8) | data.p[8 + k];
    const int64_t debutEntete = 8 + lg, finEntete = debutEntete + longueur;
    // Needed before the reader is built: Entete trusts its end offset and never looks at the
    // file's size.
    if (finEntete > taille) return Faute(e, IMP_ERR_TRONQUE, taille, "header");

    Entete h(data.p, debutEntete, finEntete);
    if (!h.car('{')) return Faute(e, IMP_ERR_ENTETE, h.pos(), "{");
    std::string descr;
    bool fortran = false, vuDescr = false, vuOrdre = false, vuForme = false;
    // The second extent starts at 1, so a 1-d array is handled from here on as a single column.
    int64_t forme[2] = {0, 1};
    int dims = 0;
    int64_t posDescr = 0;
    while (!h.car('}')) {
        std::string cle;
        const int64_t posCle = h.pos();
        if (!h.chaine(&cle)) return Faute(e, IMP_ERR_ENTETE, h.pos(), "key");
        if (!h.car(':')) return Faute(e, IMP_ERR_ENTETE, h.pos(), ":");
        // The vu flags make a repeated key fall through to the last branch, where it is refused
        // like an unknown one.
        if (cle == "descr" && !vuDescr) {
            vuDescr = true;
            h.blancs();
            // Kept because the type is checked only after the whole dictionary is read; the error
            // then still points at the opening quote.
            posDescr = h.pos();
            if (!h.chaine(&descr)) return Faute(e, IMP_ERR_DTYPE, h.pos(), "descr");
        } else if (cle == "fortran_order" && !vuOrdre) {
            vuOrdre = true;
            if (h.mot("True"))
                fortran = true;
            else if (!h.mot("False"))
                return Faute(e, IMP_ERR_ENTETE, h.pos(), "fortran_order");
        } else if (cle == "shape" && !vuForme) {
            vuForme = true;
            if (!h.car('(')) return Faute(e, IMP_ERR_ENTETE, h.pos(), "shape");
            if (!h.car(')')) {
                for (;;) {
                    int64_t d = 0;
                    const int64_t posDim = h.pos();
                    if (!h.entier(&d)) return Faute(e, IMP_ERR_ENTETE, h.pos(), "shape");
                    if (dims >= 2) return Faute(e, IMP_ERR_DTYPE, posDim, "more than 2 dimensions");
                    forme[dims++] = d;
                    if (h.car(')')) break;
                    if (!h.car(',')) return Faute(e, IMP_ERR_ENTETE, h.pos(), "shape");
                    // Accepts the comma that ends a one-element tuple: "(1000,)" gives dims = 1
                    // and forme = {1000, 1}.
                    if (h.car(')')) break;
                }
            }
        } else {
            return Faute(e, IMP_ERR_ENTETE, posCle, cle.c_str());
        }
        // After a comma the loop condition looks for '}' again, so a trailing comma before the
        // brace is accepted. Without a comma, only the brace may follow.
        if (!h.car(',')) {
            if (!h.car('}')) return Faute(e, IMP_ERR_ENTETE, h.pos(), "}");
            break;
        }
    }
    if (!vuDescr || !vuOrdre || !vuForme) return Faute(e, IMP_ERR_ENTETE, h.pos(), "missing key");
    if (dims == 0) return Faute(e, IMP_ERR_DTYPE, debutEntete, "0-d array");

    // element type: byte order, kind, size ("<f8", "|u1", ">i2")
    FormatImport r;
    // Built in a local and moved to *f at the very end, so a refused file leaves the caller's
    // format as it was.
    r.genre = IMPORT_NPY;
    const char ordre = descr.empty() ? 0 : descr[0];
    size_t k = (ordre == '<' || ordre == '>' || ordre == '|' || ordre == '=') ? 1 : 0;
    r.grosBoutien = ordre == '>';
    r.typeElement = k < descr.size() ? descr[k] : 0;
    r.tailleElement = k + 1 < descr.size() ? std::atoi(descr.c_str() + k + 1) : 0;
    const bool tailleOk =
        r.typeElement == 'f'   ? (r.tailleElement == 4 || r.tailleElement == 8)
        : r.typeElement == 'b' ? r.tailleElement == 1
        : (r.typeElement == 'i' || r.typeElement == 'u')
            ? (r.tailleElement == 1 || r.tailleElement == 2 || r.tailleElement == 4 || r.tailleElement == 8)
            : false;
    // Requiring k + 2 characters allows exactly one digit after the kind. "<f8" has k = 1 and
    // length 3 and passes; "<f8x" is refused although atoi reads 8 from it.
    if (!tailleOk || k + 2 != descr.size()) return Faute(e, IMP_ERR_DTYPE, posDescr, descr.c_str());

    const int64_t lignes = forme[0], colonnes = forme[1];
    // At least two rows are required. This error carries the row count as its position, not a byte
    // offset. It also rules out zero columns before the division below.
    if (colonnes < 1 || lignes < 2 || lignes > INT32_MAX || colonnes > INT32_MAX) {
        *e = {IMP_ERR_TAILLE, LIEU_AUCUN, lignes, ""};
        return IMP_ERR_TAILLE;
    }
    // Elements are at most 8 bytes, so this bound keeps the product for `besoin` from overflowing.
    if (lignes > (INT64_MAX / 8) / colonnes) return Faute(e, IMP_ERR_ENTETE, debutEntete, "shape");
    const int64_t besoin = lignes * colonnes * r.tailleElement;
    // Only a shortage is an error; bytes after the last element are ignored.
    if (taille - finEntete < besoin) return Faute(e, IMP_ERR_TRONQUE, taille, "data");
    r.colonnes = int(colonnes);
    r.lignes = lignes;
    r.fortran = fortran;
    r.dtype = descr;
    r.dimensions = dims;
    r.debutNpy = finEntete;
    r.description = descr + " (" + std::to_string(lignes) + (dims == 2 ? ", " + std::to_string(colonnes) : ",") + ")" +
                    (dims == 2 ? (fortran ? ", Fortran order" : ", C order") : "");
    // the column rule on the first rows: the first column that does not rise like a time or index
    if (colonnes > 1) {
        // A guess from a sample: at most 256 rows of at most the first 64 columns are looked at.
        const int64_t m = std::min<int64_t>(lignes, 256);
        r.colonneDefaut = -1;
        for (int c = 0; c < r.colonnes && c < 64 && r.colonneDefaut < 0; ++c) {
            FormatImport g = r;   // column c's first m rows
            g.lignes = m;
            // A Fortran column starts at c * lignes, so shortening lignes would move it. With 1000
            // rows of 8 bytes, column 2 starts 16000 bytes into the data, but 256 rows would put
            // it at 4096. The view is therefore rebased as a one-column array starting at that
            // column. In C order the start and the step do not depend on lignes.
            if (fortran) {
                g.colonnes = 1;
                g.fortran = false;
                g.debutNpy = finEntete + c * lignes * r.tailleElement;
            }
            Valeurs v;
            ErreurImport x;
            // A column that cannot be read, for instance because of a NaN in the sample, is passed
            // over rather than failing the analysis.
            if (LitColonneNpy(data, g, fortran ? 0 : c, &v, &x) == IMP_OK && !MonteCommeUnTemps(v.v.get(), v.n))
                r.colonneDefaut = c;
        }
        if (r.colonneDefaut < 0) r.colonneDefaut = r.colonnes - 1;
    }
    *f = std::move(r);
    return IMP_OK;
}

// Relies on `f` having been accepted by AnalyseNpy for these same bytes: the element type and the
// extent of the data are not checked again. *out is replaced only on success.
int LitColonneNpy(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e) {
    if (colonne < 0 || colonne >= f.colonnes) {
        *e = {IMP_ERR_COLONNE, LIEU_AUCUN, 0, std::to_string(colonne + 1)};
        return IMP_ERR_COLONNE;
    }
    const int64_t n = f.lignes, t = f.tailleElement;
    Valeurs v;
    v.v.reset(AlloueValeurs(n));
    if (!v.v) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    // element (i, c): C order i*colonnes + c, Fortran order c*lignes + i
    const int64_t premier = f.fortran ? colonne * n : colonne;
    // With 3 rows and 2 columns, column 1 is elements 1, 3, 5 in C order (premier 1, pas 2) and 3,
    // 4, 5 in Fortran order (premier 3, pas 1).
    const int64_t pas = f.fortran ? 1 : f.colonnes;
    const unsigned char* p = data.p + f.debutNpy + premier * t;
    // True when the file's order differs from the machine's, whichever of the two is big-endian.
    // Single bytes have no order to reverse.
    const bool inverse = f.grosBoutien == (std::endian::native == std::endian::little) && t > 1;
    double* d = v.v.get();
    switch (f.typeElement) {
    case 'f': t == 4 ? Copie<float>(p, n, pas, inverse, d) : Copie<double>(p, n, pas, inverse, d); break;
    case 'i':
        t == 1   ? Copie<int8_t>(p, n, pas, inverse, d)
        : t == 2 ? Copie<int16_t>(p, n, pas, inverse, d)
        : t == 4 ? Copie<int32_t>(p, n, pas, inverse, d)
                 : Copie<int64_t>(p, n, pas, inverse, d);
        break;
    case 'u':
        t == 1   ? Copie<uint8_t>(p, n, pas, inverse, d)
        : t == 2 ? Copie<uint16_t>(p, n, pas, inverse, d)
        : t == 4 ? Copie<uint32_t>(p, n, pas, inverse, d)
                 : Copie<uint64_t>(p, n, pas, inverse, d);
        break;
    default:   // bool
        // A bool is one byte, so i * pas is already a byte offset; any nonzero byte counts as 1.
        for (int64_t i = 0; i < n; ++i) d[i] = p[i * pas] != 0;
        break;
    }
    if (f.typeElement == 'f') {
        // Integers and bools are finite by nature, so only floats are scanned. The error gives the
        // byte of the first bad element: with data at 128, 8-byte elements, premier 1 and pas 2,
        // row 3 is element 7, at byte 184.
        for (int64_t i = 0; i < n; ++i)
            if (!std::isfinite(d[i])) {
                *e = {IMP_ERR_NONFINI, LIEU_OCTET, f.debutNpy + (premier + i * pas) * t, ""};
                return IMP_ERR_NONFINI;
            }
    }
    v.n = n;
    *out = std::move(v);
    return IMP_OK;
}
