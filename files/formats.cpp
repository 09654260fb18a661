// Loading .arb waveform files and .trc oscilloscope traces into the editor; the trace selection panel.
#include <QObject>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/reechantillonnage.h"
#include "core/saisie.h"
#include "core/waveform.h"
#include "editor/edition.h"
#include "editor/historique.h"
#include "files/documents.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"

// Brings waveform files into the editor. An .arb file is read into a temporary buffer and copied
// into a document at once, as one undo step. A .trc file goes through a selection panel instead:
// its samples, like those of an import, are handed to MontreSelection, which hangs a
// SelectionTrace on the panel's controls. TraitSelec then answers the controls from that object,
// and no document is changed until OK resamples the chosen interval into Trace(). In both paths
// the target document is settled before Trace() is written, and marked as saved at the end.
static_assert(NB_POINTS == POINTS_ARB, "the editor holds one .arb waveform");

namespace {

constexpr int POINTS_VUE = 2000;   // min/max pairs shown on the selection graph

// The selection panel while it is open: the decoded trace, where it comes from and the undo step of
// its OK. Made when the panel opens, reached by the callbacks of its controls, gone when it closes (or
// with the panel).
struct SelectionTrace : QObject {
    // Takes over the samples. As a QObject child of the panel's widget, the object is deleted by
    // Qt if the panel goes first.
    SelectionTrace(QObject* panneau, Echantillons e, int64_t nombre, std::string ch, NomEtape et, double p)
        : QObject(panneau), echantillons(std::move(e)), n(nombre), chemin(std::move(ch)), etape(et), pas(p) {}
    Echantillons echantillons;
    int64_t n;
    std::string chemin;
    NomEtape etape;
    double pas;   // seconds between samples as the file gives them; 0: not given
};

// The controls whose callback needs the SelectionTrace; for a control that carries no object,
// TraitSelec does nothing. OK must stay in the list: MontreSelection looks there for an object
// left from an earlier opening.
constexpr int kControlesSelection[] = {trace::DEBUT,   trace::LARGEUR,  trace::OK,
                                       trace::QUITTER, trace::REECHANT, trace::LECTURE};

// With null, detaches: commits that still arrive are then ignored by TraitSelec.
void Attache(int panel, SelectionTrace* s) {
    for (int c : kControlesSelection) SetCtrlCallbackData(panel, c, s);
}

// Paths are kept as typed on case-sensitive systems: lowering them would name another file.
std::string CheminNormal(const std::string& path) {
#if defined(_WIN32) || defined(__APPLE__)
    return QString::fromStdString(path).toLower().toStdString();
#else
    return path;
#endif
}

void Erreur(const std::string& path, const char* const* texte) { ErreurFichier(path, texte[langue]); }

// Draws the `w` samples from `s`; the last index is included, so s = 100 and w = 50 show 100 to
// 149. The x axis is set to these bounds, while the y axis is left alone and keeps the scale
// fitted at opening, so heights stay comparable between intervals.
void DessineIntervalle(const SelectionTrace& t, int64_t s, int64_t w) {
    int p = Panel[panneau::TRACE];
    std::vector<double> x, y;
    VueDecimee(t.echantillons.get(), s, s + w - 1, POINTS_VUE, &x, &y);
    DeleteGraphPlot(p, trace::GRAPHE, VAL_ALL_PLOTS, VAL_NO_DRAW);
    PlotXY(p, trace::GRAPHE, x.data(), y.data(), int(x.size()), VAL_DOUBLE, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT,
           VAL_SOLID, 1, VAL_BLUE);
    SetAxisScalingMode(p, trace::GRAPHE, VAL_XAXIS, VAL_MANUAL, double(s), double(s + w - 1));
}

// The playback frequency that plays `w` samples at their own speed, offered when the file gives its time.
void OffreLecture(const SelectionTrace& t, int64_t w) {
    const int p = Panel[panneau::TRACE];
    const double f = core::Waveform::frequencyFor(double(w), t.pas);
    SetCtrlAttribute(p, trace::LECTURE, ATTR_VISIBLE, f > 0);
    // Written as a negation so that a NaN hides the control too.
    if (!(f > 0)) return;
    const QString hz = saisie::Ecrit(f, "Hz", 4, QChar::fromLatin1(marque_decimale[langue][0]));
    char texte[256];
    // The catalogue text is itself the format, so its entry in each language has to take exactly
    // one string.
    std::snprintf(texte, sizeof texte, sel_lecture[langue], hz.toUtf8().constData());
    SetCtrlAttribute(p, trace::LECTURE, ATTR_LABEL_TEXT, texte);
}

// Detaches before deleting, so that no control keeps a pointer to the freed object. `s` is dead on
// return.
void FermeSelection(int panel, SelectionTrace* s) {
    Attache(panel, nullptr);
    delete s;
    RemovePopup(0);
}

}   // namespace

// ---------------------------------------------------------------- .arb

void OuvertureArb(std::string path) {
    if (!FichierLisible(path)) return;
    SetWaitCursor(1);
    CopieTravail();
    // Read apart from the document: a file that fails halfway leaves the open waveform untouched.
    std::vector<double> lus(NB_POINTS);
    const int r = LitArb(path, lus.data());
    if (r != ARB_OK) {
        SetWaitCursor(0);
        Erreur(path, r == ARB_ERR_TAILLE ? fich_format : fich_pbopen);
        return;
    }
    // May make another document current, so it has to come before Trace() is asked for; DebutModif
    // and FinModif then enclose the copy as one undo step.
    DocumentPourOuvrir();
    DebutModif(etape_ouvrir);
    std::copy(lus.begin(), lus.end(), Trace());
    FinModif();
    MinMax(Trace());
    path = CheminNormal(path);
    NommeDocument(path, NomBase(path));
    // After the change is closed: the document now holds what the file holds, so there is nothing
    // to save.
    MarqueEnregistre();
    MemoFichier(path);
    SetWaitCursor(0);
}

