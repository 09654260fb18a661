// Resource names and the viFindRsrc expression.
#include "platform/visa/resource.h"
#include "platform/visa/backend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace visa {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "::" inside brackets belongs to an IPv6 address ("TCPIP0::[::1]::5025::SOCKET").
std::vector<std::string> splitColons(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t from = start;
        if (from < s.size() && s[from] == '[') {
            const size_t close = s.find(']', from);
            if (close != std::string::npos) from = close;
        }
        size_t p = s.find("::", from);
        parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 2;
    }
    return parts;
}

bool parseUnsigned(const std::string& s, unsigned long max, unsigned long* value) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 0);
    if (*end != '\0' || v > max) return false;
    *value = v;
    return true;
}

// "USB", "USB0", "TCPIP3": the interface and its board number.
bool splitBoard(const std::string& first, const char* intf, int* board) {
    size_t n = std::string(intf).size();
    if (first.compare(0, n, intf) != 0) return false;
    std::string digits = first.substr(n);
    if (digits.empty()) {
        *board = 0;
        return true;
    }
    unsigned long b;
    if (digits.find_first_not_of("0123456789") != std::string::npos || !parseUnsigned(digits, 999, &b)) return false;
    *board = static_cast<int>(b);
    return true;
}

// A host part: a name or IPv4 address as written, or an IPv6 address in brackets, given back
// without them (as getaddrinfo takes it).
bool hostPart(const std::string& part, std::string* host) {
    if (part.front() != '[') {
        if (part.find_first_of("[]") != std::string::npos) return false;
        *host = part;
        return true;
    }
    if (part.size() < 4 || part.back() != ']') return false;
    const std::string inner = part.substr(1, part.size() - 2);
    const size_t zone = inner.find('%');
    if (inner.substr(0, zone).find_first_not_of("0123456789ABCDEF:.") != std::string::npos ||
        inner.find(':') == std::string::npos || zone == 0 || zone + 1 == inner.size())
        return false;
    *host = inner;
    return true;
}

// The host as a resource name writes it: an IPv6 address in brackets.
std::string hostText(const std::string& host) { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

std::string hex4(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "0x%04X", v);
    return b;
}

}   // namespace

bool parseResource(const std::string& text, ResourceName* out) {
    std::string t = upper(text);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    std::vector<std::string> p = splitColons(t);
    // A part may not start or end with ':' either: ":::" has no single reading.
    for (const std::string& part : p)
        if (part.empty() || part.front() == ':' || part.back() == ':') return false;
    ResourceName r;
    if (splitBoard(p[0], "USB", &r.board) && p[0].compare(0, 3, "USB") == 0) {
        // USB[board]::manf::model::serial[::interface][::INSTR]
        if (p.back() == "INSTR") p.pop_back();
        if (p.size() < 4 || p.size() > 5) return false;
        unsigned long manf, model, intf = 0;
        if (!parseUnsigned(p[1], 0xFFFF, &manf) || !parseUnsigned(p[2], 0xFFFF, &model)) return false;
        if (p.size() == 5 && !parseUnsigned(p[4], 255, &intf)) return false;
        r.kind = ResourceName::Usb;
        r.manfId = static_cast<uint16_t>(manf);
        r.modelCode = static_cast<uint16_t>(model);
        r.serial = p[3];
        r.usbInterface = p.size() == 5 ? static_cast<int>(intf) : -1;
        r.canonical = "USB" + std::to_string(r.board) + "::" + hex4(r.manfId) + "::" + hex4(r.modelCode) +
                      "::" + r.serial + (r.usbInterface >= 0 ? "::" + std::to_string(r.usbInterface) : "") + "::INSTR";
    } else if (p[0].compare(0, 5, "TCPIP") == 0 && splitBoard(p[0], "TCPIP", &r.board)) {
        if (p.size() == 4 && p[3] == "SOCKET") {
            unsigned long port;
            if (!parseUnsigned(p[2], 65535, &port) || port == 0 || !hostPart(p[1], &r.host)) return false;
            r.kind = ResourceName::TcpipSocket;
            r.port = static_cast<uint16_t>(port);
            r.canonical =
                "TCPIP" + std::to_string(r.board) + "::" + hostText(r.host) + "::" + std::to_string(port) + "::SOCKET";
        } else if (p.size() >= 2 && p.size() <= 4) {
            if (p.back() == "INSTR") p.pop_back();
            if (p.size() < 2 || !hostPart(p[1], &r.host)) return false;
            r.kind = ResourceName::TcpipInstr;
            r.canonical = "TCPIP" + std::to_string(r.board) + "::" + hostText(r.host) +
                          "::" + (p.size() == 3 ? p[2] : "INST0") + "::INSTR";
        } else {
            return false;
        }
    } else {
        // Other interfaces (GPIB, ASRL, ...): passed on as written, for the system backend.
        if (p.size() < 2 || !std::isalpha(static_cast<unsigned char>(p[0][0]))) return false;
        r.kind = ResourceName::Other;
        r.canonical = t;
    }
    *out = r;
    return true;
}

