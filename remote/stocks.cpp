// Generator > Store library: the ten user stores as thumbnails, a file dropped on one sent there.
#include "remote/stocks.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/waveform.h"
#include "driver/generateur.h"
#include "files/bibliotheque.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "remote/transfert.h"
#include "shell/main.h"
#include "shell/workspace.h"

namespace {

const int kRoleStock = Qt::UserRole;   // the item's store, 1..10

QString Texte(const char* const* t) { return QString::fromUtf8(t[langue]); }

// The document a drag from a tab carries (its place in the workspace's documents), -1 when none.
int Document(const QMimeData* m) {
    const int i = TabDragIndex(m);
    return i >= 0 && i < int(workspace().documents().size()) ? i : -1;
}

// The first local file a drag carries ("" when none).
QString Fichier(const QMimeData* m) {
    if (!m || !m->hasUrls()) return {};
    for (const QUrl& u : m->urls())
        if (u.isLocalFile()) return u.toLocalFile();
    return {};
}

// The stores' thumbnails, taking a waveform file or a document tab dropped on one of them.
class ListeStocks : public QListWidget {
public:
    ListeStocks(std::function<void(int, const QString&)> envoie, std::function<void(int, int)> envoieDocument,
                QWidget* parent)
        : QListWidget(parent), envoie_(std::move(envoie)), envoieDocument_(std::move(envoieDocument)) {}

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (!Porte(e->mimeData())) {
            e->ignore();
            return;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        const int store = Cible(e);
        if (!store) {
            e->ignore();
            return;
        }
        setCurrentRow(store - 1);
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    void dropEvent(QDropEvent* e) override {
        const int store = Cible(e);
        const int document = envoieDocument_ ? Document(e->mimeData()) : -1;
        const QString fichier = Fichier(e->mimeData());
        if (!store) {
            e->ignore();
            return;
        }
        // A copy, never a move: the file or the document stays where it is.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Once the drag is over: the send dialog is modal.
        if (document >= 0) {
            QPointer<core::WaveformDocument> doc = workspace().documents()[size_t(document)].get();
            QMetaObject::invokeMethod(
                this,
                [this, store, doc] {
                    const int i = workspace().indexDocument(doc.data());
                    if (i >= 0)
                        envoieDocument_(store, i);
                    else
                        MessagePopup(erreur[langue], stk_document_parti[langue]);
                },
                Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                this, [this, store, fichier] { envoie_(store, fichier); }, Qt::QueuedConnection);
        }
    }

private:
    // A local file, or a document tab when they are taken.
    bool Porte(const QMimeData* m) const { return !Fichier(m).isEmpty() || (envoieDocument_ && Document(m) >= 0); }
    // The store under the pointer when something it takes is carried, else 0.
    int Cible(const QDropEvent* e) const {
        if (!Porte(e->mimeData())) return 0;
        const QListWidgetItem* it = itemAt(e->position().toPoint());
        return it ? it->data(kRoleStock).toInt() : 0;
    }
    std::function<void(int, const QString&)> envoie_;
    std::function<void(int, int)> envoieDocument_;
};

}   // namespace

BibliothequeStocks::BibliothequeStocks(std::function<void(int)> ouvre, std::function<void(int, const QString&)> envoie,
                                       std::function<void()> actualise, QWidget* parent,
                                       std::function<void(int, int)> envoieDocument)
    : QWidget(parent, Qt::Tool), ouvre_(std::move(ouvre)) {
    actualiser_ = new QPushButton(this);
    liste_ = new ListeStocks(std::move(envoie), std::move(envoieDocument), this);
    Bibliotheque::VueVignettes(liste_);
    liste_->setDragDropMode(QAbstractItemView::DropOnly);   // after the static movement, which turns drops off
    liste_->viewport()->setAcceptDrops(true);
    etat_ = new QLabel(this);
    etat_->setWordWrap(true);

    auto* haut = new QHBoxLayout;
    haut->addWidget(actualiser_);
    haut->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(liste_, 1);
    l->addWidget(etat_);
    setTabOrder(liste_, actualiser_);

    for (int s = 1; s <= 10; ++s) {
        auto* it = new QListWidgetItem(liste_);
        it->setData(kRoleStock, s);
    }
    connect(actualiser_, &QPushButton::clicked, this, [actualise = std::move(actualise)] {
        if (actualise) actualise();
    });
    connect(liste_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        if (it && ouvre_) ouvre_(it->data(kRoleStock).toInt());
    });
    traduit();
    // Two columns of five, beside the main window.
    const QSize grille = liste_->gridSize();
    resize(2 * grille.width() + 40, 5 * grille.height() + 100);
}

