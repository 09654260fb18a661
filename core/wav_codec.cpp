// Sound files through libsndfile, read from memory by its virtual I/O.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/import_codec.h"

namespace {

// A byte buffer seen as a file; `loin` is the furthest byte reached, named when a read fails.
struct Memoire {
    Octets data;
    // This may lie beyond the end of the data after a seek; Lit then returns 0 bytes.
    sf_count_t pos = 0;
    sf_count_t loin = 0;
};

sf_count_t Taille(void* u) { return sf_count_t(static_cast<Memoire*>(u)->data.n); }

// Any whence other than SEEK_CUR and SEEK_END counts from the start. A target before byte 0
// returns -1 and leaves the position as it was.
sf_count_t Cherche(sf_count_t offset, int whence, void* u) {
    auto* m = static_cast<Memoire*>(u);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? sf_count_t(m->data.n) : 0;
    const sf_count_t p = base + offset;
    if (p < 0) return -1;
    m->pos = p;
    return p;
}

sf_count_t Lit(void* ptr, sf_count_t count, void* u) {
    auto* m = static_cast<Memoire*>(u);
    const sf_count_t n = sf_count_t(m->data.n);
    // The end test must come before the subtraction below, which would go negative for a position
    // past the end.
    if (count <= 0 || m->pos >= n) return 0;
    // With 100 bytes and pos at 90, a request for 20 copies 10 and moves both pos and loin to 100.
    const sf_count_t k = std::min(count, n - m->pos);
    std::memcpy(ptr, m->data.p + m->pos, size_t(k));
    m->pos += k;
    m->loin = std::max(m->loin, m->pos);
    return k;
}

// The buffer is opened for reading only; the table still needs a write entry, and this one accepts
// no bytes.
sf_count_t Ecrit(const void*, sf_count_t, void*) { return 0; }
sf_count_t Position(void* u) { return static_cast<Memoire*>(u)->pos; }

// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO kLecture = {Taille, Cherche, Lit, Ecrit, Position};

const char* NomSousFormat(int sub) {
    switch (sub) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return "PCM 8-bit";
    case SF_FORMAT_PCM_16: return "PCM 16-bit";
    case SF_FORMAT_PCM_24: return "PCM 24-bit";
    case SF_FORMAT_PCM_32: return "PCM 32-bit";
    case SF_FORMAT_FLOAT: return "float 32-bit";
    case SF_FORMAT_DOUBLE: return "float 64-bit";
    default: return "compressed";
    }
}

// Bytes per stored sample, used to locate a bad one in the file. 0 means the format has no fixed
// size, so no exact place can be computed.
int OctetsEchantillon(int sub) {
    switch (sub) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
    }
}

// Little-endian, built byte by byte so that p needs no alignment. Each byte is widened before its
// shift, as shifting a high byte by 24 in a signed int could overflow.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Returns the code it stores, so that a check can fill the error and leave in one statement.
int FauteRiff(ErreurImport* e, int64_t octet, const std::string& detail) {
    *e = {IMP_ERR_ENTETE, LIEU_OCTET, octet, detail};
    return IMP_ERR_ENTETE;
}

