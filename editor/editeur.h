// The editor's presenter: the main graph, the drawing modes, the models and formula previews, the
// point table and the spectrum window over one WaveformDocument, whose child it is. It owns the
// drawing and preview state; the handlers of its panels, controls and Edit items receive it as their
// callback data (Attache).
#pragma once

#include <QObject>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/waveform.h"
#include "editor/apercu.h"

class Comparaison;   // editor/comparaison.h

// The output's limit clipping is measured against: ± volts, the channel, a generator open or not.
struct LimiteCanal {
    double crete = -1.0;
    int canal = 0;   // 0 CH1, 1 CH2
    bool generateur = false;
    bool operator==(const LimiteCanal&) const = default;
};

class Editeur : public QObject {
    Q_OBJECT
public:
    // The presenter of `doc`, made on first use; it answers the workspace's language changes.
    static Editeur& De(core::WaveformDocument& doc);
    ~Editeur() override;

    core::WaveformDocument& document() { return doc_; }
    double* trace() { return doc_.data(); }   // the document's points

    // Gives this presenter to every control of the editor's panels and every Edit item whose callback
    // is the editor's, on the panels and menu bar loaded (Panel[], menu); again after a reload.
    void Attache();
    // A language change: the Undo and Redo items name their step, the bottom strip, in the new language.
    void Retraduit();

    // The main window's views (graph and its view, read-outs, selection, markers, title, Undo and Redo, the
    // spectrum window) show this presenter's document, made current: Affiche. Retire, before another is
    // shown: a drawing under way is kept (one step, as OK keeps it) and the graph's view remembered.
    void Affiche();
    void Retire();
    bool dessine() const { return typeDessin != 2; }

    // ---- drawing and preview state. The two buffers of kPoints values are shared by the presenters: one
    // document is drawn on or previewed at a time (its drawing is kept before another is shown; the
    // model and formula panels are modal).
    double* const tabTemp;   // working copy: the drawing, the models' preview
    double* const fctMath;   // last computed model
    int typeDessin = 2;      // 0 curve, 1 segment, 2 none
    int start = 0;           // stroke or segment progress (see TraitGraph)
    int cursX = 0, precX = 0, precY = 0;
    int plotmath = 0, segment = 0;   // preview and rubber-band plots, 0 when none

    // Redraws the graph, the read-outs and the spectrum from `buffer`: the document's points (at
    // once, answering its pending change) or a draft.
    void MinMax(const double* buffer);

    // Drawing modes (Edit items barre::ITEM_DESSIN and barre::ITEM_SEGMENT); leaving one, keeping the
    // drawing or not.
    void EntreeDessin(int item);
    void SortieDessin(bool garde);
    // Straight run between two points of tabTemp, both ends included.
    void TraceRun(int x0, int y0, int x1, int y1);

    // Model `forme` into fctMath[0 .. last-first], amplitude and offset in codes; 0, or -1 (nothing
    // computed) when last < first. ecretesMath: how many points of its first period were limited.
    int FonctionMath(int forme, int first, int last, double amplitude, double offset, int periods);
    int ecretesMath = 0;
    // The preview in tabTemp from fctMath: span, action (0 replace, 1 add, 2 subtract, 3 multiply),
    // then limit (echelle 0) or rescale to 8191 (echelle 1). Returns how many points of the span the
    // limit changed (beyond -8192..8191, or not a number).
    int CombineModele(int action, int first, int last, int echelle);

    // View > Units: codes / points or volts / seconds (editor/unites.h), remembered. Unites() shows the choice:
    // the menu ticks, the axes, the read-outs and the open point table, at the document's playback settings.
    void ChoisitUnites(bool volts);
    void Unites();

    // Invert values (Edit menu, toolbar): the selected points, or all of them, negated and limited to
    // 8191; one undo step. Transform > Reverse in time is the other, a reversal of time.
    void Inverse();

