// The presenter, main graph redraw and read-outs, Edit menu, Invert values, point table.
#include "editor/edition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QPointer>

#include "core/frequences.h"
#include "editor/comparaison.h"
#include "editor/editeur.h"
#include "editor/edition_int.h"
#include "editor/historique.h"
#include "editor/selection.h"
#include "editor/unites.h"
#include "instrument/models.h"
#include "langue/catalogue.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/traduction.h"
#include "shell/workspace.h"

namespace {

constexpr int COULEUR_ECRETAGE = 0xFFC8C8;   // light red, under the grid

// The presenters' working buffers (editeur.h), made with the first.
struct Tampons {
    double travail[core::kPoints] = {};
    double math[core::kPoints] = {};
};
// Made on first call and held by a plain pointer that runs no destructor at exit, so the tabTemp
// and fctMath pointers of a presenter destroyed late still point at live memory.
Tampons& Partages() {
    static Tampons* t = new Tampons;
    return *t;
}

// The units the main graph's axes were last given (Unites).
struct Axes {
    // The defaults match nothing MontreUnites computes: langue is -1 here, while the real one
    // indexes the text tables. Assigning a default Axes therefore forces the next write of the
    // axes.
    double x = -1, y = -1, origine = 0;
    int langue = -1;
    bool operator==(const Axes&) const = default;
};
Axes& AxesEcrits() {
    static Axes a;
    return a;
}

// The presenter whose document the main window's views show.
QPointer<Editeur>& Presente() {
    // A QPointer, because a presenter dies with its document: the pointer then turns null by
    // itself, and a test before use is enough.
    static QPointer<Editeur> e;
    return e;
}

// Rounds in the current floating-point mode, by default halves to even: 2.5 gives 2, 3.5 gives 4,
// and -0.3 gives -0, returned as 0. Infinities and NaN pass through for the caller to print.
double Arrondi(double v) {
    if (!std::isfinite(v)) return v;
    const double r = std::nearbyint(v);
    return r == 0.0 ? 0.0 : r;   // no "-0"
}

}   // namespace

std::string TexteArrondi(const char* prefix, double value) {
    // Room for the longest finite double in %.0f, 309 digits and a sign, after a short prefix;
    // snprintf cuts anything longer.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%s%.0f", prefix, Arrondi(value));
    return buf;
}

std::string TexteEntier(const char* prefix, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, value);
    return buf;
}

// Parenting to the document does two jobs: it deletes the presenter along with the document, and
// it lets De find it again among the document's children.
Editeur::Editeur(core::WaveformDocument& doc)
    : QObject(&doc), tabTemp(Partages().travail), fctMath(Partages().math), doc_(doc), montre(doc.data()) {
    comparaison_ = new Comparaison(*this);
    // The one place the editor's views follow the current document: the one shown leaves them, the new
    // one takes them.
    static bool suit = false;
    // Connected once for the whole program, with the workspace as context, so the link outlives
    // the presenter that happened to make it. One connection for each presenter would run the
    // handover several times for a single change.
    if (!suit) {
        suit = true;
        QObject::connect(&workspace(), &Workspace::currentDocumentChanged, &workspace(), [](core::WaveformDocument* d) {
            // De may build the presenter right here, for a document shown for the first time. The
            // outgoing one must retire before Affiche runs: Affiche replaces Presente, and the
            // drawing to be kept sits in a buffer both presenters share.
            Editeur& e = De(*d);
            if (Presente() && Presente() != &e) Presente()->Retire();
            e.Affiche();
        });
    }
    // A presenter that is not current ignores the change and loses nothing: Affiche resets
    // langueDite_, compares the axes' language and rebuilds the Undo and Redo items when its
    // document is shown.
    connect(&workspace(), &Workspace::languageChanged, this, [this](int) {
        if (EstCourant(doc_)) Retraduit();
    });
    // One repaint per turn of the event loop, over whatever changed; a document not shown is painted
    // when it is.
    connect(&doc_, &core::WaveformDocument::changed, this, [this](int, int) {
        if (EstCourant(doc_)) Peint(doc_.data());
    });
    // The clipping marks and the spectrum's hertz follow the amplitude and offset; in volts / seconds the
    // axes, the read-outs and the table follow the playback settings too.
    connect(&doc_, &core::WaveformDocument::playbackChanged, this, [this] {
        if (!EstCourant(doc_)) return;
        // Uses montre and not the document's points, so that a draft on screen keeps its own marks
        // and spectrum when the amplitude changes.
        MarqueEcretage(montre);
        MajSpectre(montre);
        // In codes and points, neither the axes nor the read-outs depend on the playback settings,
        // so there is nothing to write.
        if (Panel[panneau::PRINC] > 0 && VueEnVolts()) Unites();
    });
    ConnecteHistorique(doc_);
    ConnecteSelection(doc_);
}

