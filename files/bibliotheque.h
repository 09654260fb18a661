// The waveform library: the waveform files of a folder as thumbnails, filtered by name as one types;
// a double-click (or Enter) opens one, a drag carries it as a file (onto a generator store, say). Thumbnails come from
// the cache at once; those missing are read in the background, so that a large folder shows without waiting.
#pragma once

#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/vignette.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class Bibliotheque : public QWidget {
    Q_OBJECT
public:
    // `ouvre` is called with the path of the file the user opens.
    Bibliotheque(const QString& dossier, const QString& dossierCache, std::function<void(const QString&)> ouvre,
                 QWidget* parent = nullptr);
    ~Bibliotheque() override;

    void changeDossier(const QString& dossier);
    const QString& dossier() const { return dossier_; }
    void filtre(const QString& texte);
    // The keyboard to the filter field.
    void cherche();
    // Texts in the current language.
    void traduit();

    // What is shown: files listed, files left by the filter, thumbnails still being read.
    int fichiers() const;
    int visibles() const;
    int enAttente() const { return enAttente_; }
    QListWidget* liste() const { return liste_; }

    // A thumbnail's picture: a blank frame without an outline, `vide` written in it for an empty one.
    static QPixmap Image(const std::optional<core::Vignette>& v, const QString& vide);
    // A list shown as thumbnails of that picture's size, in a grid, not movable (the store library too).
    static void VueVignettes(QListWidget* liste);

signals:
    // Every thumbnail of the folder is painted.
    void complete();
    // The folder shown is now `dossier` (chosen by the user or the program).
    void dossierChange(const QString& dossier);

private:
    void remplit();
    // The item's thumbnail from its outline.
    static void Montre(QListWidgetItem* it, const core::Vignette& v);
    void recue(int generation, const QString& chemin, const std::optional<core::Vignette>& v);
    void active(QListWidgetItem* item);
    void compte();

    QString dossier_;
    std::shared_ptr<const core::CacheVignettes> cache_;
    std::function<void(const QString&)> ouvre_;
    QPushButton* bouton_ = nullptr;
    QLabel* chemin_ = nullptr;
    QLineEdit* filtre_ = nullptr;
    QListWidget* liste_ = nullptr;
    QLabel* etat_ = nullptr;
    int generation_ = 0;
    std::shared_ptr<std::atomic<int>> courante_ = std::make_shared<std::atomic<int>>(0);
    int enAttente_ = 0;
};

// File > Waveform library: the window over the folder last chosen (by default a "waveforms" folder in
// the platform's data location), opening files as File > Open does.
void OuvreBibliotheque();