// A RIFF or RF64 WAVE file's chunks, checked before the sound library sees them (it can loop for
// ever on some malformed ones): every chunk id printable, every chunk inside the file (the data
// chunk too: a size announced beyond the end is refused), a "fmt " chunk of at least 16 bytes with
// 1 to 1024 channels, a rate, a block size and 1 to 64 bits, before one "data" chunk; RF64 through
// its "ds64" sizes. Other files are left to the library.
int VerifieRiff(Octets d, ErreurImport* e) {
    const unsigned char* p = d.p;
    const int64_t n = int64_t(d.n);
    if (n < 12 || std::memcmp(p + 8, "WAVE", 4) != 0) return IMP_OK;
    const bool rf64 = std::memcmp(p, "RF64", 4) == 0 || std::memcmp(p, "BW64", 4) == 0;
    if (!rf64 && std::memcmp(p, "RIFF", 4) != 0) return IMP_OK;
    uint64_t dataRf64 = 0;
    bool fmt = false, data = false;
    // Chunks start after the 4-byte form id, the 4-byte size and "WAVE".
    int64_t o = 12;
    // Fewer than 8 bytes left over at the end cannot hold a chunk header and are ignored.
    while (o + 8 <= n) {
        const unsigned char* c = p + o;
        for (int k = 0; k < 4; ++k)
            if (c[k] < 0x20 || c[k] > 0x7E) return FauteRiff(e, o, "chunk id");
        const std::string id(reinterpret_cast<const char*>(c), 4);
        uint64_t taille = U32(c + 4);
        // 0xFFFFFFFF is the RF64 marker for a size too large for 32 bits. The real one was read
        // from "ds64", which the next test forces to be the first chunk.
        if (rf64 && id == "data" && taille == 0xFFFFFFFFu) taille = dataRf64;
        if (rf64 && o == 12) {
            // The length is tested here because the data size, at bytes 8 to 15 of the chunk's
            // body, is read before the general size check below.
            if (id != "ds64" || taille < 24 || o + 8 + 24 > n) return FauteRiff(e, o, "ds64");
            dataRf64 = uint64_t(U32(c + 16)) | uint64_t(U32(c + 20)) << 32;
        }
        const uint64_t reste = uint64_t(n - o - 8);
        // Compared as unsigned 64-bit values, so that a huge RF64 size is refused here and never
        // reaches the signed addition that advances o.
        if (taille > reste)
            return FauteRiff(
                e, o, id + " chunk of " + std::to_string(taille) + " bytes, " + std::to_string(reste) + " in the file");
        if (id == "fmt ") {
            const unsigned char* f = c + 8;
            // The fields are read only when 16 bytes are present: a shorter chunk may be the last
            // one in the buffer. Channels are at offset 2, the rate at 4, the block size at 12 and
            // the bits at 14.
            const unsigned canaux = taille >= 16 ? U16(f + 2) : 0, bits = taille >= 16 ? U16(f + 14) : 0;
            if (taille < 16 || canaux < 1 || canaux > 1024 || U32(f + 4) == 0 || U16(f + 12) == 0 || bits < 1 ||
                bits > 64)
                return FauteRiff(e, o + 8, "fmt");
            fmt = true;
        } else if (id == "data") {
            if (!fmt) return FauteRiff(e, o, "data before fmt");
            if (data) return FauteRiff(e, o, "second data chunk");
            data = true;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14. The step is
        // at least 8, so the loop ends.
        o += 8 + int64_t(taille) + int64_t(taille & 1);
    }
    // A missing pad byte can leave o one past the end, so the reported place is capped at n.
    if (!data) return FauteRiff(e, std::min(o, n), fmt ? "no data chunk" : "no fmt chunk");
    return IMP_OK;
}

// An open sound file over a buffer.
struct Son {
    // The library keeps the address of this member from ouvre until sf_close, so a Son must stay
    // where it is once opened.
    Memoire m;
    SF_INFO info{};
    SNDFILE* sf = nullptr;
    sf_count_t debut = 0;   // where the samples start, as far as the library has read
    // The destructor body runs before the members are destroyed, so m is still there if sf_close
    // calls back into it. It also closes the file on each early return of the callers.
    ~Son() {
        if (sf) sf_close(sf);
    }
    int ouvre(Octets data, ErreurImport* e) {
        m.data = data;
        if (const int r = VerifieRiff(data, e); r != IMP_OK) return r;
        sf = sf_open_virtual(&kLecture, SFM_READ, &info, &m);
        // There is no handle to ask after a failed open, and sf_strerror takes a null one for that
        // case. The place given is the furthest byte the library had read.
        if (!sf) {
            *e = {IMP_ERR_SON, LIEU_OCTET, int64_t(m.loin), sf_strerror(nullptr)};
            return IMP_ERR_SON;
        }
        debut = m.pos;
        // The upper limit keeps frame counts within 32 bits; the count found goes into the error.
        if (info.channels < 1 || info.frames < 2 || info.frames > INT32_MAX) {
            *e = {IMP_ERR_TAILLE, LIEU_AUCUN, int64_t(info.frames), ""};
            return IMP_ERR_TAILLE;
        }
        return IMP_OK;
    }
};

}   // namespace

