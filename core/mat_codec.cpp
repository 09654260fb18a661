// MATLAB .mat files (levels 4, 5 and 7.3) through libmatio, which reads from a path: the mapped
// file's own path when there is one, else a temporary copy of the bytes.
#include <matio.h>
#include <QTemporaryFile>
#if __has_include(<hdf5.h>)
#include <hdf5.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/import_codec.h"

namespace {

// The library's last error, for the message; nothing is printed.
std::string& DernierMessage() {
    // One message per thread, since Journal receives no context to tell which read an error
    // belongs to.
    thread_local std::string m;
    return m;
}

// Called by libmatio while it works. Warnings are dropped, and a later error replaces an earlier
// one.
void Journal(int niveau, char* message) {
    if ((niveau & (MATIO_LOG_LEVEL_ERROR | MATIO_LOG_LEVEL_CRITICAL)) && message) DernierMessage() = message;
}

constexpr int MAX_VARIABLES = 4096;   // listed; the rest of a file holding more is not looked at

const char* NomClasse(matio_classes c) {
    switch (c) {
    case MAT_C_DOUBLE: return "double";
    case MAT_C_SINGLE: return "single";
    case MAT_C_INT8: return "int8";
    case MAT_C_UINT8: return "uint8";
    case MAT_C_INT16: return "int16";
    case MAT_C_UINT16: return "uint16";
    case MAT_C_INT32: return "int32";
    case MAT_C_UINT32: return "uint32";
    case MAT_C_INT64: return "int64";
    case MAT_C_UINT64: return "uint64";
    case MAT_C_CHAR: return "char";
    case MAT_C_CELL: return "cell";
    case MAT_C_STRUCT: return "struct";
    case MAT_C_SPARSE: return "sparse";
    case MAT_C_OBJECT: return "object";
    case MAT_C_FUNCTION: return "function";
    case MAT_C_OPAQUE: return "opaque";
    default: return "empty";
    }
}

// Relies on libmatio numbering its classes from double to uint64 without a gap; char, cell, struct
// and sparse come before that range, function and opaque after it.
bool Numerique(const matvar_t* v) {
    if (v->class_type < MAT_C_DOUBLE || v->class_type > MAT_C_UINT64 || v->isComplex || v->rank != 2 || !v->dims)
        return false;
    const size_t m = v->dims[0], n = v->dims[1];
    // Keeps the element count within an int, because LitColonneMat passes int starts and counts to
    // the library. Dividing avoids overflow in the product, and n > 0 is tested first: 50000 ×
    // 50000 is refused, since INT32_MAX / 50000 is 42949.
    return m > 0 && n > 0 && m <= size_t(INT32_MAX) / n && m * n >= 2 && std::max(m, n) >= 2;
}

// Variables are allocated by libmatio and must go back through its own function; the unique_ptr
// does so on every return.
struct VarLibre {
    void operator()(matvar_t* v) const { Mat_VarFree(v); }
};
using Variable = std::unique_ptr<matvar_t, VarLibre>;

int Faute(ErreurImport* e, int code, int64_t octet, const char* detail) {
    *e = {code, LIEU_OCTET, octet, detail};
    return code;
}

// Level 4: variables one after the other, each a 20-byte header (type MOPT, rows, columns,
// imaginary flag, name length with its NUL), the name, then the data; in either byte order.
int Niveau4(Octets data, ErreurImport* e) {
    const unsigned char* b = data.p;
    const int64_t n = int64_t(data.n);
    for (int64_t o = 0; o < n;) {
        if (n - o < 20) return Faute(e, IMP_ERR_TRONQUE, n, "header");
        // Builds the word byte by byte, so no alignment is needed; the int32_t cast keeps the
        // sign, which lets negative counts be caught below.
        auto mot = [&](int64_t k, bool gros) {
            const unsigned char* p = b + o + k;
            return gros ? int64_t(int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]))
                        : int64_t(int32_t(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]));
        };
        // M: 0 little-endian, 1 big-endian IEEE; O: 0; P: element type; T: full, text, sparse
        bool gros = false;
        int64_t type = mot(0, false);
        // A valid little-endian type lies in 0..52. A big-endian 1000 (00 00 03 E8) comes out
        // negative when read the other way round, which triggers the second reading.
        if (type < 0 || type > 52) {
            gros = true;
            type = mot(0, true);
        }
        // The decimal digits are separate fields: 1030 gives m 1, o0 0, p 3, t 0, a big-endian
        // full matrix with 2-byte elements.
        const int64_t m = type / 1000, o0 = type / 100 % 10, p = type / 10 % 10, t = type % 10;
        if (type < 0 || m != (gros ? 1 : 0) || o0 != 0 || p > 5 || t > 2) return Faute(e, IMP_ERR_ENTETE, o, "type");
        const int64_t lignes = mot(4, gros), colonnes = mot(8, gros), imag = mot(12, gros), nom = mot(16, gros);
        if (lignes < 0) return Faute(e, IMP_ERR_ENTETE, o + 4, "rows");
        if (colonnes < 0) return Faute(e, IMP_ERR_ENTETE, o + 8, "columns");
        if (imag != 0 && imag != 1) return Faute(e, IMP_ERR_ENTETE, o + 12, "imaginary");
        if (nom < 1 || nom > 4096) return Faute(e, IMP_ERR_ENTETE, o + 16, "name length");
        if (nom > n - o - 20) return Faute(e, IMP_ERR_TRONQUE, n, "name");
        // Bytes per element, indexed by p, which the check above limits to 0..5.
        static constexpr int64_t TAILLE[6] = {8, 4, 4, 2, 2, 1};
        // Computed as double because two counts near 2^31 times 16 bytes would overflow int64_t.
        // It is converted back only after it is known to fit in the rest of the file.
        const double octets = double(lignes) * double(colonnes) * double(TAILLE[p]) * double(1 + imag);
        const int64_t reste = n - o - 20 - nom;
        if (octets > double(reste)) return Faute(e, IMP_ERR_TRONQUE, n, "data");
        o += 20 + nom + int64_t(octets);
    }
    return IMP_OK;
}

