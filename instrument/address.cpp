/*
 * Turns an address typed by the user into a VISA resource name, and sorts resource names by kind
 * of link. Text containing "::" must parse as a resource name; otherwise a lone host becomes an
 * INSTR resource and host:port a SOCKET one. An empty string is the answer to whatever is refused.
 */
#include "instrument/address.h"

#include "platform/visa/backend.h"

#include <algorithm>
#include <cctype>

namespace {

std::string sansBlancs(const std::string& t) {
    size_t a = 0, b = t.size();
    while (a < b && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
    return t.substr(a, b - a);
}

bool nomHote(const std::string& h) {
    if (h.empty()) return false;
    for (char c : h)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

}   // namespace

std::string AdresseVersRessource(const std::string& texte) {
    const std::string t = sansBlancs(texte);
    visa::ResourceName r;
    // The trimmed text is returned as typed, not in its canonical form.
    if (t.find("::") != std::string::npos) return visa::parseResource(t, &r) ? t : std::string();
    // Splits at the last colon; any earlier one stays in the host, which nomHote then refuses.
    const size_t deux = t.rfind(':');
    if (deux == std::string::npos) return nomHote(t) ? "TCPIP::" + t + "::INSTR" : std::string();
    const std::string hote = t.substr(0, deux), port = t.substr(deux + 1);
    if (!nomHote(hote) || port.empty() || port.size() > 5) return std::string();
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::string();
    // Five digits at most, so stoi cannot overflow: 99999 converts, then fails the range test.
    const int p = std::stoi(port);
    if (p < 1 || p > 65535) return std::string();
    return "TCPIP::" + hote + "::" + port + "::SOCKET";
}

GenreLien GenreRessource(const std::string& ressource, const std::vector<std::string>& simules) {
    visa::ResourceName r;
    if (!visa::parseResource(ressource, &r)) return GenreLien::Visa;
    // Compared in canonical form, so simules must hold canonical names. Tested before the kind, or
    // a simulated instrument would be classed as Usb or Lan.
    if (std::find(simules.begin(), simules.end(), r.canonical) != simules.end()) return GenreLien::Simule;
    switch (r.kind) {
    case visa::ResourceName::Usb: return GenreLien::Usb;
    case visa::ResourceName::TcpipSocket:
    case visa::ResourceName::TcpipInstr: return GenreLien::Lan;
    default: return GenreLien::Visa;
    }
}
