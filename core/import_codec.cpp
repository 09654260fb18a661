/*
 * Turns a data file into the editor's points in stages: the path's extension gives a kind, an
 * analysis fills a FormatImport, one column is read as doubles, scaled to whole codes and
 * resampled. ImporteFichier runs the whole chain, and the dispatchers above it send each stage to
 * the reader for the kind. The FormatImport from the analysis has to be given, with the same
 * bytes, to the column and time step functions. Those bytes are a view of a mapping held by
 * FichierImport, so that object must outlive their use.
 */
#include "core/import_codec.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/fichier_regulier.h"

// Same extensions as GenreImport accepts; change both together, or a file matching this pattern
// comes back as IMPORT_AUCUN.
const char* const MOTIF_IMPORT =
    "*.csv;*.txt;*.tsv;*.dat;*.wav;*.flac;*.ogg;*.aif;*.aiff;*.au;*.caf;*.w64;*.npy;*.mat;*.isf;*.bin";

// Must stay free(): AlloueValeurs takes its memory from malloc or aligned_alloc.
void LibereValeurs::operator()(double* p) const { std::free(p); }

// Returns null when memory runs out; a count of zero or less still asks for one value.
double* AlloueValeurs(int64_t n) {
    constexpr size_t page = size_t(2) << 20;
    const size_t octets = size_t(std::max<int64_t>(n, 1)) * sizeof(double);
    if (octets < page) return static_cast<double*>(std::malloc(octets));
    // aligned_alloc wants a multiple of the alignment: 300000 values take 2400000 bytes, rounded
    // up to two pages of 2 MiB, 4194304.
    const size_t taille = (octets + page - 1) / page * page;
    auto* p = static_cast<double*>(std::aligned_alloc(page, taille));
#if defined(__linux__)
    // Only a hint, so its result is ignored: the block is usable either way.
    if (p) madvise(p, taille, MADV_HUGEPAGE);
#endif
    return p;
}

// Accepts a strictly rising series whose largest step is at most twice the smallest: 0, 1, 3
// passes, 0, 1, 3.5 does not. Two steps are the least that can be compared, hence n >= 3.
bool MonteCommeUnTemps(const double* v, int64_t n) {
    if (n < 3) return false;
    double mn = INFINITY, mx = 0;
    for (int64_t i = 1; i < n; ++i) {
        const double d = v[i] - v[i - 1];
        // Written as a negation so that a NaN difference is refused too.
        if (!(d > 0)) return false;
        mn = std::min(mn, d);
        mx = std::max(mx, d);
    }
    return mx <= 2 * mn;
}

int GenreImport(const std::string& path) {
    const QString p = QString::fromStdString(path);
    const int point = p.lastIndexOf('.');
    // A dot before the last separator belongs to a directory: "/data.v2/trace" has no extension.
    if (point < 0 || point < p.lastIndexOf('/') || point < p.lastIndexOf('\\')) return IMPORT_AUCUN;
    const QString ext = p.mid(point + 1).toLower();
    if (ext == "csv" || ext == "txt" || ext == "tsv" || ext == "dat") return IMPORT_CSV;
    if (ext == "npy") return IMPORT_NPY;
    if (ext == "mat") return IMPORT_MAT;
    if (ext == "isf") return IMPORT_ISF;
    if (ext == "bin") return IMPORT_BIN;
    for (const char* s : {"wav", "flac", "ogg", "aif", "aiff", "au", "caf", "w64"})
        if (ext == s) return IMPORT_SON;
    return IMPORT_AUCUN;
}

// `choix` matters to text files alone. A MAT variable's name has no place in this signature, which
// is why ImporteFichier calls AnalyseMat itself when it has one to pass.
int AnalyseImport(Octets data, int genre, FormatImport* f, ErreurImport* e, const ChoixTexte& choix) {
    switch (genre) {
    case IMPORT_CSV: return AnalyseCsv(data, f, e, choix);
    case IMPORT_SON: return AnalyseSon(data, f, e);
    case IMPORT_NPY: return AnalyseNpy(data, f, e);
    case IMPORT_MAT: return AnalyseMat(data, "", f, e);
    case IMPORT_ISF: return AnalyseIsf(data, f, e);
    case IMPORT_BIN: return AnalyseBin(data, f, e);
    default: *e = {IMP_ERR_TYPE, LIEU_AUCUN, 0, ""}; return IMP_ERR_TYPE;
    }
}

