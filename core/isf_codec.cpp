// Tektronix .isf oscilloscope waveforms: the waveform preamble, then the curve as a binary block;
// and the samples of one block of an .isf or .bin file, in volts.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "core/import_codec.h"
#include "core/octets.h"

namespace {

// Fills the error with a byte offset and hands the code back, so that a check can refuse in a
// single return statement.
int Faute(ErreurImport* e, int code, int64_t octet, std::string detail) {
    *e = {code, LIEU_OCTET, octet, std::move(detail)};
    return code;
}

// ASCII letters only and independent of the locale: bytes above 127 pass through unchanged.
char Majuscule(unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); }

// ---------------------------------------------------------------- .isf

// A preamble key as the instrument may write it: long form, or cut down to its short form.
struct Cle {
    const char* nom;
    // Fewest characters accepted: with 3, YMULT may come as YMU, YMUL or YMULT.
    size_t court;
};
// These values index kCles as well as the valeur, position and vu arrays of AnalyseIsf, so the
// order here and in the table must stay the same.
enum { BYT_NR, BIT_NR, ENCDG, BN_FMT, BYT_OR, NR_PT, PT_FMT, YMULT, YOFF, YZERO, XINCR, XUNIT, CURVE, NB_CLES };
constexpr Cle kCles[NB_CLES] = {{"BYT_NR", 5}, {"BIT_NR", 5}, {"ENCDG", 3}, {"BN_FMT", 4}, {"BYT_OR", 5},
                                {"NR_PT", 4},  {"PT_FMT", 4}, {"YMULT", 3}, {"YOFF", 3},   {"YZERO", 3},
                                {"XINCR", 3},  {"XUNIT", 3},  {"CURVE", 4}};

// Expects k in upper case. A name matches when it is a prefix of the long form and no shorter than
// the short one: BYT_N is BYT_NR and BYT_O is BYT_OR, while BYT_ alone fits neither and gives -1.
// The short lengths keep the accepted prefixes distinct, so the order of the search does not
// matter.
int QuelleCle(std::string_view k) {
    for (int i = 0; i < NB_CLES; ++i) {
        const std::string_view n(kCles[i].nom);
        if (k.size() >= kCles[i].court && k.size() <= n.size() && n.substr(0, k.size()) == k) return i;
    }
    return -1;
}

// The whole field must be one finite number: "4.0E-3" passes, "4.0E-3V" does not because strtod
// stops before the V.
bool Nombre(std::string_view v, double* x) {
    if (v.empty() || v.size() > 40) return false;
    // The view points into the file and has no terminating NUL, which strtod needs, hence the
    // copy; the limit of 40 characters leaves room for it.
    char t[48];
    std::memcpy(t, v.data(), v.size());
    t[v.size()] = 0;
    char* fin = nullptr;
    *x = std::strtod(t, &fin);
    return fin == t + v.size() && std::isfinite(*x);
}

// Plain digits, with no sign, blank or decimal point. Twelve digits at most keep the running value
// far below the int64_t limit, and *x is written only on success.
bool Entier(std::string_view v, int64_t* x) {
    if (v.empty() || v.size() > 12) return false;
    int64_t r = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        r = r * 10 + (c - '0');
    }
    *x = r;
    return true;
}

// A value in upper case ("RI", "MSB").
std::string Mot(std::string_view v) {
    std::string s(v);
    for (char& c : s) c = Majuscule(static_cast<unsigned char>(c));
    return s;
}

}   // namespace

