// Keysight/Agilent .bin oscilloscope waveforms: the file header, then each waveform's header and
// its buffers, little-endian.
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "core/import_codec.h"

namespace {

// Fills *e with the byte offset of the fault and returns the code, so a caller can report and
// leave in one statement.
int Faute(ErreurImport* e, int code, int64_t octet, std::string detail) {
    *e = {code, LIEU_OCTET, octet, std::move(detail)};
    return code;
}

// Built byte by byte, so neither alignment nor the host's byte order matters. The uint32_t casts
// keep a top byte of 128 or more from being shifted into the sign bit of an int.
int32_t Lit32(const unsigned char* p) {
    uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return int32_t(u);
}
// The uint16_t step makes the value signed: bytes FF FF give -1, not 65535.
int16_t Lit16(const unsigned char* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

}   // namespace

// Walks the file with one offset, `p`, checking each size before moving past it. The result grows
// in a local and reaches *f only on success, so a failure leaves *f as it was. Sample values are
// not read here, only located.
int AnalyseBin(Octets data, FormatImport* f, ErreurImport* e) {
    const unsigned char* b = data.p;
    const int64_t taille = int64_t(data.n);
    constexpr int64_t ENTETE_FICHIER = 12, ENTETE_ONDE = 140, ENTETE_DONNEES = 12;
    for (int64_t k = 0; k < 2; ++k) {
        // Checked per byte, so a lone "A" is a truncated file (offset 1) while a lone "X" is a
        // wrong header (offset 0).
        if (k >= taille) return Faute(e, IMP_ERR_TRONQUE, taille, "cookie");
        if (b[k] != "AG"[k]) return Faute(e, IMP_ERR_ENTETE, k, "cookie");
    }
    if (taille < ENTETE_FICHIER) return Faute(e, IMP_ERR_TRONQUE, taille, "file header");
    if (b[2] < '0' || b[2] > '9' || b[3] < '0' || b[3] > '9') return Faute(e, IMP_ERR_ENTETE, 2, "version");
    // From here the announced size, not the real one, bounds the walk; bytes after it are ignored.
    const int64_t annonce = Lit32(b + 4);
    if (annonce < ENTETE_FICHIER) return Faute(e, IMP_ERR_ENTETE, 4, "file size");
    if (annonce > taille) return Faute(e, IMP_ERR_TRONQUE, taille, "file size");
    const int32_t ondes = Lit32(b + 8);
    if (ondes < 1) return Faute(e, IMP_ERR_ENTETE, 8, "waveforms");

    FormatImport r;
    r.genre = IMPORT_BIN;
    int64_t p = ENTETE_FICHIER;
    for (int32_t w = 0; w < ondes; ++w) {
        if (p + ENTETE_ONDE > annonce) return Faute(e, IMP_ERR_TRONQUE, annonce, "waveform header");
        const int64_t tailleEntete = Lit32(b + p);
        // A header may be longer than 140 bytes: its own size says where the buffers start, and
        // the extra bytes are skipped.
        if (tailleEntete < ENTETE_ONDE || tailleEntete > annonce - p)
            return Faute(e, IMP_ERR_ENTETE, p, "waveform header size");
        const int32_t tampons = Lit32(b + p + 8);
        if (tampons < 1) return Faute(e, IMP_ERR_ENTETE, p + 8, "buffers");
        const char* etiquette = reinterpret_cast<const char*>(b + p + 112);
        // A label that fills its 16 bytes has no terminating NUL, hence the bounded length.
        std::string nom(etiquette, strnlen(etiquette, 16));
        for (char& c : nom)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
        if (nom.empty()) nom = std::to_string(w + 1);
        double pas = 0;   // x increment, in seconds
        // Copied rather than cast, since `p` need not be a multiple of 8.
        std::memcpy(&pas, b + p + 32, 8);
        if constexpr (std::endian::native == std::endian::big) {
            uint64_t u;
            std::memcpy(&u, &pas, 8);
            u = __builtin_bswap64(u);
            std::memcpy(&pas, &u, 8);
        }
        if (!std::isfinite(pas) || pas <= 0 || Lit32(b + p + 48) != 2) pas = 0;   // x units: 2, seconds
        p += tailleEntete;
        // Each turn moves `p` by at least 12 bytes, so an absurd buffer count ends in the
        // truncation error, not in an endless loop.
        for (int32_t t = 0; t < tampons; ++t) {
            if (p + ENTETE_DONNEES > annonce) return Faute(e, IMP_ERR_TRONQUE, annonce, "data header");
            const int64_t tailleDonnees = Lit32(b + p);
            if (tailleDonnees < ENTETE_DONNEES || tailleDonnees > annonce - p)
                return Faute(e, IMP_ERR_ENTETE, p, "data header size");
            const int type = Lit16(b + p + 4), octets = Lit16(b + p + 6);
            const int64_t longueur = Lit32(b + p + 8);
            FormatImport::Bloc bloc;
            bloc.taille = octets;
            bloc.nom = nom;
            bloc.pas = pas;
            bool garde = true;
            switch (type) {
            case 0:   // unknown: floating point by its size
            case 1:   // normal
            case 2:   // maximum
            case 3:   // minimum
                if (octets != 4 && octets != 8) return Faute(e, IMP_ERR_DTYPE, p + 6, "bytes per point");
                bloc.type = 'f';
                if (type == 2) bloc.nom += " max";
                if (type == 3) bloc.nom += " min";
                break;
            // The point size is not checked here, so it may be zero or negative; the tests on
            // octets > 0 below avoid dividing by it. The buffer must still fit, as `p` has to step
            // over it.
            case 4: garde = false; break;   // times, not a waveform
            case 5:                         // counts
                if (octets != 4) return Faute(e, IMP_ERR_DTYPE, p + 6, "bytes per point");
                bloc.type = 'i';
                break;
            case 6:   // logic
                if (octets != 1) return Faute(e, IMP_ERR_DTYPE, p + 6, "bytes per point");
                bloc.type = 'u';
                break;
            default: return Faute(e, IMP_ERR_DTYPE, p + 4, "buffer type");
            }
            // For example, 10 bytes of 4-byte points are refused, as 2 would be left over.
            if (longueur < 0 || (octets > 0 && longueur % octets != 0))
                return Faute(e, IMP_ERR_ENTETE, p + 8, "buffer size");
            p += tailleDonnees;
            if (longueur > annonce - p) return Faute(e, IMP_ERR_TRONQUE, annonce, "buffer");
            bloc.debut = p;
            bloc.n = octets > 0 ? longueur / octets : 0;
            p += longueur;
            if (garde) r.blocs.push_back(std::move(bloc));
        }
    }
    if (r.blocs.empty()) return Faute(e, IMP_ERR_VIDE, p, "waveform");
    // Done after the walk, so a structural fault anywhere is reported before a waveform of
    // unsuitable length.
    for (const FormatImport::Bloc& bl : r.blocs)
        if (bl.n < 2 || bl.n > INT32_MAX) {
            *e = {IMP_ERR_TAILLE, LIEU_AUCUN, bl.n, bl.nom};
            return IMP_ERR_TAILLE;
        }
    r.colonnes = int(r.blocs.size());
    // Only the first block's count; the others keep their own in `n`.
    r.lignes = r.blocs[0].n;
    r.description = "Keysight BIN, " + std::to_string(ondes) + (ondes > 1 ? " waveforms" : " waveform");
    *f = std::move(r);
    return IMP_OK;
}