Editeur::~Editeur() = default;

Editeur& Editeur::De(core::WaveformDocument& doc) {
    // The null QString matches a child of whatever name, so the type and the direct parentage
    // decide. This lookup is what holds each document to one presenter.
    if (Editeur* e = doc.findChild<Editeur*>(QString(), Qt::FindDirectChildrenOnly)) return *e;
    return *new Editeur(doc);
}

Editeur& editeurCourant() { return Editeur::De(workspace().document()); }

bool EstCourant(const core::WaveformDocument& d) { return &workspace().document() == &d; }

// Closes what is under way before the view is saved: first a drag, then a drawing, which has to
// reach the document while the shared working copy still holds it.
void Editeur::Retire() {
    if (Presente() == this) Presente() = nullptr;
    if (pointGlisse_ >= 0) {   // a point dragged: its step ends here
        pointGlisse_ = -1;
        doc_.endEdit();
    }
    SortieDessin(true);
    plotmath = segment = 0;   // the graph's plots are the next document's
    const int p = Panel[panneau::PRINC];
    // Both ranges must be read for the view to count as kept. If the panel is not loaded or a read
    // fails, vueGardee_ is false and the next Affiche fits the graph to the whole curve instead.
    vueGardee_ = p > 0 && GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &vue_[0], &vue_[1]) >= 0 &&
                 GetAxisScalingMode(p, princ::GRAPHE, VAL_LEFT_YAXIS, nullptr, &vue_[2], &vue_[3]) >= 0;
}

// Takes over controls shared by all presenters. The cached texts and runs are first matched to
// what is on screen, then callbacks, units, curve, view and cursor follow. Without that first step
// MarqueEcretage could find its own old text unchanged and leave the other document's text
// standing.
void Editeur::Affiche() {
    Presente() = this;
    const int p = Panel[panneau::PRINC];
    if (p <= 0) return;
    // What another presenter wrote on the shared strip, shading and tooltip: what this one compares with.
    GetGraphShading(p, princ::GRAPHE, &ecretage_);
    GetCtrlVal(p, princ::ECRETAGE, &texteEcretage_);
    // No language has this number, so MarqueEcretage writes the tooltip again even when the limits
    // are the same.
    langueDite_ = -1;
    montre = doc_.data();
    DonneesRappel();
    MontreUnites();   // Peint writes the read-outs and the comparison
    Peint(doc_.data());
    // This document's view, the graph drawn again only when it differs.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // With automatic y, a difference in the y range alone is ignored below, since that range
    // follows the values in view; a difference in x still restores the view.
    GetAxisScalingMode(p, princ::GRAPHE, VAL_XAXIS, nullptr, &x0, &x1);
    GetAxisScalingMode(p, princ::GRAPHE, VAL_LEFT_YAXIS, nullptr, &y0, &y1);
    if (!vueGardee_)
        ZoomGraph(p, princ::GRAPHE, VAL_ZOOM_FIT);
    else if (x0 != vue_[0] || x1 != vue_[1] || (!autoY_ && (y0 != vue_[2] || y1 != vue_[3])))
        SetGraphView(p, princ::GRAPHE, vue_[0], vue_[1], vue_[2], vue_[3]);
    // Cursor 1 on its point of this document.
    cursX = std::clamp(cursX, 0, nbTab - 1);
    // The mode is set aside while the cursor is placed freely, then put back. This initial value
    // is the one restored if the read writes nothing.
    int mode = VAL_SNAP_TO_POINT;
    GetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, &mode);
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, VAL_FREE_FORM);
    SetGraphCursor(p, princ::GRAPHE, 1, cursX, doc_.data()[cursX]);
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, mode);
    SetCtrlVal(p, princ::CURSX, LitX(cursX).c_str());
    SetCtrlVal(p, princ::CURSY, LitY(doc_.data()[cursX]).c_str());
    VueSelection(doc_);
    MajTitre();
    MajMenuHistorique();
}

