/*
 * Lists what the current document can be compared with and turns the row chosen into a Reference
 * for the editor's comparison. The dialog takes its rows once, when built, and hands the chosen
 * one to ChoisitComparaison after closing. File and store rows are read into a local Reference
 * first, and Compare is called only when that succeeded, so a failure or a cancelled file choice
 * leaves the running comparison alone. A guarded pointer to the dialog keeps the menu handler from
 * opening a second one while the first is visible.
 */
#include "remote/comparaison.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "core/formes.h"
#include "driver/generateur.h"
#include "driver/rq7310.h"
#include "editor/comparaison.h"
#include "editor/editeur.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

// A positive n is passed before the string, so such a format must take the number first; otherwise
// the string is the only argument. The result is cut at 1023 bytes.
QString Texte(const char* format, const QString& s, int n = 0) {
    char t[1024];
    if (n > 0)
        std::snprintf(t, sizeof t, format, n, s.toUtf8().constData());
    else
        std::snprintf(t, sizeof t, format, s.toUtf8().constData());
    return QString::fromUtf8(t);
}

// A QPointer, because the dialog deletes itself on closing: the pointer then turns null instead of
// dangling.
QPointer<DialogueComparaison>& Ouvert() {
    static QPointer<DialogueComparaison> d;
    return d;
}

// A waveform file's points, read as the waveform library and the store send read one; false (told) when
// it cannot be.
bool LitFichier(const std::string& chemin, Reference* r) {
    if (!FichierLisible(chemin)) return false;
    std::vector<double> points(core::kPoints, 0.0);
    std::string pourquoi;
    const int lu = LitForme(chemin, &points, &pourquoi);
    if (lu != FORME_OK) {
        // A file that would not open and one whose content is refused get different messages.
        ErreurFichier(chemin, lu == FORME_ERR_OUVERTURE ? fich_pbopen[langue] : fich_format[langue]);
        return false;
    }
    // Filled only from here on, so a failed read leaves *r as it came.
    r->genre = Reference::Fichier;
    r->chemin = QString::fromStdString(chemin);
    r->points = std::move(points);
    return true;
}

// Store `store` of the current generator, read into the reference; false (told) when it cannot be.
bool LitStock(int store, Reference* r) {
    Generateur& g = workspace().generateur();
    if (!InitConnexion(g)) return false;
    // The names as the generator lists them now: a free store is not read (it would read as zeros).
    SetWaitCursor(1);
    rq7310_ArbName(g);
    SetWaitCursor(0);
    // Stores are numbered from 1 and names from 0: store 3 has name index 2. A null name means the
    // store is not listed; it is still read, and only a name known to be empty stops here.
    const char* nom = g.NomStock(store - 1);
    if (nom && StockNomVide(nom)) {
        char texte[256];
        std::snprintf(texte, sizeof texte, stock_vide[langue], store);
        MessagePopup(erreur[langue], texte);
        return false;
    }
    std::vector<double> points(core::kPoints, 0.0);
    SetWaitCursor(1);
    const int st = rq7310_ArbRead(g, store, points.data());
    SetWaitCursor(0);
    if (st < 0) {
        DitEchecLecture(g, st, store);
        return false;
    }
    r->genre = Reference::Stock;
    r->stock = store;
    r->nom = nom ? QString::fromUtf8(nom) : QString();
    r->points = std::move(points);
    return true;
}

}   // namespace

std::vector<SourceComparaison> SourcesComparaison() {
    Workspace& w = workspace();
    const Comparaison& c = editeurCourant().comparaison();
    // Either a copy of the active reference or a blank one, kept alive to the end of the function
    // by the const reference. When no comparison is active, an old reference therefore ticks
    // nothing.
    const Reference& ref = c.active() ? c.reference() : Reference();
    std::vector<SourceComparaison> s;
    for (size_t i = 0; i < w.documents().size(); ++i) {
        core::WaveformDocument* d = w.documents()[i].get();
        // The current document is skipped but keeps its number: when it is the second of three,
        // the rows are numbered 1 and 3.
        if (d == &w.document()) continue;
        SourceComparaison x;
        x.genre = SourceComparaison::Document;
        x.document = d;
        const QString titre = d->title().isEmpty() ? QString::fromUtf8(impr_sans_nom[langue]) : d->title();
        x.texte = Texte(cmp_document[langue], QStringLiteral("%1. %2").arg(i + 1).arg(titre));
        x.coche = ref.genre == Reference::Document && ref.document == d;
        s.push_back(x);
    }
    // This row is there only while a file is the reference, so it is ticked, and choosing it stops
    // the comparison.
    if (ref.genre == Reference::Fichier) {
        SourceComparaison x;
        x.genre = SourceComparaison::Fichier;
        x.chemin = ref.chemin;
        x.texte = Texte(cmp_fichier[langue], QFileInfo(ref.chemin).fileName());
        x.coche = true;
        s.push_back(x);
    }
    SourceComparaison autre;
    autre.genre = SourceComparaison::AutreFichier;
    autre.texte = QString::fromUtf8(cmp_autre_fichier[langue]);
    s.push_back(autre);
    const Generateur& g = w.generateur();
    for (int n = 1; n <= 10; ++n) {
        SourceComparaison x;
        x.genre = SourceComparaison::Stock;
        x.stock = n;
        const char* nom = g.NomStock(n - 1);
        // Three labels: the store's name, the word for empty when the generator listed it as free,
        // or the number alone when no name is known.
        if (nom && !StockNomVide(nom))
            x.texte = Texte(cmp_stock_nom[langue], QString::fromUtf8(nom), n);
        else if (nom)
            x.texte = Texte(cmp_stock_nom[langue], QString::fromUtf8(bib_vide[langue]), n);
        else
            x.texte = Texte(cmp_stock[langue], QString(), n);
        x.coche = ref.genre == Reference::Stock && ref.stock == n;
        s.push_back(x);
    }
    return s;
}

