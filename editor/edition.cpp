// Waveform buffers, main graph redraw and read-outs, Edit menu, Invert values, point table.
#include "editor/edition.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "editor/edition_int.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "langue/catalogue.h"
#include "langue/langue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

double tabTemp[NB_POINTS];
double fctMath[NB_POINTS];
int typeDessin = 2;
int start = 0;
int cursX = 0, precX = 0, precY = 0;
int plotmath = 0, segment = 0;

namespace {

int indexTab = 0;   // the point table's row being edited

double Arrondi(double v) {
    if (!std::isfinite(v)) return v;
    const double r = std::nearbyint(v);
    return r == 0.0 ? 0.0 : r;   // no "-0"
}

}   // namespace

std::string TexteArrondi(const char* prefix, double value) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%s%.0f", prefix, Arrondi(value));
    return buf;
}

std::string TexteEntier(const char* prefix, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, value);
    return buf;
}

namespace {

void Peint(const double* buffer) {
    const int p = Panel[panneau::PRINC];
    DeleteGraphPlot(p, princ::GRAPHE, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    plotmath = 0;
    segment = 0;
    PlotY(p, princ::GRAPHE, buffer, nbTab, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);

    double max = 0.0, min = 0.0;
    int imax = 0, imin = 0;
    MaxMin1D(buffer, nbTab, &max, &imax, &min, &imin);
    SetCtrlVal(p, princ::MAXX, TexteEntier("X = ", imax).c_str());
    SetCtrlVal(p, princ::MAXY, TexteArrondi("Y = ", max).c_str());
    SetCtrlVal(p, princ::MINX, TexteEntier("X = ", imin).c_str());
    SetCtrlVal(p, princ::MINY, TexteArrondi("Y = ", min).c_str());
    if (MesureActive()) MajBandeauSelection();   // the voltages at A and B
    MajSpectre(buffer);
}

}   // namespace

core::WaveformDocument& Document() {
    static core::WaveformDocument* d = [] {
        core::WaveformDocument* doc = &workspace().document();
        // One repaint per turn of the event loop, over whatever changed.
        QObject::connect(doc, &core::WaveformDocument::changed, doc, [](int, int) { Peint(tabTrace); });
        ConnecteHistorique(*doc);
        ConnecteSelection(*doc);
        return doc;
    }();
    return *d;
}

void MinMax(const double* buffer) {
    if (buffer != tabTrace) {
        Peint(buffer);
        return;
    }
    core::WaveformDocument& d = Document();
    d.touchAll();
    d.flush();
}

void Inverse() { GestionSelection(barre::ITEM_INVERSE); }

void GestionEdit(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
    case barre::ITEM_DESSIN:
    case barre::ITEM_SEGMENT: EntreeDessin(menuItem); break;
    case barre::ITEM_MATH: OuvreMath(); break;
    case barre::ITEM_INVERSE: Inverse(); break;
    case barre::ITEM_TABLEAU: OuvreTableau(); break;
    case barre::ITEM_FORMULE: OuvreFormule(); break;
    case barre::ITEM_SPECTRE: OuvreSpectre(); break;
    case barre::ITEM_ANNULER: Annuler(); break;
    case barre::ITEM_RETABLIR: Retablir(); break;
    case barre::ITEM_ZOOM_AVANT: ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_IN); break;
    case barre::ITEM_ZOOM_ARRIERE: ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_OUT); break;
    case barre::ITEM_ZOOM_TOUT: ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT); break;
    default: GestionSelection(menuItem); break;
    }
}

// ---------------------------------------------------------------- point table

std::string LigneTableau(int point, double value) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%5d : %5.0f", point, Arrondi(value));
    return buf;
}

std::string LigneTableau(int point, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5d : %5d", point, value);
    return buf;
}

int ValeurLigne(const std::string& row) {
    const auto sep = row.find(" : ");
    if (sep == std::string::npos) return 0;
    const char* debut = row.c_str() + sep + 3;
    char* fin = nullptr;
    const double v = std::strtod(debut, &fin);
    if (fin == debut || !std::isfinite(v)) return 0;
    if (v > VAL_MAX) return static_cast<int>(VAL_MAX);
    if (v < VAL_MIN) return static_cast<int>(VAL_MIN);
    return static_cast<int>(v);
}

void OuvreTableau() {
    SetWaitCursor(1);
    Copy1D(tabTrace, nbTab, tabTemp);
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<size_t>(nbTab));
    for (int i = 0; i < nbTab; ++i) lignes.push_back(LigneTableau(i, tabTrace[i]));
    SetListItems(Panel[panneau::TABLEAU], tableau::LISTE, lignes);
    SetWaitCursor(0);
    TradTableau();
    InstallPopup(Panel[panneau::TABLEAU]);
}

int TraitTableau(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case tableau::LISTE: {
        int index = -1;
        if (GetCtrlIndex(panel, tableau::LISTE, &index) < 0 || index < 0 || index >= nbTab) break;
        indexTab = index;
        char texte[1024] = "";
        GetLabelFromIndex(panel, tableau::LISTE, indexTab, texte);
        SetCtrlVal(Panel[panneau::TABNEW], tabnew::VAL, ValeurLigne(texte));
        TradTabnew();
        InstallPopup(Panel[panneau::TABNEW]);
        SetActiveCtrl(Panel[panneau::TABNEW], tabnew::VAL);   // ready for typing, whatever had the focus last time
        break;
    }
    case tableau::OK:
        DebutModif(etape_tableau);
        Copy1D(tabTemp, nbTab, tabTrace);
        FinModif();
        MinMax(tabTrace);
        HidePanel(panel);
        break;
    case tableau::QUITTER: HidePanel(panel); break;
    default: break;
    }
    return 0;
}

int TraitTabNew(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case tabnew::OK: {
        int v = 0;
        GetCtrlVal(panel, tabnew::VAL, &v);
        ReplaceListItem(Panel[panneau::TABLEAU], tableau::LISTE, indexTab, LigneTableau(indexTab, v).c_str(), indexTab);
        tabTemp[indexTab] = v;
        HidePanel(panel);
        break;
    }
    case tabnew::QUITTER: HidePanel(panel); break;
    default: break;
    }
    return 0;
}