// Safe to repeat after a reload: a presenter already shown keeps its place, and clearing the
// record of the axes makes Unites write them on the new panels even if the units have not changed.
void Editeur::Attache() {
    DonneesRappel();
    if (!Presente()) Presente() = this;
    AxesEcrits() = {};   // the panels may be new
    Unites();
}

// The panels and the menu exist once for all documents, so their callback data must be pointed
// here each time another document is shown; otherwise a click would still act on the previous one.
void Editeur::DonneesRappel() {
    const int p = Panel[panneau::PRINC];
    for (CtrlCallbackPtr f : {TraitGraph, TimerTrace, TraitModifCourbe, TraitApercu}) SetCtrlsCallbackData(p, f, this);
    SetCtrlsCallbackData(Panel[panneau::MATH], TraitMath, this);
    SetCtrlsCallbackData(Panel[panneau::FORMULE], TraitFormule, this);
    SetCtrlsCallbackData(Panel[panneau::SPECTRE], TraitSpectre, this);
    SetCtrlsCallbackData(Panel[panneau::TABLEAU], TraitTableau, this);
    SetCtrlsCallbackData(Panel[panneau::TABNEW], TraitTabNew, this);
    SetMenuItemsCallbackData(menu, GestionEdit, this);
}

std::string Editeur::LitX(double point) const { return LectureX(point, doc_.playback(), VueEnVolts()); }

std::string Editeur::LitY(double valeur) const { return LectureY(valeur, doc_.playback(), VueEnVolts()); }

void Editeur::ChoisitUnites(bool volts) {
    ChoisitVueEnVolts(volts);
    Unites();
}

void Editeur::Unites() {
    if (!MontreUnites()) return;
    Lectures(montre ? montre : doc_.data());
    comparaison_->Actualise();
}

// Updates the menu ticks, the axes, the x read-out and an open point table. Affiche calls it alone
// because Peint follows and writes the rest; Unites adds the read-outs and the comparison.
bool Editeur::MontreUnites() {
    const int p = Panel[panneau::PRINC];
    if (p <= 0 || menu <= 0) return false;   // not loaded yet: the settings file is not read before its folder is known
    const bool volts = VueEnVolts();
    SetMenuBarAttribute(menu, barre::ITEM_CODES, ATTR_CHECKED, volts ? 0 : 1);
    SetMenuBarAttribute(menu, barre::ITEM_VOLTS, ATTR_CHECKED, volts ? 1 : 0);
    // Axis values: seconds = seconds(point), volts from codes as fromVolts maps them (a straight line).
    const core::Playback& r = doc_.playback();
    // Taken as the difference between two neighbouring points, so the step agrees with whatever
    // Waveform::seconds computes.
    const double sParPoint = core::Waveform::seconds(1.0, r.frequency) - core::Waveform::seconds(0.0, r.frequency);
    // The straight line is inverted from two samples. If 0 V maps to code 100 and 1 V to code
    // 1100, c0 is 100, a code is worth 0.001 V and the origin is -0.1 V, so code 600 reads 600 x
    // 0.001 - 0.1 = 0.5 V.
    const double c0 = core::Waveform::fromVolts(0.0, r.amplitude, r.offset);
    const double vParCode = 1.0 / (core::Waveform::fromVolts(1.0, r.amplitude, r.offset) - c0);
    // Written when they change (another document's playback settings, the language; Attache writes them).
    const Axes axes{volts ? sParPoint : 0.0, volts ? vParCode : 0.0, volts ? -c0 * vParCode : 0.0, langue};
    // In codes the three scale values are 0, so changed playback settings alone cause no rewrite
    // there.
    if (!(axes == AxesEcrits())) {
        AxesEcrits() = axes;
        SetGraphAxisUnits(p, princ::GRAPHE, VAL_XAXIS, axes.x, 0.0, "s", axe_temps[langue]);
        SetGraphAxisUnits(p, princ::GRAPHE, VAL_LEFT_YAXIS, axes.y, axes.origine, "V", axe_tension[langue]);
    }
    // While drawing, this read-out belongs to the drawing cursor and is left alone.
    if (typeDessin == 2) SetCtrlVal(p, princ::CURSX, LitX(cursX).c_str());
    if (Panel[panneau::TABLEAU] > 0) {
        int visible = 0;
        GetPanelAttribute(Panel[panneau::TABLEAU], ATTR_VISIBLE, &visible);
        // A hidden table needs nothing: OuvreTableau fills it afresh. An open one is refilled from
        // the working copy, so edits not yet confirmed survive the change of units.
        if (visible) RemplitTableau(true);
    }
    return true;
}

