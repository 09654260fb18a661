// Text files of numbers: one or more columns, separator and decimal comma detected on the first
// data line, leading comment and header lines skipped.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/import_codec.h"

namespace {

constexpr int64_t LIGNES_ENTETE_MAX = 1000;   // leading lines looked at before giving up
constexpr size_t APERCU_MAX = 20;             // data lines kept for the preview
constexpr size_t LONGUEUR_GARDEE = 200;       // characters kept of a header or preview line

bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A line without its end of line, and where the next one starts.
struct Ligne {
    const char* d;
    const char* f;
};

const char* FinLigne(const char* p, const char* fin) {
    const void* nl = std::memchr(p, '\n', size_t(fin - p));
    return nl ? static_cast<const char*>(nl) : fin;
}

Ligne Rogne(const char* d, const char* f) {
    while (d < f && Blanc(*d)) ++d;
    while (f > d && Blanc(f[-1])) --f;
    return {d, f};
}

// One field as a number: blanks around, optional quotes, optional '+', decimal comma when
// allowed. False unless the whole field is one finite or non-finite number (*fini tells).
bool Nombre(const char* d, const char* f, bool virgule, double* v) {
    Ligne l = Rogne(d, f);
    d = l.d;
    f = l.f;
    if (f - d >= 2 && *d == '"' && f[-1] == '"') {
        ++d;
        --f;
    }
    if (d < f && *d == '+' && ++d < f && *d == '-') return false;
    if (d == f) return false;
    char tampon[64];
    if (virgule && std::memchr(d, ',', size_t(f - d))) {
        if (f - d >= int64_t(sizeof tampon)) return false;
        size_t k = 0;
        for (const char* p = d; p < f; ++p) tampon[k++] = *p == ',' ? '.' : *p;
        d = tampon;
        f = tampon + k;
    }
    const auto r = std::from_chars(d, f, *v);
    return r.ec == std::errc() && r.ptr == f;
}

// The fields of a line for a separator (' ': runs of blanks).
void Champs(Ligne l, char sep, std::vector<Ligne>* out) {
    out->clear();
    const char* p = l.d;
    if (sep == ' ') {
        while (p < l.f) {
            while (p < l.f && Blanc(*p)) ++p;
            if (p == l.f) break;
            const char* d = p;
            while (p < l.f && !Blanc(*p)) ++p;
            out->push_back({d, p});
        }
        return;
    }
    for (;;) {
        const char* q = static_cast<const char*>(std::memchr(p, sep, size_t(l.f - p)));
        if (!q) {
            out->push_back({p, l.f});
            break;
        }
        out->push_back({p, q});
        p = q + 1;
    }
    // trailing empty fields ("1,2,") are no columns
    while (out->size() > 1 && Rogne(out->back().d, out->back().f).d == Rogne(out->back().d, out->back().f).f)
        out->pop_back();
}

bool TousNombres(const std::vector<Ligne>& champs, bool virgule) {
    double v;
    for (const Ligne& c : champs)
        if (!Nombre(c.d, c.f, virgule, &v)) return false;
    return !champs.empty();
}

// Separator and decimal comma of a line that holds only numbers; false when it does not.
bool Detecte(Ligne l, char* sep, bool* virgule, int* colonnes) {
    std::vector<Ligne> champs;
    auto essai = [&](char s, bool v) {
        Champs(l, s, &champs);
        if (!TousNombres(champs, v)) return false;
        *sep = s;
        *virgule = v && std::memchr(l.d, ',', size_t(l.f - l.d)) != nullptr;
        *colonnes = int(champs.size());
        return true;
    };
    const size_t n = size_t(l.f - l.d);
    if (std::memchr(l.d, '\t', n)) return essai('\t', true);
    if (std::memchr(l.d, ';', n)) return essai(';', true);
    if (std::memchr(l.d, ',', n)) {
        // "1,5 2,25": blanks between numbers with decimal commas; "1, 2" is comma-separated
        Champs(l, ' ', &champs);
        bool blancs = champs.size() >= 2;
        for (const Ligne& c : champs)
            if (*c.d == ',' || c.f[-1] == ',') blancs = false;
        if (blancs && essai(' ', true)) return true;
        return essai(',', false);
    }
    return essai(' ', false);
}

std::string Garde(Ligne l) {
    std::string s(l.d, std::min<size_t>(size_t(l.f - l.d), LONGUEUR_GARDEE));
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

bool Commentaire(Ligne r) { return r.d == r.f || *r.d == '#'; }

// "-123.456": at most 15 digits, no exponent. The digits make an exact integer and the power of
// ten is exact, so one division gives the correctly rounded value, as from_chars would.
// Returns where the number stops, or nullptr when the text is not of that simple form.
const char* Simple(const char* p, const char* f, double* v) {
    static constexpr double P10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool moins = p < f && *p == '-';
    p += moins;
    uint64_t m = 0;
    int chiffres = 0, decimales = 0;
    while (p < f && unsigned(*p - '0') < 10) {
        m = m * 10 + unsigned(*p++ - '0');
        ++chiffres;
    }
    if (p < f && *p == '.') {
        ++p;
        while (p < f && unsigned(*p - '0') < 10) {
            m = m * 10 + unsigned(*p++ - '0');
            ++chiffres;
            ++decimales;
        }
    }
    if (chiffres == 0 || chiffres > 15 || (p < f && (*p == 'e' || *p == 'E'))) return nullptr;
    const double x = double(m) / P10[decimales];
    *v = moins ? -x : x;
    return p;
}

}   // namespace

int AnalyseCsv(Octets data, FormatImport* f, ErreurImport* e) {
    const char* p = reinterpret_cast<const char*>(data.p);
    const char* fin = p + data.n;
    if (data.n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;   // UTF-8 byte order mark
    FormatImport r;
    r.genre = IMPORT_CSV;
    int64_t ligne = 1;
    for (; p < fin && ligne <= LIGNES_ENTETE_MAX; ++ligne) {
        const char* nl = FinLigne(p, fin);
        const Ligne brute{p, nl};
        const Ligne l = Rogne(p, nl);
        if (!Commentaire(l) && Detecte(l, &r.separateur, &r.virguleDecimale, &r.colonnes)) {
            r.debutDonnees = p - reinterpret_cast<const char*>(data.p);
            r.ligneDonnees = ligne;
            // at least one value per byte pair: an upper bound of the rows
            r.lignes = int64_t(fin - p) / 2 + 1;
            const char* q = p;
            for (int64_t k = ligne; q < fin && r.apercu.size() < APERCU_MAX; ++k) {
                const char* n2 = FinLigne(q, fin);
                if (!Commentaire(Rogne(q, n2))) r.apercu.push_back(Garde({q, n2}));
                q = n2 + (n2 < fin);
            }
            const char* s = r.separateur == '\t' ? "tab" : r.separateur == ' ' ? "blanks" : nullptr;
            r.description = std::string("text, ") + std::to_string(r.colonnes) +
                            (r.colonnes > 1 ? " columns" : " column") + ", separator " +
                            (s ? s : std::string(1, r.separateur)) + (r.virguleDecimale ? ", decimal comma" : "");
            *f = std::move(r);
            return IMP_OK;
        }
        if (r.entete.size() < LIGNES_ENTETE_MAX) r.entete.push_back(Garde(brute));
        p = nl + (nl < fin);
    }
    *e = {IMP_ERR_VIDE, LIEU_LIGNE, std::min<int64_t>(ligne, LIGNES_ENTETE_MAX), ""};
    if (data.n == 0 || ligne == 1) e->position = 1;
    return IMP_ERR_VIDE;
}

int LitColonneCsv(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e) {
    if (colonne < 0 || colonne >= f.colonnes) {
        *e = {IMP_ERR_COLONNE, LIEU_LIGNE, f.ligneDonnees, std::to_string(colonne + 1)};
        return IMP_ERR_COLONNE;
    }
    const char* debut = reinterpret_cast<const char*>(data.p);
    const char* p = debut + f.debutDonnees;
    const char* fin = debut + data.n;
    Valeurs v;
    v.v.reset(AlloueValeurs(std::max<int64_t>(f.lignes, 1)));
    if (!v.v) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    double* dst = v.v.get();
    int64_t n = 0;
    const char sep = f.separateur;
    const bool virgule = sep != ',';
    auto faute = [&](int code, int64_t ligne, Ligne champ) {
        *e = {code, LIEU_LIGNE, ligne, std::string(champ.d, std::min<size_t>(size_t(champ.f - champ.d), 40))};
        return code;
    };
    for (int64_t ligne = f.ligneDonnees; p < fin; ++ligne) {
        const char* nl = FinLigne(p, fin);
        const char* d = p;
        p = nl + (nl < fin);
        // the column's field
        const char* q = d;
        if (sep == ' ') {
            while (q < nl && Blanc(*q)) ++q;
            if (q == nl || *q == '#') continue;   // blank or comment line
            for (int k = 0; k < colonne; ++k) {
                while (q < nl && !Blanc(*q)) ++q;
                while (q < nl && Blanc(*q)) ++q;
            }
            if (q == nl) return faute(IMP_ERR_COLONNE, ligne, Rogne(d, nl));
        } else {
            const Ligne r = Rogne(d, nl);
            if (Commentaire(r)) continue;
            for (int k = 0; k < colonne; ++k) {
                const void* s = std::memchr(q, sep, size_t(nl - q));
                if (!s) return faute(IMP_ERR_COLONNE, ligne, r);
                q = static_cast<const char*>(s) + 1;
            }
        }
        // the field ends at the separator (blanks when the separator is blanks)
        const char* fc = q;
        if (sep == ' ') {
            while (fc < nl && !Blanc(*fc)) ++fc;
        } else {
            const void* s = std::memchr(q, sep, size_t(nl - q));
            fc = s ? static_cast<const char*>(s) : nl;
        }
        double x;
        // fast paths: the number runs to the field's end (blanks after it allowed)
        const char* fn = Simple(q, fc, &x);
        if (fn && (fn == fc || Rogne(fn, fc).d == fc)) {
            dst[n++] = x;
            continue;
        }
        const auto r = std::from_chars(q, fc, x);
        if (r.ec != std::errc() || (r.ptr != fc && Rogne(r.ptr, fc).d != fc)) {
            if (!Nombre(q, fc, virgule, &x)) {
                const Ligne c = Rogne(q, fc);
                return faute(c.d == c.f ? IMP_ERR_COLONNE : IMP_ERR_NOMBRE, ligne, c.d == c.f ? Rogne(d, nl) : c);
            }
        }
        if (!std::isfinite(x)) return faute(IMP_ERR_NONFINI, ligne, Rogne(q, fc));
        dst[n++] = x;
    }
    if (n < 2 || n > INT32_MAX) {
        *e = {IMP_ERR_TAILLE, LIEU_AUCUN, n, ""};
        return IMP_ERR_TAILLE;
    }
    v.n = n;
    *out = std::move(v);
    return IMP_OK;
}