    // View > Fit vertically: the y axis follows the values in view, or full scale again.
    void AutoEchelle(bool on);
    bool autoEchelle() const { return autoY_; }

    // The spectrum window, while open, redrawn from `buffer` (what the main graph shows).
    void MajSpectre(const double* buffer);

    // View > Compare with...: the reference drawn under the curve and the figures in the strip.
    Comparaison& comparaison() { return *comparaison_; }

    void OuvreMath();
    void OuvreFormule();
    void OuvreSpectre();
    void OuvreTableau();

    // Handlers' bodies (the free functions of edition.h pass their callback data here).
    void Graphe(int panel, int control, int event);
    void Minuterie();
    void Math(int panel, int control, int event);
    void Formule(int panel, int control, int event);
    void Spectre(int panel, int control, int event);
    void Tableau(int panel, int control, int event);
    void TabNew(int panel, int control, int event);
    void Edition(int item);
    void Apercu(int panel, int control, int event);   // the overview strip (editor/apercu.h)
    // The overview strip drawn from `buffer` (MinMax does it with the graph).
    void DessineApercu(const double* buffer);

private:
    friend class Comparaison;   // repaints, reads the document and what the graph shows
    explicit Editeur(core::WaveformDocument& doc);
    void DonneesRappel();   // this presenter to the controls and Edit items (Attache without the views)
    // Graph and read-outs from `buffer`; the cursor read-out and the cursor follow the document.
    void Peint(const double* buffer);
    void Lectures(const double* buffer);   // min / max, cursor and measuring strip
    // Unites() but the read-outs and the comparison (Peint's): false before the panels are loaded.
    bool MontreUnites();
    void SuitCurseur();
    void LitCurseur();
    void SupprimeSegment(int refresh);
    bool ApercuMath();
    bool ApercuFormule();
    void MontreJoint();
    void MontreMesures();
    void MontreMarqueurs();
    void PlaceMarqueur();
    void DessineSpectre();
    void AxesSpectre();
    void LisseJointTrace();
    // What would not play as drawn in `buffer`: shaded on the graph, counted in the bottom strip.
    void MarqueEcretage(const double* buffer);
    // The overview strip: the main graph's view shaded on it.
    void MontreVue();
    // A point dragged up or down with the mouse at deep zoom, outside the drawing modes; true when the
    // event was the drag's.
    bool GlissePoint(int panel, int control, int event);
    // Read-outs of a point number and of a value in the view's units.
    std::string LitX(double point) const;
    std::string LitY(double valeur) const;
    void RemplitTableau(bool garde);

    core::WaveformDocument& doc_;
    Comparaison* comparaison_ = nullptr;   // a child
    double cursorX = 0.0, cursorY = 0.0;   // the graph cursor while drawing
    int cursY = 0;
    int indexTab = 0;   // the point table's row being edited
    // The buffer the main graph shows (the document's points or a draft); the spectrum window's own state
    // is the window's, whichever document it shows (frequences_panneau.cpp).
    const double* montre = nullptr;
    // Clipping shown: its runs (the last shaded, and a buffer reused), the strip's text and tooltip.
    core::Waveform::Runs ecretage_, runs_;
    std::string texteEcretage_;
    LimiteCanal limiteDite_;   // the limits the tooltip names, in that language
    int langueDite_ = -1;
    static inline bool autoY_ = false;   // a choice of the view, whichever document it shows
    // The graph's x and y ranges when another document was shown.
    double vue_[4] = {0, 0, 0, 0};
    bool vueGardee_ = false;
    // The point being dragged (-1: none) and the mouse's distance from its value at the press.
    int pointGlisse_ = -1;
    double ecartGlisse_ = 0.0, sourisGlisse_ = 0.0;
    // A gesture on the overview strip: the view and the mouse at the press, whether the view moved since.
    apercu::Vue vueDepart_;
    double sourisDepart_ = 0.0;
    bool vueGlisse_ = false, vueBouge_ = false;
};

// The presenter of the workspace's current document.
Editeur& editeurCourant();