void BibliothequeStocks::peint(int store) {
    QListWidgetItem* it = liste_->item(store - 1);
    const Etat& e = etats_[store - 1];
    const QString numero = QString::number(store);
    switch (e.genre) {
    case Etat::PasLu:
        it->setText(numero);
        it->setIcon(QIcon(Bibliotheque::Image(std::nullopt, {})));
        it->setToolTip({});
        break;
    case Etat::Vide: {
        const QString vide = Texte(lect_stock_vide);
        it->setText(numero + QStringLiteral("  ") + vide);
        it->setIcon(QIcon(Bibliotheque::Image(core::Vignette{}, vide)));
        it->setToolTip({});
        break;
    }
    case Etat::Forme: {
        core::Vignette v = e.esquisse;
        v.vide = false;   // a store in use whose points are all 0 shows its flat line
        it->setText(numero + QStringLiteral("  ") + e.nom);
        it->setIcon(QIcon(Bibliotheque::Image(v, {})));
        it->setToolTip(e.nom);
        break;
    }
    case Etat::Erreur:
        it->setText(numero + QStringLiteral("  ") + Texte(stk_erreur));
        it->setIcon(QIcon(Bibliotheque::Image(std::nullopt, {})));
        it->setToolTip(e.raison ? QString::asprintf(e.raison[langue], store) : QString());
        break;
    }
}

void BibliothequeStocks::montre(int store, const Etat& e) {
    if (store < 1 || store > 10) return;
    etats_[store - 1] = e;
    peint(store);
}

void BibliothequeStocks::lu() {
    heure_ = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    envoye_ = 0;
    ligne();
}

void BibliothequeStocks::envoye(int store) {
    envoye_ = store;
    ligne();
}

void BibliothequeStocks::nommeGenerateur(const QString& nom) {
    generateur_ = nom;
    titre();
}

void BibliothequeStocks::traduit() {
    titre();
    actualiser_->setText(MnemonicText(stk_actualiser[langue]));
    for (int s = 1; s <= 10; ++s) peint(s);
    ligne();
}

void BibliothequeStocks::titre() {
    setWindowTitle(generateur_.isEmpty() ? Texte(stk_titre) : Texte(stk_titre) + QStringLiteral(" — ") + generateur_);
}

void BibliothequeStocks::ligne() {
    QString annonce = Texte(stk_pas_lu);
    if (envoye_)
        annonce = QString::asprintf(stk_envoye[langue], envoye_);
    else if (!heure_.isEmpty())
        annonce = QString::asprintf(stk_lu[langue], heure_.toUtf8().constData());
    if (!heure_.isEmpty() || envoye_) annonce += QStringLiteral("\n") + Texte(stk_aide);
    etat_->setText(annonce);
}

void BibliothequeStocks::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit visibilite(true);
}

void BibliothequeStocks::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit visibilite(false);
}

// ---------------------------------------------------------------- one window per generator

