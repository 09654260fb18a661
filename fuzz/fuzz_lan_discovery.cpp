// libFuzzer target: the answers of LAN discovery (a DNS-SD resolver's service type, address and port,
// as anything on the network may announce them). Every answer kept names a resource that parses, to
// the same address and port; no answer is kept that would not.
#include "platform/visa/backend.h"
#include "platform/visa/vxi11/lan_discovery.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // type selector, family, port (2), address (16), then the type's text when the selector asks for it
    if (size < 20 || size > 300) return 0;
    static const char* const types[] = {"_vxi-11._tcp", "_lxi._tcp", "_scpi-raw._tcp"};
    const std::string autre(reinterpret_cast<const char*>(data) + 20, size - 20);
    const char* type = data[0] % 4 < 3 ? types[data[0] % 4] : autre.c_str();
    AvahiAddress a{};
    a.proto = data[1] % 3 == 0 ? AVAHI_PROTO_INET : data[1] % 3 == 1 ? AVAHI_PROTO_INET6 : AvahiProtocol(data[1]);
    const uint16_t port = uint16_t(data[2] << 8 | data[3]);
    std::memcpy(&a.data, data + 4, 16);

    const std::string resource = visa::resourceFromAnswer(type, &a, port);
    if (resource.empty()) return 0;
    visa::ResourceName r;
    if (!visa::parseResource(resource, &r)) std::abort();
    const bool socket = std::strcmp(type, "_scpi-raw._tcp") == 0;
    if (r.kind != (socket ? visa::ResourceName::TcpipSocket : visa::ResourceName::TcpipInstr)) std::abort();
    if (socket && r.port != port) std::abort();
    // The host read back is the address announced.
    std::string host = r.host;
    for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
    AvahiAddress back{};
    if (!avahi_address_parse(host.c_str(), a.proto, &back) || avahi_address_cmp(&a, &back) != 0) std::abort();
    return 0;
}