// An open .mat file.
struct Mat {
    std::unique_ptr<QTemporaryFile> copie;
    mat_t* m = nullptr;
    // The destructor body runs before the members are destroyed, so the library closes the file
    // before the temporary copy is removed.
    ~Mat() {
        if (m) Mat_Close(m);
    }
    // Checks the header, settles on a path, then opens it. On failure m stays null and the
    // destructor has nothing to close.
    int ouvre(Octets data, ErreurImport* e) {
        // Runs once per process, before the first Mat_Open.
        static const bool journal = [] {
            Mat_LogInitFunc("zempra", Journal);
#if __has_include(<hdf5.h>)
            H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);   // level 7.3: HDF5's own error dumps
#endif
            return true;
        }();
        (void)journal;
        // Otherwise a message left by an earlier file could be reported for this one.
        DernierMessage().clear();
        // a level 5 or 7.3 header: 116 bytes of text, 8 of subsystem offset, version, endian mark;
        // else level 4, whose headers the library would trust: walked here first
        const int64_t n = int64_t(data.n);
        if (n == 0) return Faute(e, IMP_ERR_TRONQUE, 0, "header");
        const unsigned char* b = data.p;
        if (n >= 128 && ((b[126] == 'I' && b[127] == 'M') || (b[126] == 'M' && b[127] == 'I'))) {
            // The mark tells the byte order of the version too: "IM" is little-endian, "MI"
            // big-endian. 0x0100 is level 5, 0x0200 level 7.3.
            const int version = b[126] == 'I' ? b[124] | b[125] << 8 : b[124] << 8 | b[125];
            if (version != 0x0100 && version != 0x0200) return Faute(e, IMP_ERR_ENTETE, 124, "version");
        } else if (n >= 6 && std::memcmp(b, "MATLAB", 6) == 0) {
            // Text typical of a level 5 header but no endian mark: reported as a cut or damaged
            // header instead of being walked as level 4.
            if (n < 128) return Faute(e, IMP_ERR_TRONQUE, n, "header");
            return Faute(e, IMP_ERR_ENTETE, 126, "endian");
        } else if (const int r = Niveau4(data, e); r != IMP_OK) {
            return r;
        }
        std::string chemin;
        if (data.chemin) {
            chemin = data.chemin;
        } else {
            copie = std::make_unique<QTemporaryFile>();
            // The flush matters: the library opens the copy by name through its own handle and
            // would not see bytes still in Qt's buffer.
            if (!copie->open() || copie->write(reinterpret_cast<const char*>(data.p), qint64(n)) != qint64(n) ||
                !copie->flush()) {
                *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
                return IMP_ERR_MEMOIRE;
            }
            chemin = copie->fileName().toStdString();
        }
        m = Mat_Open(chemin.c_str(), MAT_ACC_RDONLY);
        if (!m) {
            *e = {IMP_ERR_MAT, LIEU_AUCUN, 0, DernierMessage()};
            return IMP_ERR_MAT;
        }
        return IMP_OK;
    }
};

}   // namespace