namespace {

Generateur& generateur() { return workspace().generateur(); }

std::map<const Generateur*, QPointer<BibliothequeStocks>>& Fenetres() {
    static std::map<const Generateur*, QPointer<BibliothequeStocks>> f;
    return f;
}

using Etat = BibliothequeStocks::Etat;

Etat EnErreur(const instrument::Error& e) {
    Etat x;
    x.genre = Etat::Erreur;
    x.raison = e.code == instrument::Code::NoWaveData ? stock_sans_forme : gen_muet;
    return x;
}

// A store the list names `nom` (nullptr: not listed), read from `g` when in use unless `*echec` already
// holds a transfer error (the generator stopped answering: not asked again); *echec the error of a read
// that failed.
Etat Lit(Generateur& g, int store, const char* nom, std::optional<instrument::Error>* echec) {
    Etat x;
    if (StockNomVide(nom)) {
        x.genre = Etat::Vide;
        return x;
    }
    if (*echec && (*echec)->code == instrument::Code::Transfer) return EnErreur(**echec);
    const instrument::Result<core::Waveform> r = g.instrument().download(store);
    if (!r) {
        *echec = r.error();
        return EnErreur(r.error());
    }
    x.genre = Etat::Forme;
    x.nom = QString::fromUtf8(nom);
    x.esquisse = core::Esquisse(r->data());
    return x;
}

const char* Nom(const std::vector<std::string>& noms, int store) {
    return store - 1 < int(noms.size()) ? noms[size_t(store - 1)].c_str() : nullptr;
}

// A drawing under way dims the Generator menu: the document and the generator are left alone meanwhile.
bool GenerateurGrise() {
    int grise = 0;
    GetMenuBarAttribute(GetPanelMenuBar(Panel[panneau::PRINC]), barre::MENU_GENERATEUR, ATTR_MENU_DIMMED, &grise);
    return grise != 0;
}

void Ouvre(Generateur& g, int store) {
    BibliothequeStocks* f = FenetreStocks(g);
    if (!f || GenerateurGrise()) return;
    if (f->etat(store).genre == Etat::Vide) {
        char texte[256];
        std::snprintf(texte, sizeof texte, stock_vide[langue], store);
        MessagePopup(erreur[langue], texte);
        return;
    }
    if (InitConnexion(g)) OuvreStock(g, store);
}

// The menu item is ticked while the current generator's window shows.
void Coche() {
    const BibliothequeStocks* f = FenetreStocks();
    SetMenuBarAttribute(GetPanelMenuBar(Panel[panneau::PRINC]), barre::ITEM_STOCKS, ATTR_CHECKED,
                        f && f->isVisible() ? 1 : 0);
}

BibliothequeStocks* Fabrique(Generateur& g) {
    static bool suit = false;
    if (!suit) {
        suit = true;
        QObject::connect(&workspace(), &Workspace::currentGeneratorChanged, &workspace(), Coche);
    }
    QPointer<Generateur> pg = &g;
    // Each action goes to the window's own generator, whatever the selector shows.
    auto ouvre = [pg](int store) {
        if (pg) Ouvre(*pg, store);
    };
    auto envoie = [pg](int store, const QString& fichier) {
        if (pg && !GenerateurGrise()) EnvoieFichierStock(*pg, store, QFile::encodeName(fichier).toStdString());
    };
    auto envoieDocument = [pg](int store, int document) {
        if (pg && !GenerateurGrise()) EnvoieDocumentStock(*pg, store, *workspace().documents()[size_t(document)]);
    };
    auto actualise = [pg] {
        if (pg) ActualiseStocks(*pg);
    };
    auto* f = new BibliothequeStocks(ouvre, envoie, actualise, GetPanelWidget(Panel[panneau::PRINC]), envoieDocument);
    f->nommeGenerateur(QString::fromStdString(g.Nom()));
    QObject::connect(f, &BibliothequeStocks::visibilite, f, Coche);
    QObject::connect(&workspace(), &Workspace::languageChanged, f, &BibliothequeStocks::traduit);
    QObject::connect(&workspace(), &Workspace::generatorRemoving, f, [f, pg](Generateur* parti) {
        if (parti == pg.data()) f->deleteLater();
    });
    // Beside the main window, on its screen, each generator's a little lower; where the user puts it afterwards
    // is kept.
    const QWidget* principale = f->parentWidget()->window();
    if (const QScreen* ecran = principale->screen()) {
        const QRect place = ecran->availableGeometry();
        const int rang = std::max(0, workspace().indexGenerateur(&g));
        const QPoint coin = principale->frameGeometry().topRight() + QPoint(8, 0) + rang * QPoint(24, 32);
        f->move(std::max(place.left(), std::min(coin.x(), place.right() - f->width())),
                std::max(place.top(), std::min(coin.y(), place.bottom() - f->height())));
    }
    return f;
}

}   // namespace

BibliothequeStocks* FenetreStocks() { return FenetreStocks(generateur()); }

BibliothequeStocks* FenetreStocks(const Generateur& g) {
    const auto it = Fenetres().find(&g);
    return it == Fenetres().end() ? nullptr : it->second.data();
}

void BasculeStocks() {
    Generateur& g = generateur();
    QPointer<BibliothequeStocks>& f = Fenetres()[&g];
    if (!f) f = Fabrique(g);
    if (f->isVisible()) {
        f->hide();
        return;
    }
    f->traduit();
    f->show();
    f->raise();
    f->activateWindow();
    f->liste()->setFocus();
}

void ActualiseStocks(Generateur& g) {
    BibliothequeStocks* f = FenetreStocks(g);
    if (!f || !InitConnexion(g)) return;
    SetWaitCursor(1);
    f->nommeGenerateur(QString::fromStdString(g.Nom()));
    const instrument::Result<std::vector<std::string>> noms = g.instrument().storeNames();
    // A generator that stops answering is not asked again for each store: the rest say so.
    std::optional<instrument::Error> echec;
    for (int s = 1; s <= 10; ++s) f->montre(s, noms ? Lit(g, s, Nom(*noms, s), &echec) : EnErreur(noms.error()));
    f->lu();
    SetWaitCursor(0);
}

void StockEnvoye(Generateur& g, int store, const double* points, bool relu) {
    BibliothequeStocks* f = FenetreStocks(g);
    if (!f || store < 1 || store > 10) return;
    const instrument::Result<std::vector<std::string>> noms = g.instrument().storeNames();
    std::optional<instrument::Error> echec;
    if (!noms) {
        f->montre(store, EnErreur(noms.error()));
    } else if (relu && !StockNomVide(Nom(*noms, store))) {
        // The read-back found each point stored as its code: the outline of those codes.
        std::vector<double> codes(points, points + core::kPoints);
        for (double& c : codes) c = core::Waveform::storedCode(c);
        Etat x;
        x.genre = Etat::Forme;
        x.nom = QString::fromUtf8(Nom(*noms, store));
        x.esquisse = core::Esquisse(codes.data());
        f->montre(store, x);
    } else {
        f->montre(store, Lit(g, store, Nom(*noms, store), &echec));
    }
    f->envoye(store);
}
