// View > Compare with...: the dialog that picks what the current document is compared with (another open
// document, a waveform file read as the waveform library reads one, or a store of the current generator
// read into the reference, never into a document); the comparison itself is the document's presenter's
// (editor/comparaison.h).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

#include "core/document.h"

class QListWidget;
class QPushButton;

// A row of the dialog.
struct SourceComparaison {
    enum Genre { Document, Fichier, AutreFichier, Stock };
    Genre genre = Document;
    QPointer<core::WaveformDocument> document;   // Document
    QString chemin;                              // Fichier: the file compared with now
    int stock = 0;                               // Stock: 1..10
    QString texte;                               // as listed
    bool coche = false;                          // the reference now
};

// The rows for the current document, in order: the other open documents, the file compared with (when one
// is), another waveform file, the ten stores of the current generator (their names when the last list gave
// them).
std::vector<SourceComparaison> SourcesComparaison();

// A row chosen: the ticked one stops the comparison; another becomes the reference (the file asked first, a
// store read). What cannot be read is told and leaves the comparison as it was.
void ChoisitComparaison(const SourceComparaison& s);

class DialogueComparaison : public QDialog {
    Q_OBJECT
public:
    explicit DialogueComparaison(QWidget* parent = nullptr);
    QListWidget* liste() const { return liste_; }
    QPushButton* comparer() const { return comparer_; }
    QPushButton* arreter() const { return arreter_; }

private:
    void choisit(int ligne);
    std::vector<SourceComparaison> sources_;
    QListWidget* liste_ = nullptr;
    QPushButton* comparer_ = nullptr;
    QPushButton* arreter_ = nullptr;
};

// The View item's handler: opens the dialog over the main window (without waiting for it).
void GestionComparaison(int menuBar, int menuItem, void* callbackData, int panel);
// The dialog while it is open, else nullptr.
DialogueComparaison* DialogueComparaisonOuvert();
