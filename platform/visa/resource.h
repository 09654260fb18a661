// The viFindRsrc expression: a resource pattern and an optional attribute filter.
#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace visa {

class FindExpression {
public:
    // "USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}"; false when malformed.
    bool parse(const std::string& text);
    bool matches(const std::string& resource, uint16_t manfId) const;
    // False when the pattern begins with the name of another interface ("USB?*INSTR" for
    // "TCPIP"): what it matches cannot start with `intf`.
    bool mayMatchInterface(const std::string& intf) const;

private:
    struct Term {
        int attribute = 0;   // 0 maker id, 1 model code
        bool equal = true;
        uint32_t value = 0;
    };
    std::regex pattern_;
    std::string literal_;   // the pattern's leading letters and digits, upper-case
    std::vector<Term> terms_;
};

}   // namespace visa
