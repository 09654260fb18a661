/*
 * Encodes the editor's codes as a complete file image in memory, then hands it to SauveFichier in
 * a single call. The extension picks the encoder, and an encoder that fails returns an empty
 * string, which stops the export before the destination is touched. WAV is produced by libsndfile
 * writing into a string through callbacks; .mat takes a detour through a temporary file.
 */
#include "core/export_codec.h"

#include <matio.h>
#include <sndfile.h>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/arb_codec.h"
#include "core/sauvegarde.h"

namespace {

// A growing byte buffer seen as a file by libsndfile.
struct Tampon {
    std::string data;
    sf_count_t pos = 0;
};

sf_count_t Taille(void* u) { return sf_count_t(static_cast<Tampon*>(u)->data.size()); }
sf_count_t Cherche(sf_count_t offset, int whence, void* u) {
    auto* t = static_cast<Tampon*>(u);
    // A position past the end is accepted, and a later write fills the gap with zero bytes; one
    // before the start is refused.
    const sf_count_t base = whence == SEEK_CUR ? t->pos : whence == SEEK_END ? sf_count_t(t->data.size()) : 0;
    if (base + offset < 0) return -1;
    t->pos = base + offset;
    return t->pos;
}
sf_count_t Lit(void* ptr, sf_count_t count, void* u) {
    auto* t = static_cast<Tampon*>(u);
    // Reads stop at the end of the data: with 10 bytes, position 8 and count 4, 2 bytes are
    // returned.
    const sf_count_t n = std::clamp<sf_count_t>(sf_count_t(t->data.size()) - t->pos, 0, count);
    std::memcpy(ptr, t->data.data() + t->pos, size_t(n));
    t->pos += n;
    return n;
}
sf_count_t Ecrit(const void* ptr, sf_count_t count, void* u) {
    auto* t = static_cast<Tampon*>(u);
    // Grows only when the write passes the end, so libsndfile can go back and rewrite its header
    // without changing the length.
    if (size_t(t->pos + count) > t->data.size()) t->data.resize(size_t(t->pos + count));
    std::memcpy(t->data.data() + t->pos, ptr, size_t(count));
    t->pos += count;
    return count;
}
sf_count_t Position(void* u) { return static_cast<Tampon*>(u)->pos; }

bool Fin(const QString& p, const char* ext) { return p.endsWith(QLatin1String(ext), Qt::CaseInsensitive); }

}   // namespace

int GenreExport(const std::string& path) {
    const QString p = QString::fromStdString(path);
    if (Fin(p, ".csv")) return EXPORT_CSV;
    if (Fin(p, ".npy")) return EXPORT_NPY;
    if (Fin(p, ".wav")) return EXPORT_WAV;
    if (Fin(p, ".mat")) return EXPORT_MAT;
    return EXPORT_AUCUN;
}

std::string EncodeCsv(const double* codes, double amplitude, double offset) {
    std::string s = "index,code,volts\n";
    s.reserve(size_t(POINTS_ARB) * 24);
    char ligne[96];
    for (int k = 0; k < POINTS_ARB; ++k) {
        // With amplitude 2 and offset 1, code 8191 gives 2 V and code -8191 gives 0 V. Seventeen
        // digits let the code be read back exactly.
        const double volts = offset + codes[k] * (amplitude / 2) / 8191.0;
        const int n = std::snprintf(ligne, sizeof ligne, "%d,%.17g,%.9g\n", k, codes[k], volts);
        s.append(ligne, size_t(n));
    }
    return s;
}

std::string EncodeNpy(const double* codes) {
    std::string h = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(POINTS_ARB) + ",), }";
    // magic, version 1.0, length; the header padded with blanks to a multiple of 64, ending in '\n'
    const size_t total = (10 + h.size() + 1 + 63) / 64 * 64;
    // The text is 61 characters, so 10 + 61 + 1 rounds up to 128 and 56 blanks are added.
    h.append(total - 10 - h.size() - 1, ' ');
    h += '\n';
    // The explicit length is needed because the literal holds a zero byte. The header length
    // follows, low byte first.
    std::string s("\x93NUMPY\x01\x00", 8);
    s += char(h.size() & 0xFF);
    s += char(h.size() >> 8);
    s += h;
    const size_t debut = s.size();
    s.resize(debut + size_t(TAILLE_ARB));
    EncodeArb(codes, reinterpret_cast<unsigned char*>(s.data() + debut));   // little-endian doubles
    return s;
}

