// A waveform's outline for a small plot (a store or a file shown as a thumbnail), and the thumbnails
// of waveform files kept in a cache folder so that a folder of files shows at once.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace core {

// The smallest and largest code over each of kColonnes equal columns of the 16384 points.
struct Vignette {
    static constexpr int kColonnes = 128;
    std::array<int16_t, kColonnes> min{};
    std::array<int16_t, kColonnes> max{};
    bool vide = true;   // every point 0: what an empty store reads back as
    bool operator==(const Vignette&) const = default;
};

// The outline of kPoints values (limited to the code range first).
Vignette Esquisse(const double* points);
// The smallest and largest code (values limited to the code range) over each of `colonnes` equal columns
// of kPoints values; `colonnes` divides kPoints. Esquisse's outline, at any width (the overview strip).
void Contour(const double* points, int colonnes, int16_t* min, int16_t* max);

// Thumbnails of waveform files, one small file each in `dossier`, named after the file's absolute
// path and valid while the file keeps its size and modification time; a stale or damaged entry is
// never used, and is replaced when the file is read again.
class CacheVignettes {
public:
    explicit CacheVignettes(QString dossier);

    // The kept outline of `fichier`, if it is still current.
    std::optional<Vignette> trouve(const QString& fichier) const;
    // Keeps it; false when the cache folder cannot be written (the cache is only an aid).
    bool garde(const QString& fichier, const Vignette& v) const;
    // From the cache, or read through the waveform file readers and kept; nothing when the file is
    // not a waveform those readers take.
    std::optional<Vignette> pour(const QString& fichier) const;

private:
    QString entree(const QString& fichier) const;
    QString dossier_;
};

}   // namespace core
