/*
 * Shows a folder's readable waveform files as a grid of thumbnails that can be filtered, opened
 * and dragged out. A change of folder leads to remplit, which lists and sorts the names, paints
 * what the cache already holds and hands the rest to one pool thread. That thread touches no
 * widget: it posts each outline back to the GUI thread, where recue paints it or removes the item.
 * A generation number, kept in the window and in an atomic shared with the thread, separates the
 * current listing from earlier ones. OuvreBibliotheque keeps a single window and remembers its
 * folder in the settings.
 */
#include "files/bibliotheque.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

#include "core/formes.h"
#include "files/fichier.h"
#include "langue/catalogue.h"
#include "platform/ui/userint.h"
#include "shell/ini.h"
#include "shell/main.h"

namespace {

// Two pixels for each column of the outline; Image relies on this factor when it places its lines.
constexpr int kLargeur = 2 * core::Vignette::kColonnes;
constexpr int kHauteur = 72;
const char* const kCleDossier = "bibliotheque/dossier";
const int kRoleChemin = Qt::UserRole;
const int kRoleVide = Qt::UserRole + 1;   // its thumbnail carries the empty-store mark

QString Texte(const char* const* t) { return QString::fromUtf8(t[langue]); }

// Tests the end of the lower-cased name against each extension. The strict size comparison refuses
// a name that is nothing but the extension. The list is fetched once, at the first call.
bool Lisible(const QString& nom) {
    static const std::vector<std::string> extensions = ExtensionsLues();
    const std::string n = nom.toLower().toStdString();
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) {
        return n.size() > e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
    });
}

// "sine 2" before "Sine 10": runs of digits compare as numbers, letters without case.
bool OrdreNaturel(const QString& a, const QString& b) {
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Leading zeros are skipped, so "007" and "7" compare as the same number.
            int fi = i, fj = j;
            while (fi < a.size() && a[fi] == u'0') ++fi;
            while (fj < b.size() && b[fj] == u'0') ++fj;
            int ei = fi, ej = fj;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so a very long run
            // cannot overflow. In "sine 2" against "Sine 10" the lengths are 1 and 2, so "sine 2"
            // comes first.
            if (ei - fi != ej - fj) return ei - fi < ej - fj;
            if (const int c = QStringView(a).mid(fi, ei - fi).compare(QStringView(b).mid(fj, ej - fj)); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
        if (x != y) return x < y;
        ++i;
        ++j;
    }
    // Everything compared so far is equal: the name with less left over, a prefix of the other,
    // comes first.
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Names such as "a01" and "a1" tie up to here. The plain comparison gives them a fixed order,
    // so only identical names count as equal for std::sort.
    return a < b;
}

// Items dragged out as their files, to be copied (never moved: the library keeps them).
class ListeFichiers : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The actions offered are ignored and only a copy is proposed, so a drop target is never
    // invited to move the file out of the folder.
    void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // The drag carries the paths stored under kRoleChemin, not the item texts, which are bare file
    // names.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QList<QUrl> urls;
        for (const QListWidgetItem* it : items) urls << QUrl::fromLocalFile(it->data(kRoleChemin).toString());
        auto* m = new QMimeData;
        m->setUrls(urls);
        return m;
    }
};

}   // namespace

QPixmap Bibliotheque::Image(const std::optional<core::Vignette>& v, const QString& vide) {
    QPixmap image(kLargeur, kHauteur);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(200, 200, 200));
    // One less than the size each way, because the pen draws the right and bottom edges at x +
    // width and y + height.
    p.drawRect(0, 0, kLargeur - 1, kHauteur - 1);
    p.drawLine(1, kHauteur / 2, kLargeur - 2, kHauteur / 2);
    // No outline yet: the bare frame with its middle line serves as the placeholder while a file
    // is read.
    if (!v) return image;
    if (v->vide) {
        p.setPen(Qt::darkGray);
        p.drawText(image.rect(), Qt::AlignCenter, vide);
        return image;
    }
    // Code +8191 at the top, -8192 at the bottom, one column of the outline per two pixels.
    const auto y = [](int code) { return int((8191.0 - code) * (kHauteur - 5) / 16383.0) + 2; };
    p.setPen(QPen(QColor(200, 0, 0), 2));
    // Each column is one vertical stroke from its maximum to its minimum; where the two are equal
    // the stroke still leaves a dot, so a flat signal stays visible.
    for (int c = 0; c < core::Vignette::kColonnes; ++c) p.drawLine(2 * c + 1, y(v->max[c]), 2 * c + 1, y(v->min[c]));
    return image;
}

