/*
 * Stores a waveform of POINTS_ARB doubles as their bare 64-bit patterns, lowest byte first, and
 * reads it back. There is no header, so the exact size is the only test of the format. Writing
 * encodes in memory and then saves; reading opens, checks the size and decodes.
 */
#include "core/arb_codec.h"

#include <QByteArray>
#include <QString>

#include <bit>

#include "core/fichier_regulier.h"
#include "core/sauvegarde.h"

void EncodeArb(const double* buffer, unsigned char* octets) {
    for (int k = 0; k < POINTS_ARB; ++k) {
        uint64_t v = std::bit_cast<uint64_t>(buffer[k]);
        // Shifting fixes the byte order whatever the machine's own. 1.0 is 0x3FF0000000000000 and
        // becomes six zero bytes, then F0 and 3F.
        for (int b = 0; b < 8; ++b) octets[8 * k + b] = static_cast<unsigned char>(v >> (8 * b));
    }
}

bool DecodeArb(const unsigned char* o, size_t size, double* buffer) {
    // Checked before anything is stored, so a refused input leaves the buffer unchanged.
    if (size != size_t(TAILLE_ARB)) return false;
    for (int k = 0; k < POINTS_ARB; ++k) {
        uint64_t v = 0;
        // Runs from the last byte down, since the highest one must be shifted in first.
        for (int b = 7; b >= 0; --b) v = (v << 8) | o[8 * k + b];
        buffer[k] = std::bit_cast<double>(v);
    }
    return true;
}

int EcritArb(const std::string& path, const double* buffer) {
    unsigned char octets[TAILLE_ARB];
    EncodeArb(buffer, octets);
    const int r = SauveFichier(path, octets, size_t(TAILLE_ARB));
    // Any failure other than a write error is reported as an opening error.
    return r == SAUVE_OK ? ARB_OK : r == SAUVE_ERR_ECRITURE ? ARB_ERR_ECRITURE : ARB_ERR_OUVERTURE;
}

int LitArb(const std::string& path, double* buffer) {
    QFile f;
    const int o = OuvreFichierRegulier(f, path);
    // A path that is not a regular file gets the same code as a file of the wrong size.
    if (o == REGULIER_ERR_TYPE) return ARB_ERR_TAILLE;
    if (o != REGULIER_OK) return ARB_ERR_OUVERTURE;
    if (f.size() != TAILLE_ARB) return ARB_ERR_TAILLE;
    // Asks for one byte too many, so a file that grew after the size test comes out too long and
    // DecodeArb refuses it, as it does a short read.
    QByteArray octets = f.read(TAILLE_ARB + 1);
    const auto* d = reinterpret_cast<const unsigned char*>(octets.constData());
    return DecodeArb(d, size_t(octets.size()), buffer) ? ARB_OK : ARB_ERR_TAILLE;
}
