/*
 * Compares a read-back store with the codes expected for the sent values, counting each difference
 * but keeping details of the first alone.
 */
#include "instrument/verification.h"

#include "core/waveform.h"

namespace instrument {

StoreMismatch compareStore(const double* sent, const double* read, int n) {
    StoreMismatch m;
    for (int i = 0; i < n; ++i) {
        const int expected = core::Waveform::storedCode(sent[i]);
        if (read[i] == expected) continue;
        // The old count is 0 just once, at the first mismatch.
        if (m.count++ == 0) {
            m.first = i;
            m.sent = expected;
            m.read = static_cast<int>(read[i]);
        }
    }
    return m;
}

}   // namespace instrument
