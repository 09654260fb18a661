/*
 * Sets a second waveform against the one being edited: a faint plot on the main graph, and the
 * largest and rms gaps in the bottom strip. Compare checks and stores the reference, subscribes to
 * it when it is an open document, and has the presenter repaint; stopping takes the same path with
 * an empty reference. Trace and Bandeau are the two halves of that repaint, and both read exactly
 * core::kPoints values from the reference. In volts, each side is converted at its own playback
 * settings. Nothing is painted unless this document is the current one.
 */
#include "editor/comparaison.h"

#include <cmath>
#include <cstdio>

#include <QFileInfo>

#include "editor/editeur.h"
#include "editor/edition_int.h"
#include "editor/unites.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

constexpr int COULEUR_REFERENCE = 0xA8B8D8;   // faint blue-grey, under the red curve

// The format may hold up to three conversions, all %s; arguments it does not use are ignored.
// Longer results are cut at 1023 bytes.
std::string Format(const char* format, const std::string& a, const std::string& b = {}, const std::string& c = {}) {
    char t[1024];
    std::snprintf(t, sizeof t, format, a.c_str(), b.c_str(), c.c_str());
    return t;
}

// Codes whole when they are, else to a tenth.
std::string Codes(double v) { return FormatNumber(v, std::abs(v - std::round(v)) < 0.05 ? "%.0f" : "%.1f"); }

}   // namespace

bool Reference::meme(const Reference& r) const {
    if (genre != r.genre) return false;
    switch (genre) {
    case Document: return document == r.document;
    // Compared as file locations, not as text.
    case Fichier: return QFileInfo(chemin) == QFileInfo(r.chemin);
    case Stock: return stock == r.stock;
    case Aucune: return true;
    }
    return false;
}

Comparaison::Comparaison(Editeur& e) : QObject(&e), e_(e) {
    core::WaveformDocument& doc = e.document();
    // Made before the presenter answers its document's changes: the end of a comparison is told until
    // the first edit after it.
    connect(&doc, &core::WaveformDocument::changed, this, [this] { ferme_.clear(); });
    // Its own playback settings enter the volts of both sides, since a file or store reference
    // borrows them.
    connect(&doc, &core::WaveformDocument::playbackChanged, this, [this] {
        if (active()) Repeint();
    });
    connect(&workspace(), &Workspace::documentClosing, this, [this](core::WaveformDocument* d) {
        if (ref_.genre != Reference::Document || ref_.document != d) return;
        // The name is read before Arrete empties the reference, and stored after it because
        // Compare clears ferme_. The strip is then written again, as the repaint inside Arrete ran
        // without the name.
        const QString nom = Nom();
        Arrete();
        ferme_ = nom;
        if (Courant()) Bandeau(e_.montre ? e_.montre : e_.trace());
    });
}

bool Comparaison::active() const {
    // The QPointer turns null when the document is destroyed, so a reference to a vanished
    // document counts as none.
    return ref_.genre == Reference::Document ? !ref_.document.isNull() : ref_.genre != Reference::Aucune;
}

bool Comparaison::Courant() const { return Panel[panneau::PRINC] > 0 && &workspace().document() == &e_.doc_; }

void Comparaison::Repeint() {
    if (Courant()) e_.Peint(e_.montre ? e_.montre : e_.trace());
}

// The old connections go first; otherwise an earlier reference would keep repainting this graph.
void Comparaison::Suit(core::WaveformDocument* doc) {
    for (const QMetaObject::Connection& c : suivi_) disconnect(c);
    suivi_.clear();
    if (!doc) return;
    // Its points, its title, and in volts its playback settings.
    suivi_.push_back(connect(doc, &core::WaveformDocument::changed, this, [this] { Repeint(); }));
    suivi_.push_back(connect(doc, &core::WaveformDocument::pathChanged, this, [this] { Repeint(); }));
    suivi_.push_back(connect(doc, &core::WaveformDocument::playbackChanged, this, [this] {
        // In codes the plot and the figures do not depend on playback settings.
        if (VueEnVolts()) Repeint();
    }));
}

void Comparaison::Compare(Reference r) {
    if (r.genre == Reference::Document && (!r.document || r.document == &e_.doc_)) r = Reference();
    // Trace and Bandeau read core::kPoints values without checking, so a file or store of another
    // length is turned into no reference here.
    if (r.genre != Reference::Document && r.genre != Reference::Aucune && int(r.points.size()) != core::kPoints)
        r = Reference();
    // `r` is moved from here on; what follows reads ref_.
    ref_ = std::move(r);
    ferme_.clear();
    Suit(ref_.genre == Reference::Document ? ref_.document.data() : nullptr);
    if (Courant()) e_.Peint(e_.montre ? e_.montre : e_.trace());
}