// Full redraw of the main window's views from one buffer. The reference is traced before the curve
// so that the curve lies over it.
void Editeur::Peint(const double* buffer) {
    const int p = Panel[panneau::PRINC];
    // Deletes the preview and rubber-band plots too, hence the two handles zeroed below: a later
    // delete through an old handle would name a plot that is gone. The delayed draw leaves the
    // repaint to the plots that follow.
    DeleteGraphPlot(p, princ::GRAPHE, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    plotmath = 0;
    segment = 0;
    comparaison_->Trace();
    PlotY(p, princ::GRAPHE, buffer, nbTab, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1, VAL_RED);
    DessineApercu(buffer);
    MontreVue();
    Lectures(buffer);
    MarqueEcretage(buffer);
    comparaison_->Bandeau(buffer);
    MajSpectre(buffer);
}

void Editeur::Lectures(const double* buffer) {
    const int p = Panel[panneau::PRINC];
    double max = 0.0, min = 0.0;
    int imax = 0, imin = 0;
    MaxMin1D(buffer, nbTab, &max, &imax, &min, &imin);
    SetCtrlVal(p, princ::MAXX, LitX(imax).c_str());
    SetCtrlVal(p, princ::MAXY, LitY(max).c_str());
    SetCtrlVal(p, princ::MINX, LitX(imin).c_str());
    SetCtrlVal(p, princ::MINY, LitY(min).c_str());
    // SuitCurseur reads the document's values, so it is skipped when a draft is shown, whose curve
    // may differ at that point.
    if (buffer == doc_.data()) SuitCurseur();
    if (MesureActive()) MajBandeauSelection(doc_);   // the voltages at A and B
}

// Without an open generator, the limit is that of the first model in the table, channel CH1. With
// one, the channel comes from the send panel when it is loaded, otherwise CH1. `quelle` may be
// null when the caller wants just the voltage.
double LimiteSortie(LimiteCanal* quelle) {
    Generateur& g = workspace().generateur();
    const bool ouvert = g.Pcom();
    int canal = 0;
    if (ouvert && Panel[panneau::ENVARB] > 0) {
        int jouer = 0;
        GetCtrlVal(Panel[panneau::ENVARB], envarb::CANAL, &jouer);
        // Choices 1 and 2 both give index 1, CH2; any other value gives index 0, CH1.
        canal = jouer == 1 || jouer == 2 ? 1 : 0;
    }
    const instrument::Model& m = ouvert ? g.instrument().model() : instrument::kModels[0];
    // A model with a single channel brings index 1 back to min(1, 0) = 0, which keeps the read of
    // limits in range.
    canal = std::min(canal, m.channels - 1);
    if (quelle) *quelle = {m.limits[canal].peak, canal, ouvert};
    return m.limits[canal].peak;
}

// Each of the three outputs, shading, strip text and tooltip, is compared with what was last
// written and touched when it differs, since this runs at each repaint.
void Editeur::MarqueEcretage(const double* buffer) {
    const int p = Panel[panneau::PRINC];
    if (p <= 0 || !buffer) return;
    LimiteCanal l;
    const double crete = LimiteSortie(&l);
    const core::Playback& r = doc_.playback();
    const core::Waveform::Clipping c = core::Waveform::clipping(buffer, nbTab, r.amplitude, r.offset, crete, &runs_);
    // The graph and the overview strip share one record of the runs, so they must be shaded
    // together.
    if (runs_ != ecretage_) {
        ecretage_ = runs_;
        SetGraphShading(p, princ::GRAPHE, ecretage_, COULEUR_ECRETAGE);
        SetGraphShading(p, princ::APERCU, ecretage_, COULEUR_ECRETAGE);
    }
    int n = 0;
    // Runs include both ends: one from 10 to 14 counts 5 points.
    for (const auto& [a, b] : runs_) n += b - a + 1;
    std::string texte;
    if (n > 0) {
        char t[512];
        std::snprintf(t, sizeof t, ecretage_bandeau[langue], n, c.aboveCodes + c.belowCodes,
                      c.aboveVolts + c.belowVolts, FormatNumber(crete, "%g").c_str());
        texte = t;
    }
    // With nothing clipped the text is empty, which clears an earlier message.
    if (texte != texteEcretage_) {
        texteEcretage_ = texte;
        SetCtrlVal(p, princ::ECRETAGE, texte.c_str());
    }
    // The tooltip names the limits, written again when they or the language change.
    if (!(l == limiteDite_) || langueDite_ != langue) {
        limiteDite_ = l;
        langueDite_ = langue;
        char t[512];
        // The channel name is passed with either format; printf ignores a trailing argument its
        // format does not use.
        std::snprintf(t, sizeof t, l.generateur ? ecretage_canal[langue] : ecretage_sans_generateur[langue],
                      FormatNumber(crete, "%g").c_str(), l.canal ? "CH2" : "CH1");
        SetCtrlAttribute(p, princ::ECRETAGE, ATTR_TOOLTIP_TEXT, t);
    }
}

// The choice is static, so it holds for whichever document is shown next; Affiche reads it when it
// compares views.
void Editeur::AutoEchelle(bool on) {
    autoY_ = on;
    SetMenuBarAttribute(menu, barre::ITEM_AUTO_Y, ATTR_CHECKED, on ? 1 : 0);
    SetGraphAutoY(Panel[panneau::PRINC], princ::GRAPHE, on ? 1 : 0);
}

// Outside the drawing modes, cursor 1 and its read-out stay on the point they name, whatever changed
// its value (a model, Reverse, Paste, an import, Undo).
void Editeur::SuitCurseur() {
    if (typeDessin != 2 || cursX < 0 || cursX >= nbTab) return;
    const int p = Panel[panneau::PRINC];
    const double y = doc_.data()[cursX];
    SetCtrlVal(p, princ::CURSY, LitY(y).c_str());
    double cx = 0.0, cy = 0.0;
    // Moves the cursor when it still stands on cursX and its height is out of date. A cursor at
    // another x, or already at the right height, is left where it is.
    if (GetGraphCursor(p, princ::GRAPHE, 1, &cx, &cy) < 0 || cx != cursX || cy == y) return;
    // Placed, not snapped: a neighbour on the same pixel would take it.
    int mode = VAL_SNAP_TO_POINT;
    GetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, &mode);
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, VAL_FREE_FORM);
    SetGraphCursor(p, princ::GRAPHE, 1, cursX, y);
    SetCursorAttribute(p, princ::GRAPHE, 1, ATTR_CURSOR_MODE, mode);
}