int AnalyseSon(Octets data, FormatImport* f, ErreurImport* e) {
    Son s;
    if (const int r = s.ouvre(data, e); r != IMP_OK) return r;
    const int majeur = s.info.format & SF_FORMAT_TYPEMASK;
    const char* nom = "sound";
    int nb = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &nb, sizeof nb);
    for (int k = 0; k < nb; ++k) {
        SF_FORMAT_INFO fi{};
        // The field goes in as an index into the library's list and comes back as the format code,
        // which is then compared with the file's. Without a match the name stays "sound".
        fi.format = k;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &fi, sizeof fi) == 0 && fi.format == majeur && fi.extension) {
            nom = fi.extension;
            break;
        }
    }
    std::string type(nom);
    // The unsigned char parameter matters, because toupper is undefined for negative values other
    // than EOF.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    FormatImport r;
    r.genre = IMPORT_SON;
    r.colonnes = s.info.channels;
    r.lignes = s.info.frames;
    r.frequence = s.info.samplerate;
    r.typeSon = type;
    r.formatSon = NomSousFormat(s.info.format & SF_FORMAT_SUBMASK);
    // Gives for example "WAV, PCM 16-bit, 44100 Hz, 2 channels".
    r.description = type + ", " + NomSousFormat(s.info.format & SF_FORMAT_SUBMASK) + ", " +
                    std::to_string(s.info.samplerate) + " Hz, " + std::to_string(s.info.channels) +
                    (s.info.channels > 1 ? " channels" : " channel");
    *f = std::move(r);
    return IMP_OK;
}

int LitCanalSon(Octets data, int canal, Valeurs* out, ErreurImport* e) {
    Son s;
    if (const int r = s.ouvre(data, e); r != IMP_OK) return r;
    const int nc = s.info.channels;
    // canal counts from 0, while the error names it from 1.
    if (canal < 0 || canal >= nc) {
        *e = {IMP_ERR_COLONNE, LIEU_AUCUN, 0, std::to_string(canal + 1)};
        return IMP_ERR_COLONNE;
    }
    const int64_t n = s.info.frames;
    Valeurs v;
    v.v.reset(AlloueValeurs(n));
    if (!v.v) {
        *e = {IMP_ERR_MEMOIRE, LIEU_AUCUN, 0, ""};
        return IMP_ERR_MEMOIRE;
    }
    double* dst = v.v.get();
    const int sub = s.info.format & SF_FORMAT_SUBMASK;
    // These formats decode from floating point and can carry NaN or infinity, so their samples are
    // checked after reading; integer PCM cannot hold either.
    const bool flottant =
        sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE || sub == SF_FORMAT_VORBIS || sub == SF_FORMAT_OPUS;
    // full scale is 1.0 for every format; a sample of the generator's full scale is 8192
    constexpr double PLEINE_ECHELLE = 8192.0;
    // A single channel needs no sorting out and is read straight into the result. A 16-bit sample
    // of 16384 comes back as 0.5 and becomes 4096; floating-point values above 1.0 are not limited
    // here.
    if (nc == 1) {
        if (sf_readf_double(s.sf, dst, n) != n) {
            *e = {IMP_ERR_TRONQUE, LIEU_OCTET, int64_t(s.m.loin), ""};
            return IMP_ERR_TRONQUE;
        }
        for (int64_t i = 0; i < n; ++i) dst[i] *= PLEINE_ECHELLE;
    } else {
        constexpr sf_count_t BLOC = 16384;
        // Frames come interleaved, so a block has room for all channels even though one is kept.
        // Working in blocks keeps this buffer independent of the file's length.
        std::vector<double> tampon(size_t(BLOC) * size_t(nc));
        for (int64_t i = 0; i < n;) {
            // The last block may be short: 40000 frames are read as 16384, 16384 and 7232.
            const sf_count_t k = std::min<sf_count_t>(BLOC, n - i);
            if (sf_readf_double(s.sf, tampon.data(), k) != k) {
                *e = {IMP_ERR_TRONQUE, LIEU_OCTET, int64_t(s.m.loin), ""};
                return IMP_ERR_TRONQUE;
            }
            // In a stereo file, channel 1 of frame 3 is at index 3 * 2 + 1 = 7.
            for (sf_count_t j = 0; j < k; ++j)
                dst[i + j] = tampon[size_t(j) * size_t(nc) + size_t(canal)] * PLEINE_ECHELLE;
            i += k;
        }
    }
    if (flottant) {
        const int o = OctetsEchantillon(sub);
        // Stops at the first bad sample. In 32-bit float stereo, frame 10 of channel 1 lies (10 *
        // 2 + 1) * 4 = 84 bytes after debut; a compressed format can only name the furthest byte
        // read.
        for (int64_t i = 0; i < n; ++i)
            if (!std::isfinite(dst[i])) {
                *e = {IMP_ERR_NONFINI, LIEU_OCTET, o ? int64_t(s.debut) + (i * nc + canal) * o : int64_t(s.m.loin), ""};
                return IMP_ERR_NONFINI;
            }
    }
    // The count is set and the result handed over only once all samples have passed, so *out is
    // untouched on an error.
    v.n = n;
    *out = std::move(v);
    return IMP_OK;
}