// Works on the list alone and writes to *f after both checks, so a refused name keeps the previous
// choice.
int ChoisitVariableMat(FormatImport* f, const std::string& variable, ErreurImport* e) {
    int k = -1;
    // The first match wins, also when a name occurs twice.
    for (size_t i = 0; i < f->variables.size() && k < 0; ++i)
        if (variable.empty() ? f->variables[i].numerique : f->variables[i].nom == variable) k = int(i);
    // A named variable that is absent or not numeric gives IMP_ERR_VARIABLE; with no name given,
    // finding nothing numeric gives IMP_ERR_VIDE.
    if (k < 0 || !f->variables[size_t(k)].numerique) {
        *e = {variable.empty() ? int(IMP_ERR_VIDE) : int(IMP_ERR_VARIABLE), LIEU_AUCUN, 0, variable};
        return e->code;
    }
    const FormatImport::VariableMat& v = f->variables[size_t(k)];
    f->variable = k;
    // The longer side is taken as the series: 3 × 1000 gives 3 columns of 1000 values, 1000 × 3
    // the same, and a square matrix is read by columns.
    f->parLignes = v.colonnes > v.lignes;
    // The cast to int holds because Numerique limits the whole product to INT32_MAX.
    f->colonnes = int(f->parLignes ? v.lignes : v.colonnes);
    f->lignes = f->parLignes ? v.colonnes : v.lignes;
    f->description = v.nom + " (" + v.classe + ", " + std::to_string(v.lignes) + " × " + std::to_string(v.colonnes) +
                     (f->colonnes > 1 ? (f->parLignes ? ", rows" : ", columns") : "") + ")";
    return IMP_OK;
}

int AnalyseMat(Octets data, const std::string& variable, FormatImport* f, ErreurImport* e) {
    Mat mat;
    if (const int r = mat.ouvre(data, e); r != IMP_OK) return r;
    FormatImport r;
    r.genre = IMPORT_MAT;
    const int version = Mat_GetVersion(mat.m);
    // The field made for sound files carries the .mat level here.
    r.typeSon = version == MAT_FT_MAT73 ? "7.3" : version == MAT_FT_MAT5 ? "5" : "4";   // the level
    for (int k = 0; k < MAX_VARIABLES; ++k) {
        // Reads the description of a variable, not its data. Null ends the list both at the end of
        // the file and on a read error, so variables listed before a damaged one stay usable.
        Variable v(Mat_VarReadNextInfo(mat.m));
        if (!v) break;
        FormatImport::VariableMat d;
        d.nom = v->name ? v->name : "";
        d.classe = NomClasse(v->class_type);
        if (v->isComplex) d.classe += " complex";
        // Arrays with more dimensions stay in the list as 0 × 0.
        if (v->rank == 2 && v->dims) {
            d.lignes = int64_t(std::min<size_t>(v->dims[0], INT64_MAX));
            d.colonnes = int64_t(std::min<size_t>(v->dims[1], INT64_MAX));
        }
        // LitColonneMat finds the variable again by its name, so one without a name cannot be
        // offered.
        d.numerique = Numerique(v.get()) && !d.nom.empty();
        r.variables.push_back(std::move(d));
    }
    if (r.variables.empty()) {
        *e = {IMP_ERR_VIDE, LIEU_AUCUN, 0, DernierMessage()};
        return IMP_ERR_VIDE;
    }
    if (const int c = ChoisitVariableMat(&r, variable, e); c != IMP_OK) return c;
    *f = std::move(r);
    return IMP_OK;
}

