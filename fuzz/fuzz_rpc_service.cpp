// libFuzzer target: the simulator's ONC RPC service input (the VXI-11 core channel and the port
// mapper on one connection). The first byte is the size of the pieces the rest arrives in (0:
// at once); the rest is what a client sends: record marks, fragments, call headers, arguments.
#include "simulator/server.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    sim::Server server(sim::Model::RQ7320);
    std::string replies;
    server.feedRpc(data + 1, size - 1, data[0] ? data[0] : size, &replies);
    // Every reply is one record of whole XDR units.
    for (size_t at = 0; at < replies.size();) {
        if (replies.size() - at < 4) std::abort();
        const auto* m = reinterpret_cast<const uint8_t*>(replies.data() + at);
        const uint32_t mark = uint32_t(m[0]) << 24 | uint32_t(m[1]) << 16 | uint32_t(m[2]) << 8 | m[3];
        const size_t length = mark & 0x7FFFFFFFu;
        if (!(mark & 0x80000000u) || length % 4 != 0 || replies.size() - at - 4 < length) std::abort();
        at += 4 + length;
    }
    return 0;
}