std::string EncodeMat(const double* codes, double amplitude, double offset) {
    // the library writes to a path: a temporary file, read back
    QTemporaryFile t;
    if (!t.open()) return {};
    // Closed so the library can reopen it by name; the object still removes the file on every
    // return.
    t.close();
    const std::string chemin = t.fileName().toStdString();
    mat_t* m = Mat_CreateVer(chemin.c_str(), "MATLAB 5.0 MAT-file, Created by: ZEMPRA", MAT_FT_MAT5);
    if (!m) return {};
    std::vector<double> volts(POINTS_ARB);
    for (int k = 0; k < POINTS_ARB; ++k) volts[size_t(k)] = offset + codes[k] * (amplitude / 2) / 8191.0;
    size_t dims[2] = {size_t(POINTS_ARB), 1};
    bool ok = true;
    for (const auto& [nom, x] :
         {std::pair{"codes", codes}, std::pair{"volts", static_cast<const double*>(volts.data())}}) {
        // The variable borrows the array, so Mat_VarFree leaves it alone and `volts` must outlive
        // the loop. After one failure the next write is skipped, but its variable is still freed.
        matvar_t* v =
            Mat_VarCreate(nom, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, const_cast<double*>(x), MAT_F_DONT_COPY_DATA);
        ok = ok && v && Mat_VarWrite(m, v, MAT_COMPRESSION_ZLIB) == 0;
        if (v) Mat_VarFree(v);
    }
    // Mat_Close stands first so that it runs even after a failed write, and the file is read only
    // once closed.
    ok = Mat_Close(m) == 0 && ok;
    if (!ok) return {};
    QFile f(QString::fromStdString(chemin));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), size_t(b.size()));
}

std::string EncodeWav(const double* codes, int frequence) {
    if (frequence < 1 || frequence > 10000000) return {};
    SF_VIRTUAL_IO io = {Taille, Cherche, Lit, Ecrit, Position};
    Tampon t;
    SF_INFO info{};
    info.samplerate = frequence;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &t);
    if (!sf) return {};
    short echantillons[POINTS_ARB];
    // Code 8191 becomes 32764; 8192 would give 32768 and is held at 32767 instead of wrapping to a
    // negative sample.
    for (int k = 0; k < POINTS_ARB; ++k)
        echantillons[k] = short(std::clamp(std::nearbyint(codes[k] * 4), -32768.0, 32767.0));
    const bool ok = sf_write_short(sf, echantillons, POINTS_ARB) == POINTS_ARB;
    // Closing completes the header through the callbacks, so t.data is taken only afterwards.
    sf_close(sf);
    return ok ? t.data : std::string();
}

int EcritExport(const std::string& path, const double* codes, int frequence, double amplitude, double offset) {
    std::string octets;
    switch (GenreExport(path)) {
    case EXPORT_CSV: octets = EncodeCsv(codes, amplitude, offset); break;
    case EXPORT_NPY: octets = EncodeNpy(codes); break;
    case EXPORT_MAT: octets = EncodeMat(codes, amplitude, offset); break;
    case EXPORT_WAV: octets = EncodeWav(codes, frequence); break;
    default: return EXP_ERR_FORMAT;
    }
    if (octets.empty()) return EXP_ERR_FORMAT;
    const int r = SauveFichier(path, octets);
    // Failures other than a write error are reported as opening errors.
    return r == SAUVE_OK ? EXP_OK : r == SAUVE_ERR_ECRITURE ? EXP_ERR_ECRITURE : EXP_ERR_OUVERTURE;
}