// Opens the file afresh and keeps nothing from the first look but the description in f; its sizes
// are compared again below, as the file may have changed in between.
int LitColonneMat(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e) {
    if (f.variable < 0 || size_t(f.variable) >= f.variables.size()) {
        *e = {IMP_ERR_VIDE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_VIDE;
    }
    const FormatImport::VariableMat& d = f.variables[size_t(f.variable)];
    if (colonne < 0 || colonne >= f.colonnes) {
        *e = {IMP_ERR_COLONNE, LIEU_AUCUN, 0, std::to_string(colonne + 1)};
        return IMP_ERR_COLONNE;
    }
    Mat mat;
    if (const int r = mat.ouvre(data, e); r != IMP_OK) return r;
    Variable v(Mat_VarReadInfo(mat.m, d.nom.c_str()));
    // the same variable as at the first look
    if (!v || !Numerique(v.get()) || int64_t(v->dims[0]) != d.lignes || int64_t(v->dims[1]) != d.colonnes) {
        *e = {IMP_ERR_VARIABLE, LIEU_AUCUN, 0, d.nom};
        return IMP_ERR_VARIABLE;
    }
    // no more elements than the bytes could hold, compressed at zlib's utmost ratio (1032:1)
    const int64_t n = f.lignes;
    // Comes before the allocation: a 1000-byte file may claim at most 1036096 elements.
    if (double(d.lignes) * double(d.colonnes) > 1032.0 * double(data.n) + 4096) {
        *e = {IMP_ERR_TRONQUE, LIEU_OCTET, int64_t(data.n), d.nom};
        return IMP_ERR_TRONQUE;
    }
    Valeurs r;
    r.v.reset(AlloueValeurs(n));
    if (!r.v) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    // read as doubles whatever the class: the library converts each element
    v->class_type = MAT_C_DOUBLE;
    // column c of an m × n matrix (stored by columns): from c*m, step 1; row c: from c, step m.
    // Level 7.3 reads a block (a hyperslab) much faster than a list of elements.
    int ok = 0;
    if (Mat_GetVersion(mat.m) == MAT_FT_MAT73) {
        // Start, step and count for each dimension, rows first: column 2 of 1000 × 4 starts at {0,
        // 2} with counts {1000, 1}, row 2 of 4 × 1000 at {2, 0} with counts {1, 1000}.
        int debut[2] = {f.parLignes ? colonne : 0, f.parLignes ? 0 : colonne}, pas[2] = {1, 1};
        int bord[2] = {f.parLignes ? 1 : int(n), f.parLignes ? int(n) : 1};
        ok = Mat_VarReadData(mat.m, v.get(), r.v.get(), debut, pas, bord);
    } else {
        // Column 2 of 1000 × 4 starts at element 2000 with step 1; row 2 of 4 × 1000 starts at 2
        // with step 4. The start is below the element count, so it fits an int.
        const int debut = int(f.parLignes ? colonne : colonne * d.lignes);
        const int pas = int(f.parLignes ? d.lignes : 1);
        ok = Mat_VarReadDataLinear(mat.m, v.get(), r.v.get(), debut, pas, int(n));
    }
    // The variable's name stands in when the library logged no message.
    if (ok != 0) {
        *e = {IMP_ERR_MAT, LIEU_AUCUN, 0, DernierMessage().empty() ? d.nom : DernierMessage()};
        return IMP_ERR_MAT;
    }
    const double* x = r.v.get();
    for (int64_t i = 0; i < n; ++i)
        if (!std::isfinite(x[i])) {
            *e = {IMP_ERR_NONFINI, LIEU_AUCUN, 0, d.nom + "(" + std::to_string(i + 1) + ")"};
            // The index counts from 1, as MATLAB does, along the column or row that was read, not
            // through the whole matrix.
            return IMP_ERR_NONFINI;
        }
    r.n = n;
    *out = std::move(r);
    return IMP_OK;
}
