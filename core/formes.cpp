// Waveform readers and writers chosen by the file's extension.
#include "core/formes.h"

#include "core/export_codec.h"
#include "core/reechantillonnage.h"
#include "core/trc_codec.h"

#include <algorithm>

#include <QFileInfo>
#include <QString>

namespace {

// One signature for all readers lets LitForme call any row alike; a reader leaves unnamed the
// parameters it does not use.
struct Lecteur {
    const char* extension;   // lower case, with its dot
    int (*lit)(const std::string& path, std::vector<double>* points, std::string* message, const OptionsImport& o,
               ErreurImport* erreur);
};

struct Ecrivain {
    const char* extension;
    int (*ecrit)(const std::string& path, const double* points, std::string* message, const OptionsEcriture& o);
};

int LitArbForme(const std::string& path, std::vector<double>* points, std::string* message, const OptionsImport&,
                ErreurImport*) {
    // Read into a local vector and moved out only on success, so a failure leaves the caller's
    // points as they were. The other readers do the same.
    std::vector<double> v(POINTS_ARB);
    const int e = LitArb(path, v.data());
    if (e == ARB_ERR_OUVERTURE) {
        *message = "cannot be read";
        return FORME_ERR_OUVERTURE;
    }
    if (e != ARB_OK) {
        *message = "is not a waveform file (16384 little-endian doubles, 131072 bytes)";
        return FORME_ERR_FORMAT;
    }
    *points = std::move(v);
    return FORME_OK;
}

int LitTrcForme(const std::string& path, std::vector<double>* points, std::string* message, const OptionsImport& o,
                ErreurImport*) {
    Echantillons samples;
    int64_t n = 0;
    const int e = LitTrc(path, &samples, &n);
    if (e == TRC_ERR_ABSENT) {
        *message = "cannot be read";
        return FORME_ERR_OUVERTURE;
    }
    // Two messages but one code: a trace of the wrong format and one that could not be read whole
    // both return FORME_ERR_FORMAT.
    if (e != TRC_OK) {
        *message = e == TRC_ERR_FORMAT ? "is not an oscilloscope trace" : "could not be read whole";
        return FORME_ERR_FORMAT;
    }
    // The start stops at n - 2 so that two samples remain: with n = 1000, a start of 5000 becomes
    // 998. A width of zero or less means everything from the start to the end.
    int64_t debut = std::clamp<int64_t>(o.debut, 0, n - 2);
    int64_t largeur = o.largeur > 0 ? o.largeur : n - debut;
    RegleDebutLargeur(n, &debut, &largeur, true);
    // RegleDebutLargeur receives both values by address, so the width is bounded again from the
    // start it leaves: at least 2 samples, and none past the end.
    largeur = std::clamp<int64_t>(largeur, 2, n - debut);
    std::vector<double> v(POINTS_ARB);
    core::Reechantillonne(samples.get(), debut, largeur, o.reechantillonnage, v.data());
    *points = std::move(v);
    return FORME_OK;
}

// Text, sound, .npy, .mat, .isf and .bin files through the import codecs.
int LitImportForme(const std::string& path, std::vector<double>* points, std::string* message, const OptionsImport& o,
                   ErreurImport* erreur) {
    std::vector<double> v(POINTS_ARB);
    // A local error is used because `erreur` may be null, while the message and the return code
    // need its fields either way.
    ErreurImport e;
    if (ImporteFichier(path, o, v.data(), &e) != IMP_OK) {
        *message = e.detail;
        if (erreur) *erreur = e;
        return e.code == IMP_ERR_ABSENT ? FORME_ERR_OUVERTURE : FORME_ERR_FORMAT;
    }
    *points = std::move(v);
    return FORME_OK;
}

int EcritArbForme(const std::string& path, const double* points, std::string* message, const OptionsEcriture&) {
    if (EcritArb(path, points) == ARB_OK) return FORME_OK;
    *message = "cannot be written";
    return FORME_ERR_OUVERTURE;
}

int EcritExportForme(const std::string& path, const double* points, std::string* message, const OptionsEcriture& o) {
    // Every failure gives the same message and code, including a WAV rate that EncodeWav refuses.
    if (EcritExport(path, points, o.frequence, o.amplitude, o.offset) == EXP_OK) return FORME_OK;
    *message = "cannot be written";
    return FORME_ERR_OUVERTURE;
}

// Extensions are compared exactly with what Extension() returns, so they must be lower case with
// the dot. A new row is also listed by ExtensionsLues, in this order.
const Lecteur kLecteurs[] = {
    {".arb", LitArbForme},     {".trc", LitTrcForme},    {".csv", LitImportForme}, {".txt", LitImportForme},
    {".tsv", LitImportForme},  {".dat", LitImportForme}, {".npy", LitImportForme}, {".wav", LitImportForme},
    {".flac", LitImportForme}, {".ogg", LitImportForme}, {".aif", LitImportForme}, {".aiff", LitImportForme},
    {".au", LitImportForme},   {".caf", LitImportForme}, {".w64", LitImportForme}, {".mat", LitImportForme},
    {".isf", LitImportForme},  {".bin", LitImportForme},
};

// A row using EcritExportForme also needs its extension known to GenreExport, which chooses the
// encoder from the path again.
const Ecrivain kEcrivains[] = {
    {".arb", EcritArbForme},    {".csv", EcritExportForme}, {".npy", EcritExportForme},
    {".wav", EcritExportForme}, {".mat", EcritExportForme},
};

// Only the part after the last dot of the file name counts: "a.b.CSV" gives ".csv". Without a
// suffix the result is empty and matches no row.
std::string Extension(const std::string& path) {
    const QString suffixe = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    return suffixe.isEmpty() ? std::string() : "." + suffixe.toStdString();
}

}   // namespace

// `erreur` is filled only by LitImportForme when an import fails; for other failures the caller
// has just the message and the code.
int LitForme(const std::string& path, std::vector<double>* points, std::string* message, const OptionsImport& o,
             ErreurImport* erreur) {
    const std::string ext = Extension(path);
    for (const Lecteur& l : kLecteurs)
        if (ext == l.extension) return l.lit(path, points, message, o, erreur);
    *message = "has no known waveform extension";
    return FORME_ERR_EXTENSION;
}

// An unknown extension is refused before any writer runs, so no file is touched.
int EcritForme(const std::string& path, const double* points, std::string* message, const OptionsEcriture& o) {
    const std::string ext = Extension(path);
    for (const Ecrivain& e : kEcrivains)
        if (ext == e.extension) return e.ecrit(path, points, message, o);
    *message = "has no extension a waveform can be written as";
    return FORME_ERR_EXTENSION;
}

// Built from the table LitForme searches, so the list offered and the extensions accepted cannot
// drift apart.
std::vector<std::string> ExtensionsLues() {
    std::vector<std::string> v;
    for (const Lecteur& l : kLecteurs) v.push_back(l.extension);
    return v;
}

// Shorter than the list of readable extensions: .trc and .flac, for example, can be read but not
// written.
std::vector<std::string> ExtensionsEcrites() {
    std::vector<std::string> v;
    for (const Ecrivain& e : kEcrivains) v.push_back(e.extension);
    return v;
}
