// Text files of numbers: one or more columns; encoding, separator, decimal mark, leading header
// lines and numeric columns found in a bounded window at the start of the file.
#include <strings.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/import_codec.h"

namespace {

constexpr int64_t LIGNES_ENTETE_MAX = 1000;     // leading lines looked at for a line of numbers
constexpr int LIGNES_ECHANTILLON = 256;         // data rows looked at for the columns
constexpr size_t APERCU_MAX = 20;               // data lines kept for the preview
constexpr size_t LONGUEUR_GARDEE = 200;         // characters kept of a header or preview line
constexpr char ETAPE[] = "Step Information:";   // a stepped simulator export's step line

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

bool Vide(Ligne c) {
    const Ligne r = Rogne(c.d, c.f);
    return r.d == r.f;
}

// One field as a number: blanks around, optional quotes, optional '+', a decimal comma when
// allowed (never at either end). False unless the whole field is one number (finite or not).
bool Nombre(const char* d, const char* f, bool virgule, double* v) {
    Ligne l = Rogne(d, f);
    d = l.d;
    f = l.f;
    if (f - d >= 2 && *d == '"' && f[-1] == '"') {
        l = Rogne(d + 1, f - 1);
        d = l.d;
        f = l.f;
    }
    if (d < f && *d == '+' && ++d < f && *d == '-') return false;
    if (d == f) return false;
    char tampon[64];
    if (std::memchr(d, ',', size_t(f - d))) {
        if (!virgule || *d == ',' || f[-1] == ',' || f - d >= int64_t(sizeof tampon)) return false;
        size_t k = 0;
        for (const char* p = d; p < f; ++p) tampon[k++] = *p == ',' ? '.' : *p;
        d = tampon;
        f = tampon + k;
    }
    const auto r = std::from_chars(d, f, *v);
    return r.ec == std::errc() && r.ptr == f;
}

// The fields of a line for a separator (' ': runs of blanks); with `guillemets`, a separator
// between double quotes does not split. Trailing empty fields ("1,2,") are no columns.
void Champs(Ligne l, char sep, bool guillemets, std::vector<Ligne>* out) {
    out->clear();
    const char* p = l.d;
    if (sep == ' ') {
        while (p < l.f) {
            while (p < l.f && Blanc(*p)) ++p;
            if (p == l.f) break;
            const char* d = p;
            bool dedans = false;
            while (p < l.f && (dedans || !Blanc(*p))) {
                if (guillemets && *p == '"') dedans = !dedans;
                ++p;
            }
            out->push_back({d, p});
        }
        return;
    }
    if (guillemets) {
        const char* d = p;
        bool dedans = false;
        for (; p < l.f; ++p) {
            if (*p == '"') dedans = !dedans;
            if (*p == sep && !dedans) {
                out->push_back({d, p});
                d = p + 1;
            }
        }
        out->push_back({d, l.f});
    } else {
        for (;;) {
            const char* q = static_cast<const char*>(std::memchr(p, sep, size_t(l.f - p)));
            if (!q) {
                out->push_back({p, l.f});
                break;
            }
            out->push_back({p, q});
            p = q + 1;
        }
    }
    while (out->size() > 1 && Vide(out->back())) out->pop_back();
}

// The field of column `colonne` of a line; false when the line has fewer fields.
bool Champ(Ligne l, char sep, bool guillemets, int colonne, Ligne* c) {
    if (guillemets || sep == ' ') {
        static thread_local std::vector<Ligne> champs;
        Champs(l, sep, guillemets, &champs);
        if (colonne >= int(champs.size())) return false;
        *c = champs[size_t(colonne)];
        return true;
    }
    const char* q = l.d;
    for (int k = 0; k < colonne; ++k) {
        const void* s = std::memchr(q, sep, size_t(l.f - q));
        if (!s) return false;
        q = static_cast<const char*>(s) + 1;
    }
    const void* s = std::memchr(q, sep, size_t(l.f - q));
    *c = {q, s ? static_cast<const char*>(s) : l.f};
    return true;
}

std::string Garde(Ligne l) {
    std::string s(l.d, std::min<size_t>(size_t(l.f - l.d), LONGUEUR_GARDEE));
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

bool Commentaire(Ligne r) { return r.d == r.f || *r.d == '#'; }

bool Etape(Ligne r) {
    const size_t n = sizeof ETAPE - 1;
    return size_t(r.f - r.d) >= n && std::memcmp(r.d, ETAPE, n) == 0;
}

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
    if (chiffres == 0 || chiffres > 15 || (p < f && (*p == 'e' || *p == 'E' || *p == ','))) return nullptr;
    const double x = double(m) / P10[decimales];
    *v = moins ? -x : x;
    return p;
}

// ---------------------------------------------------------------- encodings

// UTF-16 by its byte-order mark, or, without one, by its NULs: text in the Latin range has a NUL
// in every other byte. 0: not UTF-16; 1 little-endian; 2 big-endian.
int Utf16(Octets data, size_t* bom) {
    *bom = 0;
    if (data.n >= 2 && data.p[0] == 0xFF && data.p[1] == 0xFE) return *bom = 2, 1;
    if (data.n >= 2 && data.p[0] == 0xFE && data.p[1] == 0xFF) return *bom = 2, 2;
    const size_t n = std::min<size_t>(data.n, 512) & ~size_t(1);
    if (n < 4) return 0;
    size_t pairs = 0, impairs = 0;
    for (size_t i = 0; i < n; i += 2) {
        pairs += data.p[i] == 0;
        impairs += data.p[i + 1] == 0;
    }
    if (impairs * 10 >= n / 2 * 9 && pairs == 0) return 1;
    if (pairs * 10 >= n / 2 * 9 && impairs == 0) return 2;
    return 0;
}

// UTF-16 code units from `p` (at most n bytes, an even count) as UTF-8; stops before a pair cut
// at the end. Lone surrogates become U+FFFD.
void VersUtf8(const unsigned char* p, size_t n, bool gros, std::string* out) {
    out->clear();
    out->reserve(n / 2 + 16);
    auto unite = [&](size_t i) -> unsigned { return gros ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]); };
    for (size_t i = 0; i + 1 < n; i += 2) {
        unsigned c = unite(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 3 >= n) break;
            const unsigned b = unite(i + 2);
            if (b >= 0xDC00 && b < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (b - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xDC00 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out->push_back(char(c));
        } else if (c < 0x800) {
            out->push_back(char(0xC0 | c >> 6));
            out->push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out->push_back(char(0xE0 | c >> 12));
            out->push_back(char(0x80 | (c >> 6 & 0x3F)));
            out->push_back(char(0x80 | (c & 0x3F)));
        } else {
            out->push_back(char(0xF0 | c >> 18));
            out->push_back(char(0x80 | (c >> 12 & 0x3F)));
            out->push_back(char(0x80 | (c >> 6 & 0x3F)));
            out->push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

// The text as UTF-8 without its byte-order mark: the bytes themselves, or (UTF-16) the first
// `limite` bytes re-encoded into `tampon`.
Ligne Texte(Octets data, int utf16, size_t limite, std::string* tampon) {
    const char* p = reinterpret_cast<const char*>(data.p);
    if (!utf16) {
        size_t d = data.n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
        return {p + d, p + data.n};
    }
    size_t bom = 0;
    Utf16(data, &bom);
    const size_t n = std::min(data.n - bom, limite) & ~size_t(1);
    VersUtf8(data.p + bom, n, utf16 == 2, tampon);
    return {tampon->data(), tampon->data() + tampon->size()};
}

// ---------------------------------------------------------------- first look

// A line of the window: its text and, for the separator chosen, its fields and which are numbers.
struct Vue {
    Ligne l;
    int64_t numero;
    bool commentaire, etape;
};

// Votes a line's separator from the characters in it: tab, then semicolon, then comma (unless it
// is the decimal mark, or the line reads as blank-separated numbers with decimal commas), then
// blanks.
char SeparateurDeLigne(Ligne l, char decimale, std::vector<Ligne>* champs) {
    const size_t n = size_t(l.f - l.d);
    if (std::memchr(l.d, '\t', n)) return '\t';
    if (std::memchr(l.d, ';', n)) return ';';
    if (decimale != ',' && std::memchr(l.d, ',', n)) {
        if (decimale == '.') return ',';
        // "1,5 2,25": blanks between numbers with decimal commas; "1, 2" is comma-separated
        Champs(l, ' ', false, champs);
        bool blancs = champs->size() >= 2;
        double v;
        for (const Ligne& c : *champs)
            if (!Nombre(c.d, c.f, true, &v)) blancs = false;
        return blancs ? ' ' : ',';
    }
    return ' ';
}

// "-12,345": digits, one comma, digits; what a column of decimal commas looks like, and also two
// integer columns.
bool EntierVirguleEntier(Ligne l, int64_t* avant) {
    const char* p = l.d;
    const bool moins = p < l.f && *p == '-';
    p += moins;
    const char* d = p;
    int64_t x = 0;
    while (p < l.f && unsigned(*p - '0') < 10 && p - d < 15) x = x * 10 + (*p++ - '0');
    if (p == d || p == l.f || *p != ',') return false;
    const char* q = ++p;
    while (p < l.f && unsigned(*p - '0') < 10) ++p;
    *avant = moins ? -x : x;
    return p > q && p == l.f;
}

bool Montante(const std::vector<double>& v) { return MonteCommeUnTemps(v.data(), int64_t(v.size())); }

int Refuse(ErreurImport* e, int lieu, int64_t position) {
    *e = {IMP_ERR_VIDE, lieu, position, ""};
    return IMP_ERR_VIDE;
}

}   // namespace

int AnalyseCsv(Octets data, FormatImport* f, ErreurImport* e, const ChoixTexte& choix) {
    FormatImport r;
    r.genre = IMPORT_CSV;
    r.choix = choix;
    size_t bom = 0;
    r.utf16 = Utf16(data, &bom);
    std::string tampon;
    // the window: whole lines of the first FENETRE_TEXTE bytes (UTF-16: twice as many bytes)
    const Ligne texte = Texte(data, r.utf16, size_t(FENETRE_TEXTE) * 2, &tampon);
    const char* debut = texte.d;
    const char* fin = texte.f;
    const bool entier = r.utf16 ? data.n - bom <= size_t(FENETRE_TEXTE) * 2 : fin - debut <= FENETRE_TEXTE;
    if (!entier) {
        const char* f2 = debut + std::min<int64_t>(fin - debut, FENETRE_TEXTE);
        const char* nl = f2;
        while (nl > debut && nl[-1] != '\n') --nl;
        if (nl == debut) return Refuse(e, LIEU_FENETRE, FENETRE_TEXTE);
        fin = nl;
    }
    // the lines of the window, up to the header limit and a sample of data rows after it
    std::vector<Vue> lignes;
    int64_t numero = 1;
    char sepIndique = 0;
    for (const char* p = debut; p < fin && numero <= LIGNES_ENTETE_MAX + LIGNES_ECHANTILLON; ++numero) {
        const char* nl = FinLigne(p, fin);
        const Ligne l = Rogne(p, nl);
        Vue v{{p, nl}, numero, Commentaire(l), Etape(l)};
        // "sep=;" on the first line: the separator, named by the spreadsheet that wrote it
        if (numero == 1) {
            Ligne s = l;
            if (s.f - s.d >= 2 && *s.d == '"' && s.f[-1] == '"') s = {s.d + 1, s.f - 1};
            if (s.f - s.d == 5 && strncasecmp(s.d, "sep=", 4) == 0 && std::strchr(",;\t ", s.d[4])) {
                sepIndique = s.d[4];
                v.commentaire = true;
            }
        }
        if (!v.commentaire && !v.etape && l.d < l.f && std::memchr(l.d, '"', size_t(l.f - l.d))) r.guillemets = true;
        r.etapes += v.etape;
        lignes.push_back(v);
        p = nl + (nl < fin);
    }
    const int64_t vues = lignes.empty() ? 1 : lignes.back().numero;

    // separator: asked, named by the file, or the vote of the lines that hold a number
    std::vector<Ligne> champs;
    char sep = choix.separateur ? choix.separateur : sepIndique;
    if (sep == ',' && choix.decimale == ',' && !r.guillemets) sep = 0;   // both cannot be commas
    if (!sep) {
        int voix[4] = {0, 0, 0, 0}, premier = -1;   // votes; the first line's separator breaks a tie
        const char seps[4] = {'\t', ';', ',', ' '};
        for (const Vue& v : lignes) {
            if (v.commentaire || v.etape) continue;
            const Ligne l = Rogne(v.l.d, v.l.f);
            const char s = SeparateurDeLigne(l, choix.decimale, &champs);
            Champs(l, s, r.guillemets, &champs);
            double x;
            bool nombre = false;
            for (const Ligne& c : champs) nombre = nombre || Nombre(c.d, c.f, s != ',' || r.guillemets, &x);
            if (!nombre) continue;
            const int k = int(std::find(seps, seps + 4, s) - seps);
            ++voix[k];
            if (premier < 0) premier = k;
        }
        int meilleur = int(std::max_element(voix, voix + 4) - voix);
        if (premier >= 0 && voix[premier] == voix[meilleur]) meilleur = premier;
        if (voix[meilleur] == 0) return Refuse(e, LIEU_LIGNES, std::min(vues, LIGNES_ENTETE_MAX));
        sep = seps[meilleur];
    }
    // a decimal comma where the separator leaves commas in the fields (or in quotes)
    bool virgule = choix.decimale != '.';

    // per line: fields and which are numbers; the lines with at least one
    struct Rangee {
        size_t ligne;
        std::vector<char> nombres;
        std::vector<double> valeurs;
        int champs;
    };
    std::vector<Rangee> rangees;
    int colonnes = 0;
    for (size_t i = 0; i < lignes.size(); ++i) {
        const Vue& v = lignes[i];
        if (v.etape && !rangees.empty()) break;   // stepped: the first step's rows only
        if (v.commentaire || v.etape) continue;
        Champs(Rogne(v.l.d, v.l.f), sep, r.guillemets, &champs);
        Rangee g{i, std::vector<char>(champs.size()), std::vector<double>(champs.size()), int(champs.size())};
        bool un = false;
        for (size_t k = 0; k < champs.size(); ++k) {
            g.nombres[k] = Nombre(champs[k].d, champs[k].f, virgule, &g.valeurs[k]);
            un = un || g.nombres[k];
        }
        if (!un) {
            if (rangees.empty()) continue;   // before the data: a header line
            if (rangees.size() >= size_t(LIGNES_ECHANTILLON)) break;
            continue;
        }
        if (rangees.empty() && v.numero > LIGNES_ENTETE_MAX) break;
        rangees.push_back(std::move(g));
        if (rangees.size() >= size_t(LIGNES_ECHANTILLON)) break;
    }
    if (rangees.empty()) return Refuse(e, LIEU_LIGNES, std::min(vues, LIGNES_ENTETE_MAX));
    for (const Rangee& g : rangees) colonnes = std::max(colonnes, g.champs);

    // numeric columns: a number in every row of the sample's second half (header blocks beside
    // the data end before it), else in at least half of the rows
    std::vector<char> numeriques(size_t(colonnes), 0);
    auto compte = [&](size_t de, size_t a, size_t seuil) {
        for (int k = 0; k < colonnes; ++k) {
            size_t n = 0;
            for (size_t j = de; j < a; ++j) n += k < rangees[j].champs && rangees[j].nombres[size_t(k)];
            numeriques[size_t(k)] = n >= seuil && n > 0;
        }
    };
    compte(rangees.size() / 2, rangees.size(), rangees.size() - rangees.size() / 2);
    if (std::find(numeriques.begin(), numeriques.end(), 1) == numeriques.end())
        compte(0, rangees.size(), (rangees.size() + 1) / 2);
    // the first data row: a number in every numeric column it has (a header row beside the data
    // has text in one of them)
    size_t premiere = 0;
    while (premiere + 1 < rangees.size()) {
        const Rangee& g = rangees[premiere];
        bool tous = true;
        for (int k = 0; k < g.champs; ++k)
            if (numeriques[size_t(k)] && !g.nombres[size_t(k)]) tous = false;
        if (tous) break;
        ++premiere;
    }
    // one row of numbers and nothing after it but comments: read as the series (text lines after it
    // are an error of that column, not dropped)
    bool uneRangee = rangees.size() == 1;
    for (size_t i = rangees[0].ligne + 1; uneRangee && i < lignes.size(); ++i)
        uneRangee = lignes[i].commentaire || lignes[i].etape;
    rangees.erase(rangees.begin(), rangees.begin() + std::ptrdiff_t(premiere));
    const Vue& d0 = lignes[rangees[0].ligne];

    // a single column of decimal commas or two integer columns: the first reading unless the
    // integers before the commas count up like an index; said to be ambiguous either way
    if (sep == ',' && !choix.separateur && !choix.decimale && !sepIndique && !r.guillemets && colonnes == 2) {
        std::vector<double> avant;
        bool forme = true;
        for (const Rangee& g : rangees) {
            int64_t a = 0;
            if (!EntierVirguleEntier(Rogne(lignes[g.ligne].l.d, lignes[g.ligne].l.f), &a)) {
                forme = false;
                break;
            }
            avant.push_back(double(a));
        }
        // a comma elsewhere in the window ("t,v", "Record Length,4") makes it comma-separated
        for (const Vue& v : lignes) {
            const Ligne l = Rogne(v.l.d, v.l.f);
            int64_t a = 0;
            if (!v.commentaire && !v.etape && std::memchr(l.d, ',', size_t(l.f - l.d)) && !EntierVirguleEntier(l, &a))
                forme = false;
        }
        if (forme) {
            r.ambigu = true;
            if (!Montante(avant)) {
                ChoixTexte c = choix;
                c.separateur = ' ';
                c.decimale = ',';
                ErreurImport e2;
                if (AnalyseCsv(data, f, &e2, c) == IMP_OK) {
                    f->choix = choix;
                    f->ambigu = true;
                    return IMP_OK;
                }
            }
        }
    }

    r.separateur = sep;
    r.colonnes = colonnes;
    r.numeriques = numeriques;
    r.ligneDonnees = d0.numero;
    r.debutDonnees = int64_t(d0.l.d - debut);
    r.ligneUnique = entier && uneRangee && colonnes >= 2;
    // stepped: reading starts at the first step line, each step counted there
    size_t premiereLigne = rangees[0].ligne;
    if (r.etapes)
        for (size_t i = 0; i < rangees[0].ligne; ++i)
            if (lignes[i].etape) {
                premiereLigne = i;
                r.ligneDonnees = lignes[i].numero;
                r.debutDonnees = int64_t(lignes[i].l.d - debut);
                break;
            }
    for (size_t i = 0; i < premiereLigne; ++i)
        if (r.entete.size() < LIGNES_ENTETE_MAX) r.entete.push_back(Garde(lignes[i].l));
    r.exportZempra = r.entete.size() == 1 && r.entete[0] == "index,code,volts" && colonnes == 3;
    // decimal commas seen; text beside the numbers
    for (const Rangee& g : rangees) {
        const Vue& v = lignes[g.ligne];
        Champs(Rogne(v.l.d, v.l.f), sep, r.guillemets, &champs);
        bool aCote = false;
        for (size_t k = 0; k < champs.size(); ++k) {
            if (g.nombres[k] && std::memchr(champs[k].d, ',', size_t(champs[k].f - champs[k].d)))
                r.virguleDecimale = true;
            if (!g.nombres[k] && !Vide(champs[k]) && k < numeriques.size() && !numeriques[k]) aCote = true;
        }
        r.enteteACote += aCote;
    }
    if (choix.decimale == ',') r.virguleDecimale = true;
    // the default column: the first numeric one that does not rise steadily; all rise: the last
    int premiereNum = -1, derniereNum = 0;
    r.colonneDefaut = -1;
    for (int k = 0; k < colonnes; ++k) {
        if (!numeriques[size_t(k)]) continue;
        if (premiereNum < 0) premiereNum = k;
        derniereNum = k;
        std::vector<double> v;
        for (const Rangee& g : rangees)
            if (k < g.champs && g.nombres[size_t(k)]) v.push_back(g.valeurs[size_t(k)]);
        if (r.colonneDefaut < 0 && !Montante(v)) r.colonneDefaut = k;
    }
    if (r.colonneDefaut < 0) r.colonneDefaut = premiereNum < 0 ? 0 : derniereNum;
    if (r.exportZempra) {
        r.colonneDefaut = 1;
        r.echelleDefaut = ECHELLE_CODES;
    }
    if (r.ligneUnique) {
        r.colonnes = 1;
        r.colonneDefaut = 0;
        r.numeriques = {1};
    }
    // an upper bound of the rows: at least one value per byte pair (one row: per field)
    const int64_t octets = r.utf16 ? int64_t(data.n) : int64_t(texte.f - texte.d);
    r.lignes = std::max<int64_t>((octets - r.debutDonnees) / 2 + 1, 2);
    for (size_t i = rangees[0].ligne; i < lignes.size() && r.apercu.size() < APERCU_MAX; ++i)
        if (!lignes[i].commentaire) r.apercu.push_back(Garde(lignes[i].l));
    const char* s = sep == '\t' ? "tab" : sep == ' ' ? "blanks" : nullptr;
    r.description = std::string("text, ") + std::to_string(r.colonnes) + (r.colonnes > 1 ? " columns" : " column") +
                    ", separator " + (s ? s : std::string(1, sep)) + (r.virguleDecimale ? ", decimal comma" : "") +
                    (r.ambigu ? ", ambiguous" : "");
    *f = std::move(r);
    return IMP_OK;
}

int LitColonneCsv(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e, int64_t auMoins) {
    if (colonne < 0 || colonne >= f.colonnes) {
        *e = {IMP_ERR_COLONNE, LIEU_LIGNE, f.ligneDonnees, std::to_string(colonne + 1)};
        return IMP_ERR_COLONNE;
    }
    std::string tampon;
    const Ligne texte = Texte(data, f.utf16, SIZE_MAX, &tampon);
    const char* p = texte.d + f.debutDonnees;
    const char* fin = texte.f;
    if (p > fin) p = fin;
    Valeurs v;
    v.v.reset(AlloueValeurs(std::max<int64_t>(f.lignes, 1)));
    if (!v.v) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    double* dst = v.v.get();
    int64_t n = 0;
    const char sep = f.separateur;
    const bool virgule = f.choix.decimale != '.';
    const bool guillemets = f.guillemets;
    auto faute = [&](int code, int64_t ligne, Ligne champ) {
        *e = {code, LIEU_LIGNE, ligne, std::string(champ.d, std::min<size_t>(size_t(champ.f - champ.d), 40))};
        return code;
    };
    int64_t ligne = f.ligneDonnees;
    if (f.ligneUnique) {
        // one row: its fields are the series (text fields before the first number are its name)
        const char* nl = FinLigne(p, fin);
        std::vector<Ligne> champs;
        Champs(Rogne(p, nl), sep, guillemets, &champs);
        for (const Ligne& c : champs) {
            double x;
            if (!Nombre(c.d, c.f, virgule, &x)) {
                if (n == 0) continue;
                return faute(Vide(c) ? IMP_ERR_COLONNE : IMP_ERR_NOMBRE, ligne, Rogne(c.d, c.f));
            }
            if (!std::isfinite(x)) return faute(IMP_ERR_NONFINI, ligne, Rogne(c.d, c.f));
            dst[n++] = x;
        }
        p = fin;
    }
    // stepped export: the rows after the step's line, up to the next one
    int etape = f.etapes ? 0 : 1;
    const int voulue = std::max(f.choix.pas, 1);
    if (!f.etapes && voulue > 1) {
        *e = {IMP_ERR_PAS, LIEU_AUCUN, 0, std::to_string(voulue)};
        return IMP_ERR_PAS;
    }
    for (; p < fin; ++ligne) {
        const char* nl = FinLigne(p, fin);
        const char* d = p;
        p = nl + (nl < fin);
        if (etape != voulue) {
            if (Etape(Rogne(d, nl))) ++etape;
            if (etape > voulue) break;
            continue;
        }
        // the column's field: from q to fc
        const Ligne r = Rogne(d, nl);
        if (Commentaire(r)) continue;   // blank or comment line
        if (f.etapes && Etape(r)) break;
        const char* q = d;
        const char* fc = nl;
        bool present = true;
        if (guillemets) {
            Ligne c;
            present = Champ(r, sep, guillemets, colonne, &c);
            q = c.d;
            fc = c.f;
        } else if (sep == ' ') {
            q = r.d;
            for (int k = 0; k < colonne && q < nl; ++k) {
                while (q < nl && !Blanc(*q)) ++q;
                while (q < nl && Blanc(*q)) ++q;
            }
            present = q < nl;
            fc = q;
            while (fc < nl && !Blanc(*fc)) ++fc;
        } else {
            for (int k = 0; k < colonne && present; ++k) {
                const void* s = std::memchr(q, sep, size_t(nl - q));
                present = s != nullptr;
                if (s) q = static_cast<const char*>(s) + 1;
            }
            const void* s = std::memchr(q, sep, size_t(nl - q));
            fc = s ? static_cast<const char*>(s) : nl;
        }
        if (!present) {
            if (n == 0) continue;   // a header row beside the data, for this column
            return faute(IMP_ERR_COLONNE, ligne, r);
        }
        double x;
        // fast paths: the number runs to the field's end (blanks after it allowed)
        const char* fn = Simple(q, fc, &x);
        if (fn && (fn == fc || Rogne(fn, fc).d == fc)) {
            dst[n++] = x;
            continue;
        }
        const auto rc = std::from_chars(q, fc, x);
        if (rc.ec != std::errc() || (rc.ptr != fc && Rogne(rc.ptr, fc).d != fc)) {
            if (!Nombre(q, fc, virgule, &x)) {
                if (n == 0) continue;
                const Ligne c = Rogne(q, fc);
                return faute(c.d == c.f ? IMP_ERR_COLONNE : IMP_ERR_NOMBRE, ligne, c.d == c.f ? r : c);
            }
        }
        if (!std::isfinite(x)) return faute(IMP_ERR_NONFINI, ligne, Rogne(q, fc));
        dst[n++] = x;
    }
    if (etape < voulue) {
        *e = {IMP_ERR_PAS, LIEU_AUCUN, 0, std::to_string(voulue)};
        return IMP_ERR_PAS;
    }
    if (n == 0) {
        *e = {IMP_ERR_VIDE, LIEU_AUCUN, 0, "column " + std::to_string(colonne + 1)};
        return IMP_ERR_VIDE;
    }
    if (n < auMoins || n > INT32_MAX) {
        *e = {IMP_ERR_TAILLE, LIEU_AUCUN, n, ""};
        return IMP_ERR_TAILLE;
    }
    v.n = n;
    *out = std::move(v);
    return IMP_OK;
}

double PasTempsCsv(Octets data, const FormatImport& f, int colonne) {
    if (f.exportZempra || f.ligneUnique) return 0;
    // the columns' names: the last header line
    std::vector<Ligne> noms;
    if (!f.entete.empty()) {
        const std::string& l = f.entete.back();
        Champs(Rogne(l.data(), l.data() + l.size()), f.separateur, f.guillemets, &noms);
    }
    for (int k = 0; k < f.colonnes; ++k) {
        if (k == colonne || size_t(k) >= f.numeriques.size() || !f.numeriques[size_t(k)]) continue;
        const bool nommee = size_t(k) < noms.size() && !Vide(noms[size_t(k)]);
        const double unite = nommee ? UniteTemps(std::string(noms[size_t(k)].d, noms[size_t(k)].f)) : 1.0;
        if (!(unite > 0)) continue;   // named, but not a time
        Valeurs v;
        ErreurImport e;
        if (LitColonneCsv(data, f, k, &v, &e) != IMP_OK || !MonteCommeUnTemps(v.v.get(), v.n)) continue;
        const double pas = (v.v[v.n - 1] - v.v[0]) / double(v.n - 1);
        // unnamed: an index steps by whole numbers, a time in seconds seldom does
        if (!nommee && pas == std::floor(pas) && v.v[1] - v.v[0] == std::floor(v.v[1] - v.v[0])) continue;
        return pas * unite;
    }
    return 0;
}
