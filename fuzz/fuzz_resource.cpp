// libFuzzer target: VISA resource names (typed by the user, or built from a USB device's serial
// number). A name that parses has a canonical form that parses to itself, and is matched against
// the program's own search expressions.
#include "platform/visa/backend.h"
#include "platform/visa/resource.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256) return 0;   // names are short; a USB serial number holds at most 126 characters
    static const visa::FindExpression* expressions = [] {
        static visa::FindExpression e[3];
        if (!e[0].parse("USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}") || !e[1].parse("?*INSTR") ||
            !e[2].parse("TCPIP?*::SOCKET"))
            std::abort();
        return e;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    visa::ResourceName r;
    if (visa::parseResource(text, &r)) {
        visa::ResourceName again;
        if (!visa::parseResource(r.canonical, &again) || again.canonical != r.canonical || again.kind != r.kind)
            std::abort();
    }
    for (int i = 0; i < 3; ++i) expressions[i].matches(text, 0);
    return 0;
}