// A draft is painted directly. The document's own points go through its change signal instead,
// which the constructor connects to Peint, so that other listeners of the document are told too;
// if the document is not current, nothing is painted.
void Editeur::MinMax(const double* buffer) {
    if (buffer != doc_.data()) {
        Peint(buffer);
        return;
    }
    doc_.touchAll();
    doc_.flush();
}

void Editeur::Retraduit() {
    Unites();   // the axis titles
    MajMenuHistorique();
    MajBandeauSelection(doc_);
    // A text the strip is never given, the empty one included, so the comparison in MarqueEcretage
    // fails and the strip is written.
    texteEcretage_ = "\x01";   // written again, in the new language
    MarqueEcretage(montre);
}

void Editeur::Inverse() { GestionSelection(*this, barre::ITEM_INVERSE); }

void Editeur::Edition(int menuItem) {
    switch (menuItem) {
    case barre::ITEM_DESSIN:
    case barre::ITEM_SEGMENT: EntreeDessin(menuItem); break;
    case barre::ITEM_MATH: OuvreMath(); break;
    case barre::ITEM_INVERSE: Inverse(); break;
    case barre::ITEM_TABLEAU: OuvreTableau(); break;
    case barre::ITEM_FORMULE: OuvreFormule(); break;
    case barre::ITEM_SPECTRE: OuvreSpectre(); break;
    case barre::ITEM_ANNULER: Annuler(doc_); break;
    case barre::ITEM_RETABLIR: Retablir(doc_); break;
    case barre::ITEM_ZOOM_AVANT: ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_IN); break;
    case barre::ITEM_ZOOM_ARRIERE: ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_OUT); break;
    case barre::ITEM_ZOOM_TOUT: ZoomGraph(Panel[panneau::PRINC], princ::GRAPHE, VAL_ZOOM_FIT); break;
    case barre::ITEM_AUTO_Y: AutoEchelle(!autoY_); break;
    case barre::ITEM_CODES:
    case barre::ITEM_VOLTS: ChoisitUnites(menuItem == barre::ITEM_VOLTS); break;
    // Items without a case here are passed on to the selection commands, so a new item handled by
    // this class needs its own case above.
    default: GestionSelection(*this, menuItem); break;
    }
}

