// The store library: one window per generator, the ten user stores as thumbnails (name, outline of the
// points, "(empty)" for a free store), read on request and after each store send, never into a
// document. A double-click (or Enter) opens a store as the store read does; a waveform file, or a
// document tab (the engine's TAB_DRAG_MIME), dropped on a store goes to the store-send dialog for it.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "core/vignette.h"

class QLabel;
class QListWidget;
class QPushButton;

class Generateur;

class BibliothequeStocks : public QWidget {
    Q_OBJECT
public:
    // What an item shows of its store.
    struct Etat {
        enum Genre { PasLu, Vide, Forme, Erreur };
        Genre genre = PasLu;
        QString nom;                           // Forme: the name the generator lists
        core::Vignette esquisse;               // Forme: its outline
        const char* const* raison = nullptr;   // Erreur: why it could not be read (a catalogue text, %d the
                                               // store), the item's tooltip
    };

    // `ouvre(store)` on a double-click or Enter, `envoie(store, path)` for a file dropped on a store
    // (stores 1..10), `envoieDocument(store, index)` for a document tab; `actualise` on Refresh.
    BibliothequeStocks(std::function<void(int)> ouvre, std::function<void(int, const QString&)> envoie,
                       std::function<void()> actualise, QWidget* parent = nullptr,
                       std::function<void(int, int)> envoieDocument = nullptr);

    void montre(int store, const Etat& e);
    const Etat& etat(int store) const { return etats_[store - 1]; }
    // The state line: the stores read now, store `store` updated after a send.
    void lu();
    void envoye(int store);
    // The generator the stores come from, in the title.
    void nommeGenerateur(const QString& nom);
    // Texts in the current language.
    void traduit();

    QListWidget* liste() const { return liste_; }
    QPushButton* actualiser() const { return actualiser_; }

signals:
    // Shown or hidden (by its own close button too).
    void visibilite(bool visible);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void peint(int store);
    void titre();
    void ligne();

    Etat etats_[10];
    QString generateur_;
    QString heure_;    // of the last reading, "" before
    int envoye_ = 0;   // the store updated after a send since, 0 when none
    std::function<void(int)> ouvre_;
    QListWidget* liste_ = nullptr;
    QPushButton* actualiser_ = nullptr;
    QLabel* etat_ = nullptr;
};

// Generator > Store library: shows the current generator's window over the main window, or hides it.
void BasculeStocks();
// The window of `g` (by default the current generator), once made (nullptr before); it goes with its
// generator out of the workspace.
BibliothequeStocks* FenetreStocks();
BibliothequeStocks* FenetreStocks(const Generateur& g);
// Refresh of `g`'s window: the list of names, then each store in use downloaded into the window; a store
// that cannot be read says why on its own item. `g` is connected first when it is not.
void ActualiseStocks(Generateur& g);
// After a store send that reached `g`: the store's item from what it holds now (the name listed, the
// outline of `points` when `relu` says the read-back found them stored, else read again). Nothing when
// `g`'s window was never opened.
void StockEnvoye(Generateur& g, int store, const double* points, bool relu);