void ChoisitComparaison(const SourceComparaison& s) {
    Comparaison& c = editeurCourant().comparaison();
    // Handled before anything is read: choosing the ticked row needs neither the file nor the
    // generator.
    if (s.coche) {
        c.Arrete();
        return;
    }
    Reference r;
    switch (s.genre) {
    // The row holds a guarded pointer, null once the document is deleted; the index test also
    // catches one that has left the workspace but still exists.
    case SourceComparaison::Document:
        // Closed meanwhile: nothing to compare with.
        if (!s.document || workspace().indexDocument(s.document) < 0) return;
        r.genre = Reference::Document;
        r.document = s.document;
        break;
    case SourceComparaison::Fichier:
        if (!LitFichier(QFile::encodeName(s.chemin).toStdString(), &r)) return;
        break;
    case SourceComparaison::AutreFichier: {
        char path[1024] = "";
        const std::string motifs = MotifsOuverture();
        // Anything but an existing file selected, a cancel included, ends here without a message.
        if (FileSelectPopup("", "*.arb", motifs.c_str(), cmp_titre[langue], VAL_LOAD_BUTTON, 0, 0, 1, 0, path) !=
            VAL_EXISTING_FILE_SELECTED)
            return;
        if (!LitFichier(path, &r)) return;
        break;
    }
    case SourceComparaison::Stock:
        if (!LitStock(s.stock, &r)) return;
        break;
    }
    c.Compare(std::move(r));
}

// Row i of the list shows sources_[i]. The choice relies on this match, so rows must not be
// sorted, inserted or removed in one without the other.
DialogueComparaison::DialogueComparaison(QWidget* parent) : QDialog(parent), sources_(SourcesComparaison()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(cmp_titre[langue]));
    auto* consigne = new QLabel(QString::fromUtf8(cmp_consigne[langue]), this);
    consigne->setWordWrap(true);
    liste_ = new QListWidget(this);
    consigne->setBuddy(liste_);
    int actuelle = -1;
    for (size_t i = 0; i < sources_.size(); ++i) {
        auto* it = new QListWidgetItem(sources_[i].texte, liste_);
        it->setCheckState(sources_[i].coche ? Qt::Checked : Qt::Unchecked);
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);   // the tick says, a choice changes it
        if (sources_[i].coche) actuelle = int(i);
    }
    // The reference now, else the first row.
    liste_->setCurrentRow(actuelle >= 0 ? actuelle : 0);
    auto* boutons = new QDialogButtonBox(this);
    comparer_ = boutons->addButton(MnemonicText(cmp_comparer[langue]), QDialogButtonBox::AcceptRole);
    arreter_ = boutons->addButton(MnemonicText(cmp_arreter[langue]), QDialogButtonBox::ResetRole);
    boutons->addButton(QDialogButtonBox::Cancel);
    // Stopping makes sense only when a row is ticked, that is, when a comparison was running as
    // the dialog was built.
    arreter_->setEnabled(actuelle >= 0);
    comparer_->setDefault(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(consigne);
    l->addWidget(liste_, 1);
    l->addWidget(boutons);
    connect(liste_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { choisit(liste_->row(it)); });
    connect(comparer_, &QPushButton::clicked, this, [this] { choisit(liste_->currentRow()); });
    connect(arreter_, &QPushButton::clicked, this, [this] {
        accept();
        editeurCourant().comparaison().Arrete();
    });
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(440, 380);
}

// The bounds test covers currentRow() returning -1 when no row is current. The row is copied
// before accept(), because the dialog is set to delete itself on closing and the choice may still
// run a file dialog; no member is used after that.
void DialogueComparaison::choisit(int ligne) {
    if (ligne < 0 || ligne >= int(sources_.size())) return;
    const SourceComparaison s = sources_[size_t(ligne)];
    accept();   // closed first: a file dialog or a message may follow
    ChoisitComparaison(s);
}

void GestionComparaison(int, int, void*, int) {
    // The item ticks itself when chosen: it says whether the current document compares, whatever the dialog.
    SetMenuBarAttribute(menu, barre::ITEM_COMPARER, ATTR_CHECKED, editeurCourant().comparaison().active() ? 1 : 0);
    if (DialogueComparaison* d = DialogueComparaisonOuvert()) {
        d->raise();
        return;
    }
    auto* d = new DialogueComparaison(GetPanelWidget(Panel[panneau::PRINC])->window());
    // Recorded before it is shown, so DialogueComparaisonOuvert() finds it as soon as it is
    // visible.
    Ouvert() = d;
    d->open();
    // The list takes the focus, so the arrow keys work at once from the current row.
    d->liste()->setFocus();
}

// Closed, it is deleted later: gone already.
DialogueComparaison* DialogueComparaisonOuvert() { return Ouvert() && Ouvert()->isVisible() ? Ouvert() : nullptr; }
