// A store read back after a transfer, compared with what was sent.
#pragma once

namespace instrument {

struct StoreMismatch {
    int count = 0;    // points that differ
    int first = -1;   // the first of them (0-based), -1 when none
    int sent = 0;     // its code as sent
    int read = 0;     // and as read back
};

// Each value sent is taken as the code the generator stores for it (core::Waveform::storedCode).
StoreMismatch compareStore(const double* sent, const double* read, int n);

}   // namespace instrument
