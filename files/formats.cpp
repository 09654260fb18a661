// .arb waveform files and .trc oscilloscope traces.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

std::string titrePanel;
Echantillons waveformArray;
int64_t nbSampleTRC = 0;

namespace {

constexpr int POINTS_VUE = 2000;   // min/max pairs shown on the selection graph
int plotTrace = 0;

// Paths are kept as typed on case-sensitive systems: lowering them would name another file.
std::string CheminNormal(const std::string& path)
{
#if defined(_WIN32) || defined(__APPLE__)
    return QString::fromStdString(path).toLower().toStdString();
#else
    return path;
#endif
}

void Erreur(const char* const* texte) { MessagePopup(erreur[langue], texte[langue]); }

void DessineIntervalle(int64_t s, int64_t w)
{
    int p = Panel[panneau::TRACE];
    std::vector<double> x, y;
    VueDecimee(waveformArray.get(), s, s + w - 1, POINTS_VUE, &x, &y);
    DeleteGraphPlot(p, trace::GRAPHE, VAL_ALL_PLOTS, VAL_NO_DRAW);
    plotTrace = PlotXY(p, trace::GRAPHE, x.data(), y.data(), int(x.size()), VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE,
                       VAL_NO_POINT, VAL_SOLID, 1, VAL_BLUE);
    SetAxisScalingMode(p, trace::GRAPHE, VAL_XAXIS, VAL_MANUAL, double(s), double(s + w - 1));
}

void FermeSelection()
{
    waveformArray.reset();
    nbSampleTRC = 0;
    plotTrace = 0;
    RemovePopup(0);
}

}  // namespace

// ---------------------------------------------------------------- .arb

int EcritArb(const std::string& path, const double* buffer)
{
    unsigned char octets[TAILLE_ARB];
    for (int k = 0; k < NB_POINTS; ++k) {
        uint64_t v = std::bit_cast<uint64_t>(buffer[k]);
        for (int b = 0; b < 8; ++b) octets[8 * k + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return ARB_ERR_OUVERTURE;
    if (f.write(reinterpret_cast<const char*>(octets), TAILLE_ARB) != TAILLE_ARB) {
        f.cancelWriting();
        return ARB_ERR_ECRITURE;
    }
    return f.commit() ? ARB_OK : ARB_ERR_ECRITURE;
}

int LitArb(const std::string& path, double* buffer)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return ARB_ERR_OUVERTURE;
    if (f.size() != TAILLE_ARB) return ARB_ERR_TAILLE;
    QByteArray octets = f.read(TAILLE_ARB + 1);
    if (octets.size() != TAILLE_ARB) return ARB_ERR_TAILLE;
    const auto* o = reinterpret_cast<const unsigned char*>(octets.constData());
    for (int k = 0; k < NB_POINTS; ++k) {
        uint64_t v = 0;
        for (int b = 7; b >= 0; --b) v = (v << 8) | o[8 * k + b];
        buffer[k] = std::bit_cast<double>(v);
    }
    return ARB_OK;
}

void OuvertureArb(std::string path)
{
    SetWaitCursor(1);
    std::copy(tabTrace, tabTrace + NB_POINTS, tabTemp);
    DebutModif(etape_ouvrir);
    int r = LitArb(path, tabTrace);
    FinModif();
    if (r != ARB_OK) {
        SetWaitCursor(0);
        Erreur(r == ARB_ERR_TAILLE ? fich_format : fich_pbopen);
        return;
    }
    MinMax(tabTrace);
    path = CheminNormal(path);
    titrePanel = std::string(TITRE_APPLI) + " - " + NomBase(path);
    SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, titrePanel.c_str());
    MarqueEnregistre();
    MemoFichier(path);
    SetWaitCursor(0);
}

// ---------------------------------------------------------------- .trc

void LibereEchantillons::operator()(int32_t* p) const { std::free(p); }

