/*
 * Reduces a waveform to the lowest and highest code of each column, and keeps the result on disk
 * under a name derived from the file's path. CacheVignettes::pour first asks trouve for an entry;
 * failing that it reads the waveform, builds the outline with Esquisse and hands it to garde. Each
 * entry records the size and modification time of its source, which trouve compares with the
 * file's present ones. The object holds only the folder name, so all cache state lives in the
 * files.
 */
#include "core/vignette.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/formes.h"
#include "core/sauvegarde.h"
#include "core/waveform.h"

namespace core {

void Contour(const double* points, int colonnes, int16_t* min, int16_t* max) {
    // A width that does not divide kPoints would leave the last points out: 16384 / 100 is 163,
    // which covers only 16300 points.
    const int parColonne = kPoints / colonnes;
    for (int c = 0; c < colonnes; ++c) {
        // The bounds start at the opposite ends of the code range, so the first limited value
        // replaces both.
        double lo = kCodeMax, hi = kCodeMin;
        for (int i = c * parColonne; i < (c + 1) * parColonne; ++i) {
            const double x = Waveform::limit(points[i]);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        min[c] = int16_t(lo);
        max[c] = int16_t(hi);
    }
}

Vignette Esquisse(const double* points) {
    Vignette v;
    Contour(points, Vignette::kColonnes, v.min.data(), v.max.data());
    v.vide = std::all_of(points, points + kPoints, [](double x) { return Waveform::limit(x) == 0; });
    return v;
}

namespace {

// Entry: magic, the file's size and modification time (ms), then the outline.
constexpr char kMagie[4] = {'Z', 'V', 'G', '1'};
// These bytes are copied to disk as they lie in memory, so the field order and sizes are the file
// format. A change here or to kColonnes makes existing entries unreadable and calls for a new
// kMagie.
struct Entete {
    char magie[4];
    uint32_t vide;
    int64_t taille;
    int64_t date;
};
// That is 24 + 2 * 2 * 128 = 536 bytes.
constexpr size_t kTailleEntree = sizeof(Entete) + 2 * sizeof(int16_t) * Vignette::kColonnes;

bool Identite(const QString& fichier, int64_t* taille, int64_t* date) {
    const QFileInfo f(fichier);
    if (!f.isFile()) return false;
    *taille = f.size();
    *date = f.lastModified().toMSecsSinceEpoch();
    return true;
}

}   // namespace

CacheVignettes::CacheVignettes(QString dossier) : dossier_(std::move(dossier)) {}

QString CacheVignettes::entree(const QString& fichier) const {
    // The hash turns a path of any length into 40 characters without separators. The absolute path
    // gives a relative and a full spelling the same entry; a renamed file gets a new one.
    const QByteArray cle =
        QCryptographicHash::hash(QFileInfo(fichier).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return dossier_ + QLatin1Char('/') + QString::fromLatin1(cle) + QStringLiteral(".vgn");
}

std::optional<Vignette> CacheVignettes::trouve(const QString& fichier) const {
    int64_t taille = 0, date = 0;
    if (!Identite(fichier, &taille, &date)) return std::nullopt;
    QFile e(entree(fichier));
    if (!e.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than an entry is asked for, so that a file that is too long fails the size
    // test as a short one does.
    const QByteArray octets = e.read(qint64(kTailleEntree) + 1);
    if (size_t(octets.size()) != kTailleEntree) return std::nullopt;
    Entete h;
    std::memcpy(&h, octets.constData(), sizeof h);
    if (std::memcmp(h.magie, kMagie, 4) != 0 || h.taille != taille || h.date != date || h.vide > 1) return std::nullopt;
    Vignette v;
    v.vide = h.vide != 0;
    const char* p = octets.constData() + sizeof h;
    std::memcpy(v.min.data(), p, sizeof v.min);
    std::memcpy(v.max.data(), p + sizeof v.min, sizeof v.max);
    // A matching header does not prove the outline intact, so each column must also be ordered and
    // within the code range before it is returned.
    for (int c = 0; c < Vignette::kColonnes; ++c)
        if (v.min[c] > v.max[c] || v.min[c] < kCodeMin || v.max[c] > kCodeMax) return std::nullopt;
    return v;
}

bool CacheVignettes::garde(const QString& fichier, const Vignette& v) const {
    Entete h{};
    std::memcpy(h.magie, kMagie, 4);
    h.vide = v.vide ? 1 : 0;
    // The cache folder is created on the first write, and mkpath also succeeds when it already
    // exists.
    if (!Identite(fichier, &h.taille, &h.date) || !QDir().mkpath(dossier_)) return false;
    std::string octets(kTailleEntree, '\0');
    std::memcpy(octets.data(), &h, sizeof h);
    std::memcpy(octets.data() + sizeof h, v.min.data(), sizeof v.min);
    std::memcpy(octets.data() + sizeof h + sizeof v.min, v.max.data(), sizeof v.max);
    return SauveFichier(QFile::encodeName(entree(fichier)).toStdString(), octets) == SAUVE_OK;
}

std::optional<Vignette> CacheVignettes::pour(const QString& fichier) const {
    if (auto v = trouve(fichier)) return v;
    std::vector<double> points(kPoints, 0.0);
    std::string message;
    if (LitForme(QFile::encodeName(fichier).toStdString(), &points, &message) != FORME_OK) return std::nullopt;
    const Vignette v = Esquisse(points.data());
    // The result is ignored on purpose: when the entry cannot be written, the outline is still
    // returned and the file is simply read again next time.
    garde(fichier, v);
    return v;
}

}   // namespace core
