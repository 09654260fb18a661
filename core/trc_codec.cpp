/*
 * Loads an oscilloscope trace into an array of 32-bit samples and cuts it down for output or
 * display. LitTrc sizes the array from the file length, reads the words into it, decodes them in
 * place and then repairs them; the repair must come last because it works on decoded values. The
 * other functions take such an array with a start and a width, or with two inclusive bounds, and
 * rely on the caller for valid indexes.
 */
#include "core/trc_codec.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/fichier_regulier.h"

// The memory comes from malloc or aligned_alloc, so it must go back through free and not delete[].
void LibereEchantillons::operator()(int32_t* p) const { std::free(p); }

Echantillons AlloueEchantillons(int64_t n) {
    constexpr size_t page = size_t(2) << 20;
    // At least 4 bytes are asked for, since malloc(0) may return null and would look like a
    // failure.
    if (size_t(n) * 4 < page)
        return Echantillons(static_cast<int32_t*>(std::malloc(std::max<size_t>(size_t(n) * 4, 4))));
    // aligned_alloc wants a multiple of the alignment: 600000 samples take 2400000 bytes, rounded
    // up to 4194304.
    const size_t taille = (size_t(n) * 4 + page - 1) / page * page;
    auto* p = static_cast<int32_t*>(std::aligned_alloc(page, taille));
#if defined(__linux__)
    if (p) madvise(p, taille, MADV_HUGEPAGE);
#endif
    return Echantillons(p);
}

// Trailing bytes that do not fill a word are dropped: 45 bytes leave 11 after the header, hence 2
// samples.
int64_t NbEchantillonsTrc(int64_t size) { return size < ENTETE_TRC ? 0 : (size - ENTETE_TRC) / 4; }

int32_t DecodeMotTrc(uint32_t word) {
    // Without this case the word would decode to -32768, which ReparerTrc replaces with a
    // neighbour's value. For other words the top 12 bits are ignored: a field of 0x80010 gives 16
    // >> 4 = 1.
    if (word == 0x80000000u) return 0;
    return (static_cast<int32_t>(word & 0xFFFFFu) - 0x80000) >> 4;
}

void DecodeTrc(const unsigned char* data, int64_t n, int32_t* out) {
    // `data` may be `out` itself: each word is read before its sample is written.
    for (int64_t i = 0; i < n; ++i) {
        uint32_t w;
        std::memcpy(&w, data + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap32(w);
        const int32_t v = (static_cast<int32_t>(w & 0xFFFFFu) - 0x80000) >> 4;
        out[i] = w == 0x80000000u ? 0 : v;
    }
}

void ReparerTrc(int32_t* a, int64_t n) {
    if (n <= 0) return;
    if (a[0] < 0) {
        for (int64_t i = 1; i < n; ++i) {
            if (a[i] >= -8192) {
                a[0] = a[i];
                break;
            }
        }
    }
    // Going left to right lets a repaired sample serve the next one: 5, -9000, -9000, 7 becomes 5,
    // 5, 5, 7.
    for (int64_t i = 1; i < n; ++i)
        if (a[i] < -8192) a[i] = a[i - 1];
}

void RegleDebutLargeur(int64_t n, int64_t* s, int64_t* w, bool startChanged) {
    // With n = 100, s = 80 and w = 30, a changed start cuts w to 20, and a changed width moves s
    // back to 70. The width must not exceed n, or s would become negative.
    if (*s + *w - 1 >= n) {
        if (startChanged)
            *w = n - *s;
        else
            *s = n - *w;
    }
}

void ReechantillonneTrc(const int32_t* a, int64_t s, int64_t w, double* out) {
    const int64_t N = POINTS_ARB;
    if (w == N) {
        for (int64_t k = 0; k < N; ++k) out[k] = double(a[s + k]);
    } else if (w > N) {
        for (int64_t k = 0; k < N; ++k) out[k] = double(a[s + (w * k) / N]);
    } else {
        // A short interval is read one point late, so the first sample is held longer: with w = N
        // / 2, points 0, 1 and 2 all take a[s], and point 3 takes a[s + 1].
        out[0] = double(a[s]);
        for (int64_t k = 1; k < N; ++k) out[k] = double(a[s + (w * (k - 1)) / N]);
    }
}

void VueDecimee(const int32_t* a, int64_t lo, int64_t hi, int buckets, std::vector<double>* x, std::vector<double>* y) {
    x->clear();
    y->clear();
    if (hi < lo) return;
    const int64_t len = hi - lo + 1;
    if (len <= 2 * int64_t(buckets)) {
        x->reserve(len);
        y->reserve(len);
        for (int64_t i = lo; i <= hi; ++i) {
            x->push_back(double(i));
            y->push_back(double(a[i]));
        }
        return;
    }
    x->reserve(2 * buckets);
    y->reserve(2 * buckets);
    for (int b = 0; b < buckets; ++b) {
        // Consecutive buckets share their bounds, so no sample is lost or counted twice. Here len
        // exceeds 2 * buckets, so each bucket holds at least two samples and a[d] is valid.
        const int64_t d = lo + len * b / buckets, f = lo + len * (b + 1) / buckets;   // [d, f)
        int32_t vMin = a[d], vMax = a[d];
        for (int64_t i = d + 1; i < f; ++i) {   // values first: this loop vectorises
            vMin = std::min(vMin, a[i]);
            vMax = std::max(vMax, a[i]);
        }
        int64_t iMin = d, iMax = d;
        while (a[iMin] != vMin) ++iMin;
        while (a[iMax] != vMax) ++iMax;
        // The two extremes go out in index order, so x never runs backwards when the points are
        // joined.
        const int64_t i1 = std::min(iMin, iMax), i2 = std::max(iMin, iMax);
        x->push_back(double(i1));
        y->push_back(double(a[i1]));
        x->push_back(double(i2));
        y->push_back(double(a[i2]));
    }
}

int LitTrc(const std::string& path, Echantillons* samples, int64_t* nOut) {
    QFile f;
    const int o = OuvreFichierRegulier(f, path);
    if (o == REGULIER_ERR_TYPE) return TRC_ERR_FORMAT;
    if (o != REGULIER_OK) return TRC_ERR_ABSENT;
    const int64_t n = NbEchantillonsTrc(f.size());
    if (n < 2 || n > INT32_MAX) return TRC_ERR_FORMAT;   // the selection needs 2 samples; its fields are 32-bit
    // the samples are read straight into the array and decoded in place
    Echantillons a = AlloueEchantillons(n);
    if (!a) return TRC_ERR_LECTURE;
    char* dest = reinterpret_cast<char*>(a.get());
    int64_t lu = 0;
    if (f.seek(ENTETE_TRC)) {
        // A read may return fewer bytes than asked for, so the loop goes on until the array is
        // full, the file ends or an error occurs.
        while (lu < 4 * n) {
            const qint64 r = f.read(dest + lu, 4 * n - lu);
            if (r <= 0) break;
            lu += r;
        }
    }
    if (lu != 4 * n) return TRC_ERR_LECTURE;
    DecodeTrc(reinterpret_cast<const unsigned char*>(dest), n, a.get());
    ReparerTrc(a.get(), n);
    *samples = std::move(a);
    *nOut = n;
    return TRC_OK;
}