// ---------------------------------------------------------------- .trc

void OuvertureTrace(std::string path) {
    if (!FichierLisible(path)) return;
    SetWaitCursor(1);
    CopieTravail();
    Echantillons lus;
    int64_t n = 0;
    const int r = LitTrc(path, &lus, &n);
    if (r != TRC_OK) {
        SetWaitCursor(0);
        if (r == TRC_ERR_FORMAT) Erreur(path, fich_format);
        if (r == TRC_ERR_LECTURE) Erreur(path, fich_pbopen);
        return;
    }
    // The samples change owner here. The 0.0 says that no time step is given.
    MontreSelection(path, etape_trace, std::move(lus), n, core::ReechantillonnageDefaut(path), 0.0);
    SetWaitCursor(0);
}

// Needs n >= 2, the smallest interval, and an n that fits the int controls. Returns as soon as the
// panel is up; the rest happens in TraitSelec.
void MontreSelection(std::string path, const char* const* etape, Echantillons echantillons, int64_t n,
                     core::Reechantillonnage methode, double pas) {
    const int p = Panel[panneau::TRACE];
    path = CheminNormal(path);
    void* avant = nullptr;
    GetCtrlCallbackData(p, trace::OK, &avant);
    // The panel is reused, so an object from an earlier opening may still hang on it; deleting
    // null does nothing when there is none.
    delete static_cast<SelectionTrace*>(avant);
    auto* s = new SelectionTrace(GetPanelWidget(p), std::move(echantillons), n, path, etape, pas);
    Attache(p, s);
    // Width runs from 2 to n and start from 0 to n - 2, so two samples are left after the last
    // start: with n = 1000, start stops at 998.
    SetCtrlAttribute(p, trace::LARGEUR, ATTR_MAX_VALUE, double(n));
    SetCtrlAttribute(p, trace::LARGEUR, ATTR_MIN_VALUE, 2.0);
    SetCtrlVal(p, trace::LARGEUR, int(n));
    SetCtrlAttribute(p, trace::DEBUT, ATTR_MIN_VALUE, 0.0);
    SetCtrlAttribute(p, trace::DEBUT, ATTR_MAX_VALUE, double(n - 2));
    SetCtrlVal(p, trace::DEBUT, 0);
    TradTrace();
    SetCtrlVal(p, trace::REECHANT, int(methode));
    SetCtrlVal(p, trace::LECTURE, 0);
    OffreLecture(*s, n);
    const std::string titre = std::string(TITRE_APPLI) + " - " + NomBase(path);
    SetPanelAttribute(p, ATTR_TITLE, titre.c_str());
    DessineIntervalle(*s, 0, n);
    // y fitted once to the whole trace, which the first view shows
    SetAxisScalingMode(p, trace::GRAPHE, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0.0, 0.0);
    InstallPopup(p);
    MemoFichier(path);
}

int TraitSelec(int panel, int control, int event, void* callbackData, int, int) {
    auto* t = static_cast<SelectionTrace*>(callbackData);
    if (event != EVENT_COMMIT || !t) return 0;
    int s = 0, w = 0;
    switch (control) {
    case trace::DEBUT:
    case trace::LARGEUR: {
        GetCtrlVal(panel, trace::DEBUT, &s);
        GetCtrlVal(panel, trace::LARGEUR, &w);
        int64_t s64 = s, w64 = w;
        // The field just committed is the reference: the other one is written back if the rule had
        // to move it.
        RegleDebutLargeur(t->n, &s64, &w64, control == trace::DEBUT);
        if (control == trace::DEBUT && w64 != w) SetCtrlVal(panel, trace::LARGEUR, int(w64));
        if (control == trace::LARGEUR && s64 != s) SetCtrlVal(panel, trace::DEBUT, int(s64));
        DessineIntervalle(*t, s64, w64);
        OffreLecture(*t, w64);
        break;
    }
    case trace::OK: {
        GetCtrlVal(panel, trace::DEBUT, &s);
        GetCtrlVal(panel, trace::LARGEUR, &w);
        // Start is bounded first because the width's limit depends on it: with n = 1000, start 900
        // and width 500 give 900 and 100.
        int64_t s64 = std::clamp<int64_t>(s, 0, t->n - 2);
        int64_t w64 = std::clamp<int64_t>(w, 2, t->n - s64);
        int methode = 0, lecture = 0;
        GetCtrlVal(panel, trace::REECHANT, &methode);
        GetCtrlVal(panel, trace::LECTURE, &lecture);
        DocumentPourOuvrir();
        DebutModif(t->etape);
        core::Reechantillonne(t->echantillons.get(), s64, w64, core::Reechantillonnage(std::clamp(methode, 0, 2)),
                              Trace());
        FinModif();
        MinMax(Trace());
        // the interval at its own speed, when offered and asked for
        const double f = core::Waveform::frequencyFor(double(w64), t->pas);
        // Tested again because hiding the box does not untick it: a tick alone does not prove that
        // a frequency exists for this width.
        if (lecture && f > 0) {
            core::Playback r = Document().playback();
            r.frequency = f;
            Document().setPlayback(r);
        }
        NommeDocument(t->chemin, NomBase(t->chemin));
        MarqueEnregistre();
        // Frees `t`, so its path and step must have been used by now.
        FermeSelection(panel, t);
        break;
    }
    case trace::QUITTER: FermeSelection(panel, t); break;
    default: break;
    }
    return 0;
}