void Bibliotheque::VueVignettes(QListWidget* liste) {
    liste->setViewMode(QListView::IconMode);
    liste->setIconSize(QSize(kLargeur, kHauteur));
    liste->setGridSize(QSize(kLargeur + 16, kHauteur + 40));
    liste->setResizeMode(QListView::Adjust);
    liste->setMovement(QListView::Static);
    liste->setUniformItemSizes(true);
    liste->setWordWrap(true);
}

Bibliotheque::Bibliotheque(const QString& dossier, const QString& dossierCache,
                           std::function<void(const QString&)> ouvre, QWidget* parent)
    : QWidget(parent, Qt::Window),
      cache_(std::make_shared<const core::CacheVignettes>(dossierCache)),
      ouvre_(std::move(ouvre)) {
    bouton_ = new QPushButton(this);
    chemin_ = new QLabel(this);
    chemin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    filtre_ = new QLineEdit(this);
    filtre_->setClearButtonEnabled(true);
    liste_ = new ListeFichiers(this);
    VueVignettes(liste_);
    liste_->setDragEnabled(true);   // after the static movement, which turns dragging off
    liste_->setDragDropMode(QAbstractItemView::DragOnly);
    etat_ = new QLabel(this);

    auto* haut = new QHBoxLayout;
    haut->addWidget(bouton_);
    haut->addWidget(chemin_, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(filtre_);
    l->addWidget(liste_, 1);
    l->addWidget(etat_);
    setTabOrder(filtre_, liste_);
    setTabOrder(liste_, bouton_);

    connect(filtre_, &QLineEdit::textChanged, this, &Bibliotheque::filtre);
    connect(liste_, &QListWidget::itemActivated, this, &Bibliotheque::active);
    connect(bouton_, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, Texte(bib_titre), dossier_);
        if (!d.isEmpty()) changeDossier(d);
    });
    // The texts are set before the folder is listed.
    traduit();
    resize(5 * (kLargeur + 16) + 40, 3 * (kHauteur + 40) + 110);
    // Comes last because it fills the list, the path label and the status line built above. The
    // signals it sends leave before a caller can connect to them, so the starting folder is not
    // announced to the caller.
    changeDossier(dossier);
}

// Listings are numbered from 1, so -1 matches none and the reader stops before its next file. The
// atomic is held by shared_ptr and outlives the window for as long as the reader needs it.
Bibliotheque::~Bibliotheque() { courante_->store(-1); }

// Records the empty mark along with the picture, so that traduit can find the thumbnails that have
// a word painted in them.
void Bibliotheque::Montre(QListWidgetItem* it, const core::Vignette& v) {
    it->setIcon(QIcon(Image(v, Texte(bib_vide))));
    it->setData(kRoleVide, v.vide);
}

void Bibliotheque::traduit() {
    setWindowTitle(Texte(bib_titre));
    bouton_->setText(MnemonicText(bib_dossier[langue]));
    filtre_->setPlaceholderText(Texte(bib_filtre));
    // The word for an empty store is part of the picture itself, so those thumbnails are painted
    // again in the new language; the others hold no text.
    for (int i = 0; i < liste_->count(); ++i) {
        QListWidgetItem* it = liste_->item(i);
        if (it->data(kRoleVide).toBool()) Montre(it, core::Vignette{});
    }
    compte();
}

void Bibliotheque::changeDossier(const QString& dossier) {
    dossier_ = dossier;
    emit dossierChange(dossier);
    chemin_->setText(QDir::toNativeSeparators(dossier));
    remplit();
}

void Bibliotheque::remplit() {
    // A new number for each listing: results still queued for an earlier one no longer match it
    // and recue drops them.
    const int generation = ++generation_;
    liste_->clear();
    enAttente_ = 0;
    QStringList noms = QDir(dossier_).entryList(QDir::Files | QDir::Readable);
    noms.erase(std::remove_if(noms.begin(), noms.end(), [](const QString& n) { return !Lisible(n); }), noms.end());
    std::sort(noms.begin(), noms.end(), OrdreNaturel);

    const QPixmap attente = Image(std::nullopt, {});
    QStringList aLire;
    // Repainting is held back while the items are added, so a large folder is drawn once and not
    // item by item.
    liste_->setUpdatesEnabled(false);
    for (const QString& nom : noms) {
        const QString chemin = QDir(dossier_).filePath(nom);
        auto* it = new QListWidgetItem(nom, liste_);
        it->setData(kRoleChemin, chemin);
        it->setToolTip(QDir::toNativeSeparators(chemin));
        if (auto v = cache_->trouve(chemin)) {
            Montre(it, *v);
        } else {
            it->setIcon(QIcon(attente));
            aLire << chemin;
        }
    }
    liste_->setUpdatesEnabled(true);
    // New items start visible, so the text already in the field is applied to them; this also
    // refreshes the count.
    filtre(filtre_->text());

    enAttente_ = int(aLire.size());
    // Everything came from the cache: no reader is started and completion is announced at once.
    if (aLire.isEmpty()) {
        emit complete();
        return;
    }
    // Read in the background, in order; a new listing or the window's end stops the reading.
    QPointer<Bibliotheque> moi(this);
    // The reader captures copies of the shared pointers and not the window, so the cache and the
    // atomic stay valid if the window is closed during a read.
    std::shared_ptr<const core::CacheVignettes> cache = cache_;
    std::shared_ptr<std::atomic<int>> courante = courante_;
    // Stored before the reader starts, or its first test would stop it. The same store makes an
    // earlier reader give up before its next file.
    courante->store(generation);
    QThreadPool::globalInstance()->start([moi, cache, courante, aLire, generation] {
        for (const QString& chemin : aLire) {
            if (courante->load() != generation) return;
            const std::optional<core::Vignette> v = cache->pour(chemin);
            // Queued on the application object, so the inner function runs in the GUI thread. The
            // window is destroyed in that thread too, so the test of moi cannot be overtaken by
            // its deletion.
            QMetaObject::invokeMethod(
                qApp,
                [moi, generation, chemin, v] {
                    if (moi) moi->recue(generation, chemin, v);
                },
                Qt::QueuedConnection);
        }
    });
}

