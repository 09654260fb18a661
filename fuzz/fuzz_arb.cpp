// libFuzzer target: the .arb reader. Whatever the bytes, a read either fails and leaves the buffer
// untouched, or succeeds and writing the buffer back gives the same bytes.
#include "core/arb_codec.h"
#include "memfile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile file;
    static double buffer[POINTS_ARB];
    static unsigned char back[TAILLE_ARB];
    std::memset(buffer, 0x5A, sizeof buffer);
    const int r = LitArb(file.hold(data, size), buffer);
    if (r == ARB_OK) {
        EncodeArb(buffer, back);
        if (size != size_t(TAILLE_ARB) || std::memcmp(back, data, size) != 0) std::abort();
    } else {
        for (double d : buffer) {
            unsigned char b[sizeof d];
            std::memcpy(b, &d, sizeof d);
            for (unsigned char c : b)
                if (c != 0x5A) std::abort();
        }
    }
    return 0;
}
