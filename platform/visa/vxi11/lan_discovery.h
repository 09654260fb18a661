// What a DNS-SD answer makes: the resource name of the service resolved.
#pragma once

#include <avahi-common/address.h>

#include <cstdint>
#include <string>

namespace visa {

// "TCPIP0::address::port::SOCKET" for _scpi-raw._tcp, "TCPIP0::address::INSTR" for the others; an
// IPv6 address in brackets. "" for an answer no resource can name (no address, an unknown family,
// port 0 for a socket).
std::string resourceFromAnswer(const char* type, const AvahiAddress* address, uint16_t port);

}   // namespace visa