// Works in two passes: the loop collects the raw text of the known keys in whatever order they
// come, then the values are checked and turned into one Bloc. Everything is built in r and moved
// to *f at the very end, so each refusal leaves *f as it was.
int AnalyseIsf(Octets data, FormatImport* f, ErreurImport* e) {
    const unsigned char* b = data.p;
    const int64_t taille = int64_t(data.n);
    constexpr int64_t LIMITE = 65536;   // a preamble is well under this
    std::string_view valeur[NB_CLES];
    int64_t position[NB_CLES] = {};
    bool vu[NB_CLES] = {};
    int64_t p = 0;
    // items "[:][PREFIX:]KEY value" separated by ';' until the curve
    for (;;) {
        while (p < taille && (b[p] == ';' || b[p] == ':' || b[p] == ' ' || b[p] == '\r' || b[p] == '\n')) ++p;
        // Running out of bytes before the curve means a cut file; passing LIMITE without finding
        // it means the header is wrong.
        if (p >= taille) return Faute(e, IMP_ERR_TRONQUE, taille, ":CURVE");
        if (p >= LIMITE) return Faute(e, IMP_ERR_ENTETE, p, ":CURVE");
        const int64_t debutCle = p;
        // Moves past each colon, so "WFMPRE:YMULT" is looked up as YMULT.
        int64_t debutNom = p;
        // '#' also ends a key, which lets the block follow CURVE without a blank.
        while (p < taille && b[p] != ' ' && b[p] != ';' && b[p] != '#') {
            const unsigned char c = b[p];
            if (c == ':')
                debutNom = p + 1;
            else if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
                return Faute(e, IMP_ERR_ENTETE, p, "key");
            if (p - debutCle > 64) return Faute(e, IMP_ERR_ENTETE, p, "key");
            ++p;
        }
        std::string nom;
        for (int64_t k = debutNom; k < p; ++k) nom += Majuscule(b[k]);
        const int cle = QuelleCle(nom);
        while (p < taille && b[p] == ' ') ++p;
        // Must stop before the value scan below: the samples are binary and may hold ';' or '"'
        // bytes. p is left on what should be the '#'.
        if (cle == CURVE) {
            vu[CURVE] = true;
            break;
        }
        // the value, to ';' outside double quotes
        const int64_t debut = p;
        // A quoted description may contain ';', which must not end the item.
        bool guillemets = false;
        while (p < taille && (guillemets || b[p] != ';')) {
            if (b[p] == '"') guillemets = !guillemets;
            if (p - debut > 4096) return Faute(e, IMP_ERR_ENTETE, debut, nom);
            ++p;
        }
        if (p >= taille) return Faute(e, IMP_ERR_TRONQUE, taille, ":CURVE");
        // The first occurrence of a key wins; unknown keys (-1) have their value skipped and
        // nothing more.
        if (cle >= 0 && !vu[cle]) {
            int64_t fin = p;
            while (fin > debut && (b[fin - 1] == ' ' || b[fin - 1] == '\r' || b[fin - 1] == '\n')) --fin;
            valeur[cle] = std::string_view(reinterpret_cast<const char*>(b + debut), size_t(fin - debut));
            position[cle] = debut;
            vu[cle] = true;
        }
    }

    FormatImport r;
    r.genre = IMPORT_ISF;
    FormatImport::Bloc bloc;
    bloc.type = 'i';
    int64_t octets = 0;
    // A missing key has no position of its own, so the error points at the start of the curve.
    if (!vu[BYT_NR]) return Faute(e, IMP_ERR_ENTETE, p, "BYT_NR");
    if (!Entier(valeur[BYT_NR], &octets) || (octets != 1 && octets != 2 && octets != 4 && octets != 8))
        return Faute(e, IMP_ERR_DTYPE, position[BYT_NR], "BYT_NR");
    bloc.taille = int(octets);
    if (vu[ENCDG]) {
        const std::string m = Mot(valeur[ENCDG]);
        if (m != "BIN" && m != "BINARY") return Faute(e, IMP_ERR_DTYPE, position[ENCDG], "ENCDG " + m);
    }
    // Without BN_FMT the samples stay signed integers, as set above; RP makes them unsigned and FP
    // floating point.
    if (vu[BN_FMT]) {
        const std::string m = Mot(valeur[BN_FMT]);
        if (m == "RP")
            bloc.type = 'u';
        else if (m == "FP")
            bloc.type = 'f';
        else if (m != "RI")
            return Faute(e, IMP_ERR_DTYPE, position[BN_FMT], "BN_FMT " + m);
    }
    // Floats must be 4 or 8 bytes wide, integers 1, 2 or 4: FP with 2 bytes and RI with 8 are both
    // refused here, although each width passed the first check.
    if (bloc.type == 'f' ? bloc.taille < 4 : bloc.taille > 4)
        return Faute(e, IMP_ERR_DTYPE, position[BYT_NR], "BYT_NR");
    r.grosBoutien = true;   // the instrument's default
    if (vu[BYT_OR]) {
        const std::string m = Mot(valeur[BYT_OR]);
        if (m == "LSB")
            r.grosBoutien = false;
        else if (m != "MSB")
            return Faute(e, IMP_ERR_ENTETE, position[BYT_OR], "BYT_OR");
    }
    if (vu[PT_FMT] && Mot(valeur[PT_FMT]) != "Y")
        return Faute(e, IMP_ERR_DTYPE, position[PT_FMT], "PT_FMT " + Mot(valeur[PT_FMT]));
    double ymult = 0, yoff = 0, yzero = 0;
    if (!vu[YMULT]) return Faute(e, IMP_ERR_ENTETE, p, "YMULT");
    if (!Nombre(valeur[YMULT], &ymult)) return Faute(e, IMP_ERR_ENTETE, position[YMULT], "YMULT");
    if (vu[YOFF] && !Nombre(valeur[YOFF], &yoff)) return Faute(e, IMP_ERR_ENTETE, position[YOFF], "YOFF");
    if (vu[YZERO] && !Nombre(valeur[YZERO], &yzero)) return Faute(e, IMP_ERR_ENTETE, position[YZERO], "YZERO");
    bloc.gain = ymult;
    // Rewrites (raw - YOFF) * YMULT + YZERO as raw * gain + zero. With YMULT 0.004, YOFF 10 and
    // YZERO 1, zero is 0.96, and a raw 60 gives 0.24 + 0.96 = 1.2, the same as 50 * 0.004 + 1.
    bloc.zero = yzero - yoff * ymult;
    // Both factors are finite, but their product may still overflow.
    if (!std::isfinite(bloc.zero)) return Faute(e, IMP_ERR_ENTETE, position[YOFF], "YOFF");

    // the block: '#', a digit d, d digits of length (#0: to the end of the file)
    if (p >= taille) return Faute(e, IMP_ERR_TRONQUE, taille, "#");
    if (b[p] != '#') return Faute(e, IMP_ERR_ENTETE, p, "#");
    if (p + 1 >= taille) return Faute(e, IMP_ERR_TRONQUE, taille, "#");
    const unsigned char d = b[p + 1];
    if (d < '0' || d > '9') return Faute(e, IMP_ERR_ENTETE, p + 1, "#");
    int64_t longueur = 0;
    const int64_t posLongueur = p + 2;
    // For "#41000" the digit is 4, the length takes the next four bytes, and the samples start six
    // bytes after the '#'.
    int64_t debut = posLongueur + (d - '0');
    if (debut > taille) return Faute(e, IMP_ERR_TRONQUE, taille, "#");
    if (d == '0') {
        // Rounds down to whole samples: 1001 bytes left with 2-byte samples give 1000.
        longueur = (taille - debut) / bloc.taille * bloc.taille;
    } else {
        // Nine digits at most, so the length cannot overflow.
        for (int64_t k = posLongueur; k < debut; ++k) {
            if (b[k] < '0' || b[k] > '9') return Faute(e, IMP_ERR_ENTETE, k, "#");
            longueur = longueur * 10 + (b[k] - '0');
        }
        if (longueur % bloc.taille != 0) return Faute(e, IMP_ERR_ENTETE, posLongueur, "#");
        // Bytes after the block are accepted; a block longer than the rest of the file is not.
        if (longueur > taille - debut) return Faute(e, IMP_ERR_TRONQUE, taille, ":CURVE");
    }
    bloc.debut = debut;
    bloc.n = longueur / bloc.taille;
    // When given, the point count must agree with the block length: 1000 bytes of 2-byte samples
    // need NR_PT 500.
    if (vu[NR_PT]) {
        int64_t n = 0;
        if (!Entier(valeur[NR_PT], &n) || n != bloc.n) return Faute(e, IMP_ERR_ENTETE, position[NR_PT], "NR_PT");
    }
    // The position field carries the sample count here, not an offset.
    if (bloc.n < 2 || bloc.n > INT32_MAX) {
        *e = {IMP_ERR_TAILLE, LIEU_AUCUN, bloc.n, ""};
        return IMP_ERR_TAILLE;
    }
    // the time between samples, when the x axis is in seconds (a spectrum's is in hertz)
    double xincr = 0;
    // The value keeps its quotes as written in the file, so both spellings are compared.
    const bool secondes = !vu[XUNIT] || Mot(valeur[XUNIT]) == "S" || Mot(valeur[XUNIT]) == "\"S\"";
    // An unreadable or non-positive interval is no error: pas stays 0, which stands for not given.
    if (vu[XINCR] && secondes && Nombre(valeur[XINCR], &xincr) && xincr > 0) bloc.pas = xincr;
    r.colonnes = 1;
    r.lignes = bloc.n;
    r.tailleElement = bloc.taille;
    r.typeElement = bloc.type;
    r.description = "Tektronix ISF, " + std::to_string(bloc.taille * 8) + "-bit";
    r.blocs.push_back(std::move(bloc));
    *f = std::move(r);
    return IMP_OK;
}

