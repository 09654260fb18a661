// Loading .arb waveform files and .trc oscilloscope traces into the editor; the trace selection panel.
#include <QString>

#include <algorithm>

#include "editor/edition.h"
#include "editor/historique.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"

static_assert(NB_POINTS == POINTS_ARB, "the editor holds one .arb waveform");

Echantillons waveformArray;
int64_t nbSampleTRC = 0;

namespace {

constexpr int POINTS_VUE = 2000;   // min/max pairs shown on the selection graph
int plotTrace = 0;
std::string titrePanel;                  // the selection panel's title
std::string cheminSelection;             // the trace being selected from
NomEtape etapeSelection = etape_trace;   // undo step of the selection's OK

// Paths are kept as typed on case-sensitive systems: lowering them would name another file.
std::string CheminNormal(const std::string& path) {
#if defined(_WIN32) || defined(__APPLE__)
    return QString::fromStdString(path).toLower().toStdString();
#else
    return path;
#endif
}

void Erreur(const char* const* texte) { MessagePopup(erreur[langue], texte[langue]); }

void DessineIntervalle(int64_t s, int64_t w) {
    int p = Panel[panneau::TRACE];
    std::vector<double> x, y;
    VueDecimee(waveformArray.get(), s, s + w - 1, POINTS_VUE, &x, &y);
    DeleteGraphPlot(p, trace::GRAPHE, VAL_ALL_PLOTS, VAL_NO_DRAW);
    plotTrace = PlotXY(p, trace::GRAPHE, x.data(), y.data(), int(x.size()), VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE,
                       VAL_NO_POINT, VAL_SOLID, 1, VAL_BLUE);
    SetAxisScalingMode(p, trace::GRAPHE, VAL_XAXIS, VAL_MANUAL, double(s), double(s + w - 1));
}

void FermeSelection() {
    waveformArray.reset();
    nbSampleTRC = 0;
    plotTrace = 0;
    RemovePopup(0);
}

}   // namespace

// ---------------------------------------------------------------- .arb

void OuvertureArb(std::string path) {
    SetWaitCursor(1);
    CopieTravail();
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
    NommeDocument(path, NomBase(path));
    MarqueEnregistre();
    MemoFichier(path);
    SetWaitCursor(0);
}

// ---------------------------------------------------------------- .trc

void OuvertureTrace(std::string path) {
    SetWaitCursor(1);
    CopieTravail();
    Echantillons lus;
    int64_t n = 0;
    const int r = LitTrc(path, &lus, &n);
    if (r != TRC_OK) {
        SetWaitCursor(0);
        if (r == TRC_ERR_FORMAT) Erreur(fich_format);
        if (r == TRC_ERR_LECTURE) Erreur(fich_pbopen);
        return;
    }
    waveformArray = std::move(lus);
    nbSampleTRC = n;
    MontreSelection(path, etape_trace);
    SetWaitCursor(0);
}

void MontreSelection(std::string path, const char* const* etape) {
    etapeSelection = etape;
    const int64_t n = nbSampleTRC;
    const int p = Panel[panneau::TRACE];
    SetCtrlAttribute(p, trace::LARGEUR, ATTR_MAX_VALUE, double(n));
    SetCtrlAttribute(p, trace::LARGEUR, ATTR_MIN_VALUE, 2.0);
    SetCtrlVal(p, trace::LARGEUR, int(n));
    SetCtrlAttribute(p, trace::DEBUT, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(p, trace::DEBUT, ATTR_MAX_VALUE, double(n - 2));
    SetCtrlVal(p, trace::DEBUT, 0);
    TradTrace();
    path = CheminNormal(path);
    titrePanel = std::string(TITRE_APPLI) + " - " + NomBase(path);
    cheminSelection = path;
    SetPanelAttribute(p, ATTR_TITLE, titrePanel.c_str());
    DessineIntervalle(0, n);
    // y fitted once to the whole trace, which the first view shows
    SetAxisScalingMode(p, trace::GRAPHE, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0.0, 0.0);
    InstallPopup(p);
    MemoFichier(path);
}

int TraitSelec(int panel, int control, int event, void*, int, int) {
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
        DebutModif(etapeSelection);
        ReechantillonneTrc(waveformArray.get(), s64, w64, tabTrace);
        FinModif();
        MinMax(tabTrace);
        NommeDocument(cheminSelection, NomBase(cheminSelection));
        MarqueEnregistre();
        FermeSelection();
        break;
    }
    case trace::QUITTER: FermeSelection(); break;
    default: break;
    }
    return 0;
}