// Through its presenter: the editor's views answer the document from its first use.
core::WaveformDocument& Document() { return editeurCourant().document(); }

void MinMax(const double* buffer) { editeurCourant().MinMax(buffer); }

// Starts a draft from the current document: changes made in tabTemp leave its points alone until
// they are copied back.
void CopieTravail() {
    Editeur& e = editeurCourant();
    Copy1D(e.trace(), nbTab, e.tabTemp);
}

void GestionEdit(int menuBar, int menuItem, void* callbackData, int panel) {
    if (Editeur* e = EditeurDe(callbackData)) e->Edition(menuItem);
}

// ---------------------------------------------------------------- point table

std::string LigneTableau(int point, double value) {
    char buf[400];
    // For whole values both overloads give the same text: point 12 at -345.4 becomes "   12 :
    // -345". ValeurLigne searches for the " : " separator, so the two must change together.
    std::snprintf(buf, sizeof buf, "%5d : %5.0f", point, Arrondi(value));
    return buf;
}

std::string LigneTableau(int point, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5d : %5d", point, value);
    return buf;
}

// Reads back a row in codes: in "   12 :  -345" the separator is at index 5, the number is read
// from index 8, and strtod skips the blank before -345. A row with no separator or no finite
// number gives 0.
int ValeurLigne(const std::string& row) {
    const auto sep = row.find(" : ");
    if (sep == std::string::npos) return 0;
    const char* debut = row.c_str() + sep + 3;
    char* fin = nullptr;
    const double v = std::strtod(debut, &fin);
    if (fin == debut || !std::isfinite(v)) return 0;
    // The limits come before the cast, because converting a double outside the range of int is
    // undefined.
    if (v > VAL_MAX) return static_cast<int>(VAL_MAX);
    if (v < VAL_MIN) return static_cast<int>(VAL_MIN);
    return static_cast<int>(v);
}

// The rows from the working copy, in the view's units; refilled while open, the current row stays.
void Editeur::RemplitTableau(bool garde) {
    const bool volts = VueEnVolts();
    const core::Playback& r = doc_.playback();
    std::vector<std::string> lignes;
    lignes.reserve(static_cast<size_t>(nbTab));
    for (int i = 0; i < nbTab; ++i)
        lignes.push_back(volts ? LigneTableauVolts(i, tabTemp[i], r) : LigneTableau(i, tabTemp[i]));
    int index = -1;
    // The row is noted before the list is replaced and set again afterwards; -1, for a first
    // filling or no row, leaves the selection to the list.
    if (garde) GetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, &index);
    SetListItems(Panel[panneau::TABLEAU], tableau::LISTE, lignes);
    if (index >= 0) SetCtrlIndex(Panel[panneau::TABLEAU], tableau::LISTE, index);
}

void Editeur::OuvreTableau() {
    SetWaitCursor(1);
    // The table edits this copy, not the document. It must be taken before the rows are made,
    // since RemplitTableau reads tabTemp.
    Copy1D(trace(), nbTab, tabTemp);
    RemplitTableau(false);
    SetWaitCursor(0);
    TradTableau();
    InstallPopup(Panel[panneau::TABLEAU]);
}