void Comparaison::Arrete() { Compare(Reference()); }

QString Comparaison::Nom() const {
    switch (ref_.genre) {
    case Reference::Document:
        if (!ref_.document) return {};
        return ref_.document->title().isEmpty() ? QString::fromUtf8(impr_sans_nom[langue]) : ref_.document->title();
    case Reference::Fichier: return QFileInfo(ref_.chemin).fileName();
    case Reference::Stock: {
        char t[512];
        const QString nom = ref_.nom.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ref_.nom);
        std::snprintf(t, sizeof t, cmp_nom_stock[langue], ref_.stock, nom.toUtf8().constData());
        return QString::fromUtf8(t);
    }
    case Reference::Aucune: break;
    }
    return {};
}

// A file or store has no playback settings of its own and takes this document's, so Trace finds
// both equal and plots its points unconverted.
core::Playback Comparaison::Lecture() const {
    return ref_.genre == Reference::Document && ref_.document ? ref_.document->playback() : e_.doc_.playback();
}

void Comparaison::Trace() {
    plot_ = 0;
    if (!active()) return;
    const double* points = ref_.genre == Reference::Document ? ref_.document->data() : ref_.points.data();
    // In volts / seconds a document played at other settings shows the volts it gives, in this one's codes.
    const core::Playback de = Lecture(), vers = e_.doc_.playback();
    if (VueEnVolts() && !(de == vers)) {
        vue_.resize(core::kPoints);
        core::CodesALaLecture(points, core::kPoints, de, vers, vue_.data());
        points = vue_.data();
    }
    const int p = Panel[panneau::PRINC];
    plot_ = PlotY(p, princ::GRAPHE, points, core::kPoints, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT, VAL_SOLID, 1,
                  COULEUR_REFERENCE);
    if (plot_ > 0) SetPlotReference(p, princ::GRAPHE, plot_, 1);
}

void Comparaison::Bandeau(const double* buffer) {
    const int p = Panel[panneau::PRINC];
    if (p <= 0) return;
    int coche = 0;
    GetMenuBarAttribute(menu, barre::ITEM_COMPARER, ATTR_CHECKED, &coche);
    // Written only when the tick really changes.
    if (coche != (active() ? 1 : 0)) SetMenuBarAttribute(menu, barre::ITEM_COMPARER, ATTR_CHECKED, active() ? 1 : 0);
    std::string texte, bulle;
    if (!active() || !buffer) {
        ecart_ = {};
        if (!ferme_.isEmpty()) texte = Format(cmp_ferme[langue], ferme_.toStdString());
    } else {
        const double* ref = ref_.genre == Reference::Document ? ref_.document->data() : ref_.points.data();
        ecart_ = core::Ecarte(buffer, ref, core::kPoints);
        std::string max = Codes(ecart_.max), rms = Codes(ecart_.rms), maxV, rmsV;
        double ou = ecart_.point;
        if (VueEnVolts()) {
            // Each side's volts at its own playback settings.
            volts_.resize(core::kPoints);
            voltsRef_.resize(core::kPoints);
            core::EnVolts(buffer, core::kPoints, e_.doc_.playback(), volts_.data());
            core::EnVolts(ref, core::kPoints, Lecture(), voltsRef_.data());
            const core::Ecart v = core::Ecarte(volts_.data(), voltsRef_.data(), core::kPoints);
            maxV = " = " + TexteVolts(v.max);
            rmsV = " = " + TexteVolts(v.rms);
            // When the two sides play at different settings, the largest gap in volts can lie at
            // another point than the largest in codes; the tooltip then names the one in volts.
            ou = v.point;
        }
        texte = Format(cmp_avec[langue], Nom().toStdString()) + "\n" +
                Format(cmp_max[langue], max, FormatNumber(core::PourcentPleineEchelle(ecart_.max), "%.2f"), maxV) +
                "\n" + Format(cmp_rms[langue], rms, rmsV);
        bulle = Format(cmp_bulle[langue], e_.LitX(ou));
    }
    // Written even when empty, which wipes the text of a comparison that has ended.
    SetCtrlVal(p, princ::COMPARAISON, texte.c_str());
    SetCtrlAttribute(p, princ::COMPARAISON, ATTR_TOOLTIP_TEXT, bulle.c_str());
}

void Comparaison::Actualise() {
    if (!Courant()) return;
    if (active())
        Repeint();
    else
        Bandeau(nullptr);
}