// Dispatches on the kind stored in `f` by the analysis, not on the path; ISF and BIN share one
// block reader.
int LitColonneImport(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e) {
    switch (f.genre) {
    case IMPORT_CSV: return LitColonneCsv(data, f, colonne, out, e);
    case IMPORT_SON: return LitCanalSon(data, colonne, out, e);
    case IMPORT_NPY: return LitColonneNpy(data, f, colonne, out, e);
    case IMPORT_MAT: return LitColonneMat(data, f, colonne, out, e);
    case IMPORT_ISF:
    case IMPORT_BIN: return LitBloc(data, f, colonne, out, e);
    default: *e = {IMP_ERR_TYPE, LIEU_AUCUN, 0, ""}; return IMP_ERR_TYPE;
    }
}

// Seconds per unit of a column named like a time, 0 for another name or an unknown unit. "Time
// (ms)" splits into the word "time" and the unit "ms", giving 1e-3; a bare "t" counts as seconds;
// "temperature" fails because the whole word must match.
double UniteTemps(const std::string& nom) {
    std::string s;
    for (char c : nom)
        if (c != '"' && c != '\'') s += char(std::tolower(static_cast<unsigned char>(c)));
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
    static const std::string_view mots[] = {"t",        "time",    "temps",    "zeit",    "tiempo",  "tempo",
                                            "s",        "sec",     "secs",     "second",  "seconds", "seconde",
                                            "secondes", "secondi", "segundos", "sekunden"};
    const std::string mot = s.substr(i, j - i);
    if (std::find(std::begin(mots), std::end(mots), mot) == std::end(mots)) return 0;
    // the unit: what follows, in brackets or after a blank, '_' or '/'
    std::string unite;
    for (size_t k = j; k < s.size(); ++k)
        if (!std::strchr(" _/()[]", s[k])) unite += s[k];
    struct Unite {
        std::string_view nom;
        double secondes;
    };
    // Micro is listed in two UTF-8 forms, the micro sign and the Greek letter mu, as files use
    // either.
    static const Unite unites[] = {
        {"", 1},      {"s", 1},     {"sec", 1}, {"ms", 1e-3}, {"us", 1e-6}, {"\xc2\xb5s", 1e-6}, {"\xce\xbcs", 1e-6},
        {"ns", 1e-9}, {"ps", 1e-12}};
    for (const Unite& u : unites)
        if (unite == u.nom) return u.secondes;
    return 0;
}

// Seconds between samples, or 0 when the file does not tell.
double PasTempsImport(Octets data, const FormatImport& f, int colonne) {
    switch (f.genre) {
    case IMPORT_SON: return f.frequence > 0 ? 1.0 / f.frequence : 0.0;
    case IMPORT_ISF:
    case IMPORT_BIN: return colonne >= 0 && size_t(colonne) < f.blocs.size() ? f.blocs[size_t(colonne)].pas : 0.0;
    case IMPORT_CSV: return PasTempsCsv(data, f, colonne);
    case IMPORT_MAT: {
        // another vector named like a time, as long as the series
        for (size_t k = 0; k < f.variables.size(); ++k) {
            const FormatImport::VariableMat& t = f.variables[k];
            // Shape and length are checked from the description first, so that only a plausible
            // candidate is read in full.
            if (int(k) == f.variable || !t.numerique || std::min(t.lignes, t.colonnes) != 1 ||
                std::max(t.lignes, t.colonnes) != f.lignes)
                continue;
            const double unite = UniteTemps(t.nom);
            if (!(unite > 0)) continue;
            // Selecting the time vector changes the format, so it is done on a copy and the
            // caller's selection stands.
            FormatImport g = f;
            ErreurImport e;
            Valeurs v;
            if (ChoisitVariableMat(&g, t.nom, &e) != IMP_OK || LitColonneMat(data, g, 0, &v, &e) != IMP_OK ||
                !MonteCommeUnTemps(v.v.get(), v.n))
                continue;
            // Mean step over n - 1 intervals: 0, 1, 2, 3 in ms gives 3 / 3 * 1e-3. The rising test
            // has ensured n >= 3.
            return (v.v[v.n - 1] - v.v[0]) / double(v.n - 1) * unite;
        }
        return 0;
    }
    default: return 0;
    }
}