// ---------------------------------------------------------------- samples

namespace {

using octets::Charge;

// With gain 1 and zero 0 the samples are merely converted, sparing a multiplication and an
// addition that would leave the value as it is.
template <typename T>
void Volts(const unsigned char* p, int64_t n, bool inverse, double gain, double zero, double* d) {
    if (gain == 1 && zero == 0) {
        for (int64_t i = 0; i < n; ++i) d[i] = double(Charge<T>(p + i * int64_t(sizeof(T)), inverse));
    } else {
        for (int64_t i = 0; i < n; ++i) d[i] = double(Charge<T>(p + i * int64_t(sizeof(T)), inverse)) * gain + zero;
    }
}

}   // namespace

// Decodes into a local buffer and moves it to *out once every value has proved finite, so a
// failure leaves *out alone.
int LitBloc(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e) {
    if (colonne < 0 || colonne >= int(f.blocs.size())) {
        *e = {IMP_ERR_COLONNE, LIEU_AUCUN, 0, std::to_string(colonne + 1)};
        return IMP_ERR_COLONNE;
    }
    const FormatImport::Bloc& b = f.blocs[size_t(colonne)];
    // The block was described at the first look, so its bounds are checked again against these
    // bytes. The order matters: debut is known to lie inside the data before it is subtracted, and
    // dividing the remainder avoids the overflow that n * taille could cause.
    if (b.debut < 0 || b.n < 0 || b.debut > int64_t(data.n) || b.n > (int64_t(data.n) - b.debut) / b.taille) {
        *e = {IMP_ERR_TRONQUE, LIEU_OCTET, int64_t(data.n), b.nom};
        return IMP_ERR_TRONQUE;
    }
    Valeurs v;
    v.v.reset(AlloueValeurs(b.n));
    if (!v.v) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    const unsigned char* p = data.p + b.debut;
    // Swap when file and machine disagree: on a little-endian machine for a big-endian file, on a
    // big-endian one for a little-endian file. Single bytes have no order.
    const bool inverse = f.grosBoutien == (std::endian::native == std::endian::little) && b.taille > 1;
    double* d = v.v.get();
    const int64_t n = b.n;
    switch (b.type) {
    case 'f':
        b.taille == 4 ? Volts<float>(p, n, inverse, b.gain, b.zero, d)
                      : Volts<double>(p, n, inverse, b.gain, b.zero, d);
        break;
    case 'i':
        b.taille == 1   ? Volts<int8_t>(p, n, inverse, b.gain, b.zero, d)
        : b.taille == 2 ? Volts<int16_t>(p, n, inverse, b.gain, b.zero, d)
        : b.taille == 4 ? Volts<int32_t>(p, n, inverse, b.gain, b.zero, d)
                        : Volts<int64_t>(p, n, inverse, b.gain, b.zero, d);
        break;
    // Any type other than 'f' and 'i' is read as unsigned.
    default:
        b.taille == 1   ? Volts<uint8_t>(p, n, inverse, b.gain, b.zero, d)
        : b.taille == 2 ? Volts<uint16_t>(p, n, inverse, b.gain, b.zero, d)
        : b.taille == 4 ? Volts<uint32_t>(p, n, inverse, b.gain, b.zero, d)
                        : Volts<uint64_t>(p, n, inverse, b.gain, b.zero, d);
        break;
    }
    // a NaN from the file, or a scale too large for the samples
    for (int64_t i = 0; i < n; ++i)
        if (!std::isfinite(d[i])) {
            *e = {IMP_ERR_NONFINI, LIEU_OCTET, b.debut + i * b.taille, b.nom};
            // The offset reported is that of the sample's first byte: sample 3 of a 2-byte block
            // starting at 100 gives 106.
            return IMP_ERR_NONFINI;
        }
    v.n = n;
    *out = std::move(v);
    return IMP_OK;
}
