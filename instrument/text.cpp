/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, so the decimal point
 * does not follow the process locale. Reading takes two steps: span() measures the longest prefix
 * that forms a number, then from_chars converts exactly that range. readNumber() also calls
 * findNoCase() to tell a written NaN or infinity from plain absence of a number. A caller's *value
 * is written only on success.
 */
#include "instrument/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace rq7310 {

std::string fixed(double value, int decimals) {
    char b[400];   // room for any finite double
    auto r = std::to_chars(b, b + sizeof b, value, std::chars_format::fixed, decimals);
    // Too many decimals for the buffer end here as "0", not as cut digits: the largest double has
    // 309 digits before the point, which leaves 91 characters for the rest.
    if (r.ec != std::errc()) return "0";
    return std::string(b, r.ptr);
}

size_t findNoCase(const char* text, size_t length, const char* key, size_t from) {
    size_t n = 0;
    while (key[n]) ++n;
    if (n == 0 || length < n) return std::string::npos;
    // Adding n to i instead of subtracting it from length avoids unsigned wrap-around; a start
    // past the end simply finds nothing.
    for (size_t i = from; i + n <= length; ++i) {
        size_t k = 0;
        while (k < n && std::toupper(static_cast<unsigned char>(text[i + k])) ==
                            std::toupper(static_cast<unsigned char>(key[k])))
            ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}

namespace {

// Extent of a "%f" number at text[pos, length): blanks, sign, digits, point, exponent.
bool span(const char* text, size_t length, size_t* pos, size_t* end, bool integer) {
    size_t i = *pos;
    while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < length && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (!integer && i < length && text[i] == '.') {
        ++i;
        while (i < length && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // A lone sign or point has no digit and fails, while "5." and ".5" pass.
    if (digits == 0) return false;
    if (!integer && i < length && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-')) ++j;
        // An exponent counts only with a digit after it: "2e+" is read as 2 and stops before the
        // "e".
        if (j < length && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < length && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    *pos = start;
    *end = i;
    return true;
}

}   // namespace

bool readNumber(const char* text, size_t length, size_t pos, double* value, bool* refused) {
    size_t end;
    if (!span(text, length, &pos, &end, false)) {
        // "nan" and "inf", signed or not, are numbers no generator sends
        size_t i = pos;
        while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
        // The window ends three characters after i, so a match can only lie at i itself.
        if (refused && (findNoCase(text, std::min(length, i + 3), "NAN", i) == i ||
                        findNoCase(text, std::min(length, i + 3), "INF", i) == i))
            *refused = true;
        return false;
    }
    // from_chars takes a leading minus but not a plus.
    if (text[pos] == '+') ++pos;
    double v = 0;
    auto r = std::from_chars(text + pos, text + end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small is zero; too large has no value.
        const char* e = std::find_if(text + pos, text + end, [](char c) { return c == 'e' || c == 'E'; });
        // The error code is the same for both extremes, so the exponent's sign decides: "1e-999"
        // becomes 0, "1e999" is refused.
        if (e == text + end || e[1] != '-') {
            if (refused) *refused = true;
            return false;
        }
        v = 0.0;
    } else if (r.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

bool readInteger(const char* text, size_t length, size_t pos, int* value) {
    size_t end;
    if (!span(text, length, &pos, &end, true)) return false;
    if (text[pos] == '+') ++pos;
    long long v = 0;
    auto r = std::from_chars(text + pos, text + end, v);
    if (r.ec != std::errc() || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

}   // namespace rq7310