void Editeur::Tableau(int panel, int control, int event) {
    if (event != EVENT_COMMIT) return;
    switch (control) {
    case tableau::LISTE: {
        int index = -1;
        if (GetCtrlIndex(panel, tableau::LISTE, &index) < 0 || index < 0 || index >= nbTab) break;
        // Remembered for TabNew, which runs later, when the small dialog is confirmed, and needs
        // to know which row to replace.
        indexTab = index;
        const int nouv = Panel[panneau::TABNEW];
        TradTabnew();
        if (VueEnVolts()) {
            // Typed in volts: read as text (engineering forms), checked against the codes on OK.
            const core::Playback& r = doc_.playback();
            // The entry mode is set before the value, as the two branches give the control
            // different types: text for volts, an integer for codes.
            SetCtrlAttribute(nouv, tabnew::VAL, ATTR_TYPED_ENTRY, 1);
            SetCtrlVal(nouv, tabnew::VAL,
                       TexteVolts(core::Waveform::volts(tabTemp[indexTab], r.amplitude, r.offset), 6).c_str());
            char t[512];
            std::snprintf(t, sizeof t, tabnew_volts[langue],
                          TexteVolts(core::Waveform::volts(core::kCodeMin, r.amplitude, r.offset), 6).c_str(),
                          TexteVolts(core::Waveform::volts(core::kCodeMax, r.amplitude, r.offset), 6).c_str());
            SetCtrlAttribute(nouv, tabnew::VAL, ATTR_LABEL_TEXT, t);
        } else {
            char texte[1024] = "";
            // The value offered is the one displayed, not the raw point: a point at 12.6 is listed
            // as 13, and 13 is proposed.
            GetLabelFromIndex(panel, tableau::LISTE, indexTab, texte);
            SetCtrlAttribute(nouv, tabnew::VAL, ATTR_TYPED_ENTRY, 0);
            SetCtrlVal(nouv, tabnew::VAL, ValeurLigne(texte));
        }
        InstallPopup(nouv);
        SetActiveCtrl(Panel[panneau::TABNEW], tabnew::VAL);   // ready for typing, whatever had the focus last time
        break;
    }
    case tableau::OK:
        // The whole table is written back between beginEdit and endEdit, so however many rows were
        // changed, one Undo takes them all back.
        doc_.beginEdit(etape_tableau);
        Copy1D(tabTemp, nbTab, trace());
        doc_.endEdit();
        MinMax(trace());
        HidePanel(panel);
        break;
    // Nothing to undo: the edits stay in the working copy, which the next opening overwrites.
    case tableau::QUITTER: HidePanel(panel); break;
    default: break;
    }
}

void Editeur::TabNew(int panel, int control, int event) {
    if (event != EVENT_COMMIT) return;
    switch (control) {
    case tabnew::OK: {
        int v = 0;
        std::string ligne;
        if (VueEnVolts()) {
            std::string texte, raison;
            GetCtrlVal(panel, tabnew::VAL, &texte);
            if (!CodeDeVolts(texte, doc_.playback(), &v, &raison)) {
                MessagePopup(pan_tab[langue], raison.c_str());   // the dialog stays, with what was typed
                break;
            }
            // The row is built from the code obtained, not from the typed text, so it shows the
            // voltage that will be stored, which can differ slightly from the one entered.
            ligne = LigneTableauVolts(indexTab, v, doc_.playback());
        } else {
            GetCtrlVal(panel, tabnew::VAL, &v);
            ligne = LigneTableau(indexTab, v);
        }
        ReplaceListItem(Panel[panneau::TABLEAU], tableau::LISTE, indexTab, ligne.c_str(), indexTab);
        // The list row and the working copy must change together: the row is what is seen, tabTemp
        // is what OK in the table copies to the document.
        tabTemp[indexTab] = v;
        HidePanel(panel);
        break;
    }
    case tabnew::QUITTER: HidePanel(panel); break;
    default: break;
    }
}

int TraitTableau(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (Editeur* e = EditeurDe(callbackData)) e->Tableau(panel, control, event);
    return 0;
}

int TraitTabNew(int panel, int control, int event, void* callbackData, int eventData1, int eventData2) {
    if (Editeur* e = EditeurDe(callbackData)) e->TabNew(panel, control, event);
    return 0;
}