// Scales finite values to codes -8192..8191; the caller checks that they are finite. Fitting sends
// a peak of 0.5 to 8191 (gain 16382), so -0.25 becomes -4095.5 and rounds to -4096; an all-zero
// series stays zero. Any scale other than fit or volts takes the values as codes already. False
// comes only from unusable volts settings, before `out` is touched.
bool EchelleCodes(const double* v, int64_t n, int echelle, double amplitude, double offset, int32_t* out) {
    double gain = 1.0, decal = 0.0, diviseur = 0.0;
    if (echelle == ECHELLE_AJUSTE) {
        double m = 0;
        for (int64_t i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
        // a largest magnitude so small that 8191 / m overflows (subnormal): divide by m first
        gain = m > 0 ? 8191.0 / m : 0.0;
        if (!std::isfinite(gain)) {
            gain = 8191.0;
            diviseur = m;
        }
    } else if (echelle == ECHELLE_VOLTS) {
        if (!(amplitude > 0) || !std::isfinite(amplitude) || !std::isfinite(offset)) return false;
        // `amplitude` is peak to peak: with amplitude 2 and offset 1, 2 V gives 8191 and 0 V gives
        // -8191.
        gain = 8191.0 / (amplitude / 2);
        if (!std::isfinite(gain)) return false;   // a subnormal amplitude
        decal = offset;
    }
    // nearest, ties to even, without a library call: limited first, then the 2^52 + 2^51 trick;
    // the values finite and the gain finite and not negative, no product is NaN
    constexpr double MAGIQUE = 6755399441055744.0;
    if (diviseur > 0) {
        for (int64_t i = 0; i < n; ++i) {
            const double c = std::clamp(v[i] / diviseur * gain, -8193.0, 8192.0);
            out[i] = int32_t(std::clamp((c + MAGIQUE) - MAGIQUE, -8192.0, 8191.0));
        }
        return true;
    }
    for (int64_t i = 0; i < n; ++i) {
        const double c = std::clamp((v[i] - decal) * gain, -8193.0, 8192.0);
        out[i] = int32_t(std::clamp((c + MAGIQUE) - MAGIQUE, -8192.0, 8191.0));
    }
    return true;
}

// `codes` is replaced only on success.
int CodesImport(const Valeurs& v, int echelle, double amplitude, double offset, Echantillons* codes, ErreurImport* e) {
    if (v.n < 2 || v.n > INT32_MAX) {
        *e = {IMP_ERR_TAILLE, LIEU_AUCUN, v.n, ""};
        return IMP_ERR_TAILLE;
    }
    // Must precede EchelleCodes: a NaN would pass through its clamps into an undefined conversion
    // to int.
    for (int64_t i = 0; i < v.n; ++i)
        if (!std::isfinite(v.v[i])) {
            *e = {IMP_ERR_NONFINI, LIEU_AUCUN, 0, ""};
            return IMP_ERR_NONFINI;
        }
    Echantillons a = AlloueEchantillons(v.n);
    if (!a) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    if (!EchelleCodes(v.v.get(), v.n, echelle, amplitude, offset, a.get())) {
        // EchelleCodes returns only false, so its amplitude tests are repeated here to name the
        // setting at fault: when the amplitude passes them, the offset is to blame.
        const bool offsetFaux = amplitude > 0 && std::isfinite(amplitude) && std::isfinite(8191.0 / (amplitude / 2));
        char detail[64];
        std::snprintf(detail, sizeof detail, "%s %g", offsetFaux ? "offset" : "amplitude",
                      offsetFaux ? offset : amplitude);
        *e = {IMP_ERR_ECHELLE, LIEU_AUCUN, 0, detail};
        return IMP_ERR_ECHELLE;
    }
    *codes = std::move(a);
    return IMP_OK;
}

// ---------------------------------------------------------------- files

struct FichierImport::Impl {
    QFile f;
    std::string chemin;
    void* carte = nullptr;
    size_t taille = 0;
    // Runs before the QFile member is destroyed; elsewhere than on Linux, QFile releases its own
    // mapping.
    ~Impl() {
#if defined(__linux__)
        if (carte) munmap(carte, taille);
#endif
    }
};

FichierImport::FichierImport() : d_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FichierImport::~FichierImport() = default;

// Opening again drops the previous Impl and its mapping, so bytes obtained earlier become invalid.
int FichierImport::ouvre(const std::string& path) {
    d_ = std::make_unique<Impl>();
    data_ = {};
    d_->chemin = path;
    const int o = OuvreFichierRegulier(d_->f, path);   // the name's bytes, as given
    if (o == REGULIER_ERR_TYPE) return IMP_ERR_TYPE;
    if (o != REGULIER_OK) return IMP_ERR_ABSENT;
    const qint64 n = d_->f.size();
    data_.chemin = d_->chemin.c_str();
    // A mapping of length zero is an error for mmap; an empty file therefore opens with no bytes
    // and is left to the analysis to judge.
    if (n == 0) return IMP_OK;
#if defined(__linux__)
    // mapped, read on demand: a first look touches the pages it reads (precharge() for the rest)
    void* c = mmap(nullptr, size_t(n), PROT_READ, MAP_PRIVATE, d_->f.handle(), 0);
    if (c == MAP_FAILED) return IMP_ERR_ABSENT;
    d_->carte = c;
    d_->taille = size_t(n);
    const auto* p = static_cast<const uchar*>(c);
#else
    const uchar* p = d_->f.map(0, n);
    if (!p) return IMP_ERR_ABSENT;
#endif
    data_ = {p, size_t(n), d_->chemin.c_str()};
    return IMP_OK;
}

// Purely a matter of speed: if both requests fail, pages still load as they are touched.
void FichierImport::precharge() {
#if defined(__linux__)
#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif
    // page tables filled at once: far fewer faults than page by page (older kernels: read ahead)
    if (d_->carte && madvise(d_->carte, d_->taille, MADV_POPULATE_READ) != 0)
        madvise(d_->carte, d_->taille, MADV_WILLNEED);
#endif
}

// `out` and the summary are written only once every check has passed.
int ImporteFichier(const std::string& path, const OptionsImport& o, double* out, ErreurImport* e) {
    FichierImport fichier;
    if (const int r = fichier.ouvre(path); r != IMP_OK) {
        *e = {r, LIEU_AUCUN, 0, ""};
        return r;
    }
    FormatImport f;
    const int genre = GenreImport(path);
    // A variable name given for another kind of file is refused rather than ignored.
    if (!o.variable.empty() && genre != IMPORT_MAT) {
        *e = {IMP_ERR_VARIABLE, LIEU_AUCUN, 0, o.variable};
        return IMP_ERR_VARIABLE;
    }
    const int a = genre == IMPORT_MAT ? AnalyseMat(fichier.octets(), o.variable, &f, e)
                                      : AnalyseImport(fichier.octets(), genre, &f, e, o.texte);
    if (a != IMP_OK) return a;
    const int colonne = o.colonne >= 0 ? o.colonne : f.colonneDefaut;
    const int echelle = o.echelle != ECHELLE_DEFAUT ? o.echelle : f.echelleDefaut;
    fichier.precharge();
    Valeurs v;
    if (const int r = LitColonneImport(fichier.octets(), f, colonne, &v, e); r != IMP_OK) return r;
    int64_t s = std::clamp<int64_t>(o.debut, 0, v.n - 2);
    int64_t w = o.largeur > 0 ? o.largeur : v.n - s;
    RegleDebutLargeur(v.n, &s, &w, true);
    // Keeps at least two samples and stays inside the series: with n = 1000 and s = 900, a width
    // of 500 becomes 100.
    w = std::clamp<int64_t>(w, 2, v.n - s);
    Echantillons codes;
    // The whole column is converted, not just the window: a fitted scale follows the column's
    // peak, and a non-finite value outside the window still fails the import.
    if (const int r = CodesImport(v, echelle, o.amplitude, o.offset, &codes, e); r != IMP_OK) return r;
    core::Reechantillonne(codes.get(), s, w, o.reechantillonnage, out);
    // Reports the column and scale really used, after defaults were resolved.
    if (o.resume) *o.resume = {f.genre, colonne, f.colonnes, v.n, echelle, f.description};
    return IMP_OK;
}