void Bibliotheque::recue(int generation, const QString& chemin, const std::optional<core::Vignette>& v) {
    // A late result of an earlier listing must not touch the items, nor enAttente_, which now
    // counts another folder's files.
    if (generation != generation_) return;
    for (int i = 0; i < liste_->count(); ++i) {
        QListWidgetItem* it = liste_->item(i);
        if (it->data(kRoleChemin).toString() != chemin) continue;
        if (v)
            Montre(it, *v);
        else
            delete it;   // not a waveform after all
        // The path is listed once, and after a delete the item and the list's length are no longer
        // what the loop started with.
        break;
    }
    // Each result counts, whether it was painted or removed. The count shown is refreshed only at
    // the last one, when the removals are over.
    if (--enAttente_ == 0) {
        compte();
        emit complete();
    }
}

void Bibliotheque::cherche() { filtre_->setFocus(); }

void Bibliotheque::filtre(const QString& texte) {
    const QString t = texte.trimmed();
    for (int i = 0; i < liste_->count(); ++i) {
        QListWidgetItem* it = liste_->item(i);
        // Items are hidden, not removed: a shorter filter brings them back without reading the
        // folder again, and thumbnails still arriving find their item.
        it->setHidden(!t.isEmpty() && !it->text().contains(t, Qt::CaseInsensitive));
    }
    compte();
}

int Bibliotheque::fichiers() const { return liste_->count(); }

int Bibliotheque::visibles() const {
    int n = 0;
    for (int i = 0; i < liste_->count(); ++i) n += liste_->item(i)->isHidden() ? 0 : 1;
    return n;
}

void Bibliotheque::compte() {
    // "No file" depends on the folder's content alone; a filter that hides everything still shows
    // the count, with 0 visible.
    if (liste_->count() == 0) {
        etat_->setText(Texte(bib_aucun));
        return;
    }
    etat_->setText(QString::asprintf(bib_compte[langue], visibles(), fichiers()));
}

void Bibliotheque::active(QListWidgetItem* item) {
    if (item && ouvre_) ouvre_(item->data(kRoleChemin).toString());
}

void OuvreBibliotheque() {
    // Deleting the window on close resets this pointer to null, so the next call builds a new one
    // from the saved folder.
    static QPointer<Bibliotheque> fenetre;
    if (!fenetre) {
        QString dossier;
        {
            ReglagesFichier f(CheminFenetre());
            dossier = f.value(kCleDossier).toString();
        }
        // Nothing saved, or a folder that has since gone: the default one is used, and created if
        // needed.
        if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
            dossier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/waveforms");
            QDir().mkpath(dossier);
        }
        const QString cache =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/vignettes");
        fenetre = new Bibliotheque(
            dossier, cache, [](const QString& chemin) { OuvreChoisi(QFile::encodeName(chemin).toStdString()); },
            GetPanelWidget(Panel[panneau::PRINC]));
        fenetre->setAttribute(Qt::WA_DeleteOnClose);
        // Connected after construction, so only later changes are saved; a fallback to the default
        // folder does not overwrite the saved choice.
        QObject::connect(fenetre.data(), &Bibliotheque::dossierChange, [](const QString& d) {
            ReglagesFichier f(CheminFenetre());
            f.setValue(kCleDossier, d);
        });
    } else {
        // The window may have stayed open through a change of language, so its texts are renewed
        // before it is shown again.
        fenetre->traduit();
    }
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    fenetre->cherche();
}
