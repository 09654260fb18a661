// libFuzzer target: the simulated generator's command interpreter.
// The first input byte splits the rest into writes, each ended by a message end or a pause.
// Every input starts from a generator at power-on, so that no state carries from one to the next.
#include "simulator/instrument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sim::Instrument instrument(sim::Model::RQ7320);
    instrument.reset();
    if (size == 0) return 0;
    size_t piece = 1 + data[0] % 64;
    ++data;
    --size;
    for (size_t i = 0; i < size; i += piece) {
        size_t n = size - i < piece ? size - i : piece;
        uint8_t how = data[i] & 3;
        instrument.write(data + i, n, how == 0);
        if (how == 1) instrument.pause();
        while (instrument.hasReply()) {
            std::string reply = instrument.takeReply();
            if (reply.size() > 200 + sim::kWaveBytes) std::abort();   // no reply outgrows a WVDT block
        }
    }
    instrument.write(nullptr, 0, true);
    instrument.clearReplies();
    return 0;
}