Echantillons AlloueEchantillons(int64_t n)
{
    constexpr size_t page = size_t(2) << 20;
    const size_t taille = (size_t(n) * 4 + page - 1) / page * page;
    auto* p = static_cast<int32_t*>(std::aligned_alloc(page, taille));
#if defined(__linux__)
    if (p) madvise(p, taille, MADV_HUGEPAGE);
#endif
    return Echantillons(p);
}

int64_t NbEchantillonsTrc(int64_t size) { return size < ENTETE_TRC ? 0 : (size - ENTETE_TRC) / 4; }

int32_t DecodeMotTrc(uint32_t word)
{
    if (word == 0x80000000u) return 0;
    return (static_cast<int32_t>(word & 0xFFFFFu) - 0x80000) >> 4;
}

void DecodeTrc(const unsigned char* data, int64_t n, int32_t* out)
{
    // `data` may be `out` itself: each word is read before its sample is written.
    for (int64_t i = 0; i < n; ++i) {
        uint32_t w;
        std::memcpy(&w, data + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap32(w);
        const int32_t v = (static_cast<int32_t>(w & 0xFFFFFu) - 0x80000) >> 4;
        out[i] = w == 0x80000000u ? 0 : v;
    }
}

void ReparerTrc(int32_t* a, int64_t n)
{
    if (n <= 0) return;
    if (a[0] < 0) {
        for (int64_t i = 1; i < n; ++i) {
            if (a[i] >= -8192) {
                a[0] = a[i];
                break;
            }
        }
    }
    for (int64_t i = 1; i < n; ++i)
        if (a[i] < -8192) a[i] = a[i - 1];
}

void RegleDebutLargeur(int64_t n, int64_t* s, int64_t* w, bool startChanged)
{
    if (*s + *w - 1 >= n) {
        if (startChanged)
            *w = n - *s;
        else
            *s = n - *w;
    }
}

void ReechantillonneTrc(const int32_t* a, int64_t s, int64_t w, double* out)
{
    const int64_t N = NB_POINTS;
    if (w == N) {
        for (int64_t k = 0; k < N; ++k) out[k] = double(a[s + k]);
    } else if (w > N) {
        for (int64_t k = 0; k < N; ++k) out[k] = double(a[s + (w * k) / N]);
    } else {
        out[0] = double(a[s]);
        for (int64_t k = 1; k < N; ++k) out[k] = double(a[s + (w * (k - 1)) / N]);
    }
}

void VueDecimee(const int32_t* a, int64_t lo, int64_t hi, int buckets, std::vector<double>* x,
                std::vector<double>* y)
{
    x->clear();
    y->clear();
    if (hi < lo) return;
    const int64_t len = hi - lo + 1;
    if (len <= 2 * int64_t(buckets)) {
        x->reserve(len);
        y->reserve(len);
        for (int64_t i = lo; i <= hi; ++i) {
            x->push_back(double(i));
            y->push_back(double(a[i]));
        }
        return;
    }
    x->reserve(2 * buckets);
    y->reserve(2 * buckets);
    for (int b = 0; b < buckets; ++b) {
        const int64_t d = lo + len * b / buckets, f = lo + len * (b + 1) / buckets;   // [d, f)
        int32_t vMin = a[d], vMax = a[d];
        for (int64_t i = d + 1; i < f; ++i) {   // values first: this loop vectorises
            vMin = std::min(vMin, a[i]);
            vMax = std::max(vMax, a[i]);
        }
        int64_t iMin = d, iMax = d;
        while (a[iMin] != vMin) ++iMin;
        while (a[iMax] != vMax) ++iMax;
        const int64_t i1 = std::min(iMin, iMax), i2 = std::max(iMin, iMax);
        x->push_back(double(i1));
        y->push_back(double(a[i1]));
        x->push_back(double(i2));
        y->push_back(double(a[i2]));
    }
}

void OuvertureTrace(std::string path)
{
    SetWaitCursor(1);
    std::copy(tabTrace, tabTrace + NB_POINTS, tabTemp);
    QFile f(QString::fromStdString(path));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        SetWaitCursor(0);
        return;
    }
    const int64_t n = NbEchantillonsTrc(f.size());
    if (n < 2 || n > INT32_MAX) {   // the interval panel needs 2 samples; its fields are 32-bit
        SetWaitCursor(0);
        Erreur(fich_format);
        return;
    }
    // the samples are read straight into the array and decoded in place
    waveformArray = AlloueEchantillons(n);
    if (!waveformArray) {
        SetWaitCursor(0);
        Erreur(fich_pbopen);
        return;
    }
    char* dest = reinterpret_cast<char*>(waveformArray.get());
    int64_t lu = 0;
    if (f.seek(ENTETE_TRC)) {
        while (lu < 4 * n) {
            const qint64 r = f.read(dest + lu, 4 * n - lu);
            if (r <= 0) break;
            lu += r;
        }
    }
    f.close();
    if (lu != 4 * n) {
        waveformArray.reset();
        SetWaitCursor(0);
        Erreur(fich_pbopen);
        return;
    }
    nbSampleTRC = n;
    DecodeTrc(reinterpret_cast<const unsigned char*>(dest), n, waveformArray.get());
    ReparerTrc(waveformArray.get(), n);

    const int p = Panel[panneau::TRACE];
    SetCtrlAttribute(p, trace::LARGEUR, ATTR_MAX_VALUE, double(n));
    SetCtrlAttribute(p, trace::LARGEUR, ATTR_MIN_VALUE, 2.0);
    SetCtrlVal(p, trace::LARGEUR, int(n));
    SetCtrlAttribute(p, trace::DEBUT, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(p, trace::DEBUT, ATTR_MAX_VALUE, double(n - 2));
    SetCtrlVal(p, trace::DEBUT, 0);
    TradTrace();
    path = CheminNormal(path);
    titrePanel = std::string(TITRE_APPLI) + " : " + NomBase(path);
    SetPanelAttribute(p, ATTR_TITLE, titrePanel.c_str());
    DessineIntervalle(0, n);
    // y fitted once to the whole trace, which the first view shows
    SetAxisScalingMode(p, trace::GRAPHE, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0.0, 0.0);
    InstallPopup(p);
    MemoFichier(path);
    SetWaitCursor(0);
}

int TraitSelec(int panel, int control, int event, void*, int, int)
{
    if (event != EVENT_COMMIT || !waveformArray) return 0;
    int s = 0, w = 0;
    switch (control) {
    case trace::DEBUT:
    case trace::LARGEUR: {
        GetCtrlVal(panel, trace::DEBUT, &s);
        GetCtrlVal(panel, trace::LARGEUR, &w);
        int64_t s64 = s, w64 = w;
        RegleDebutLargeur(nbSampleTRC, &s64, &w64, control == trace::DEBUT);
        if (control == trace::DEBUT && w64 != w) SetCtrlVal(panel, trace::LARGEUR, int(w64));
        if (control == trace::LARGEUR && s64 != s) SetCtrlVal(panel, trace::DEBUT, int(s64));
        DessineIntervalle(s64, w64);
        break;
    }
    case trace::OK: {
        GetCtrlVal(panel, trace::DEBUT, &s);
        GetCtrlVal(panel, trace::LARGEUR, &w);
        int64_t s64 = std::clamp<int64_t>(s, 0, nbSampleTRC - 2);
        int64_t w64 = std::clamp<int64_t>(w, 2, nbSampleTRC - s64);
        DebutModif(etape_trace);
        ReechantillonneTrc(waveformArray.get(), s64, w64, tabTrace);
        FinModif();
        MinMax(tabTrace);
        SetPanelAttribute(Panel[panneau::PRINC], ATTR_TITLE, titrePanel.c_str());
        MarqueEnregistre();
        FermeSelection();
        break;
    }
    case trace::QUITTER:
        FermeSelection();
        break;
    default:
        break;
    }
    return 0;
}
ZEMPRA_CTRL_CALLBACK(TraitSelec);
