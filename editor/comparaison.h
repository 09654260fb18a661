// View > Compare with...: a reference drawn faint under the document's curve on the main graph, and how
// far the curve lies from it in the bottom strip (princ::COMPARAISON). Part of the document's presenter:
// each document compares with a reference of its own, shown while it is the current one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

#include "core/comparaison.h"
#include "core/document.h"

class Editeur;

// What a document is compared with: another open document, followed while it is open, or the points
// read once from a waveform file or a generator store (a snapshot).
struct Reference {
    enum Genre { Aucune, Document, Fichier, Stock };
    Genre genre = Aucune;
    QPointer<core::WaveformDocument> document;   // Document
    std::vector<double> points;                  // Fichier, Stock: core::kPoints values
    QString chemin;                              // Fichier: its path
    int stock = 0;                               // Stock: 1..10
    QString nom;                                 // Stock: the name the generator lists
    // The same source, whatever its points.
    bool meme(const Reference& r) const;
};

class Comparaison : public QObject {
    Q_OBJECT
public:
    explicit Comparaison(Editeur& e);

    // Compares with `r` (Aucune, or the document itself: stops); the graph and the strip follow when
    // the document is the current one.
    void Compare(Reference r);
    void Arrete();
    bool active() const;
    const Reference& reference() const { return ref_; }
    // The reference as the strip names it: a document's title, a file's name, "store 3 (NAME)".
    QString Nom() const;

    // The faint plot (0 when none) and the figures of the last strip, in codes.
    int plot() const { return plot_; }
    const core::Ecart& ecart() const { return ecart_; }

    // The presenter's repaint: the reference plotted first (under the curve), then, after the curve and
    // its read-outs, the strip and the View item's tick from `buffer`, what the graph shows.
    void Trace();
    void Bandeau(const double* buffer);
    // The units or the language changed: the graph and the strip again when the document is current.
    void Actualise();

private:
    bool Courant() const;
    void Repeint();
    void Suit(core::WaveformDocument* doc);
    core::Playback Lecture() const;   // what the reference plays at: its document's, else this one's

    Editeur& e_;
    Reference ref_;
    std::vector<QMetaObject::Connection> suivi_;
    int plot_ = 0;
    std::vector<double> vue_, volts_, voltsRef_;   // reused buffers
    core::Ecart ecart_;
    QString ferme_;   // the reference that closed, told in the strip until the next edit or comparison
};