bool FindExpression::parse(const std::string& text) {
    std::string pattern = text, filter;
    size_t brace = text.find('{');
    if (brace != std::string::npos) {
        if (text.back() != '}') return false;
        pattern = text.substr(0, brace);
        filter = text.substr(brace + 1, text.size() - brace - 2);
    }
    if (pattern.empty()) return false;
    literal_.clear();
    for (char c : pattern) {
        if (!std::isalnum(static_cast<unsigned char>(c))) break;
        literal_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Alternatives leave nothing sure; '*' makes the letter before it optional.
    if (pattern.find('|') != std::string::npos)
        literal_.clear();
    else if (literal_.size() < pattern.size() && pattern[literal_.size()] == '*' && !literal_.empty())
        literal_.pop_back();
    // The standard's patterns: ? any one character, * and + repeat what precedes,
    // [list] and [^list] character classes, | alternatives, ( ) grouping; \ escapes.
    std::string rx;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
        case '?': rx += '.'; break;
        case '*':
        case '+':
        case '|':
        case '(':
        case ')': rx += c; break;
        case '[': {
            size_t end = pattern.find(']', i + 1);
            if (end == std::string::npos) return false;
            rx += pattern.substr(i, end - i + 1);
            i = end;
            break;
        }
        case '\\':
            if (i + 1 >= pattern.size()) return false;
            rx += '\\';
            rx += pattern[++i];
            break;
        default:
            if (std::isalnum(static_cast<unsigned char>(c)))
                rx += c;
            else {
                rx += '\\';
                rx += c;
            }
        }
    }
    try {
        pattern_ = std::regex(rx, std::regex::icase | std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        return false;
    }
    terms_.clear();
    if (filter.empty()) return true;
    // Terms "ATTR == value" / "ATTR != value" joined by &&.
    static const std::regex term(
        R"(\s*(VI_ATTR_MANF_ID|VI_ATTR_MODEL_CODE)\s*(==|!=)\s*(0[xX][0-9a-fA-F]+|[0-9]+)\s*)");
    size_t start = 0;
    for (;;) {
        size_t amp = filter.find("&&", start);
        std::string one = filter.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        std::smatch m;
        if (!std::regex_match(one, m, term)) return false;
        Term t;
        t.attribute = m[1] == "VI_ATTR_MANF_ID" ? 0 : 1;
        t.equal = m[2] == "==";
        t.value = static_cast<uint32_t>(std::strtoul(m[3].str().c_str(), nullptr, 0));
        terms_.push_back(t);
        if (amp == std::string::npos) break;
        start = amp + 2;
    }
    return true;
}

bool FindExpression::mayMatchInterface(const std::string& intf) const {
    size_t n = std::min(literal_.size(), intf.size());
    return literal_.compare(0, n, intf, 0, n) == 0;
}

bool FindExpression::matches(const std::string& resource, uint16_t manfId) const {
    if (!std::regex_match(resource, pattern_)) return false;
    ResourceName r;
    bool parsed = parseResource(resource, &r);
    for (const Term& t : terms_) {
        if (!parsed || r.kind != ResourceName::Usb) return false;   // the attribute does not exist
        uint32_t v = t.attribute == 0 ? (manfId ? manfId : r.manfId) : r.modelCode;
        if ((v == t.value) != t.equal) return false;
    }
    return true;
}

}   // namespace visa
