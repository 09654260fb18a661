// Locale-independent number text for command lines and reply parsing.
#pragma once

#include <cstddef>
#include <string>

namespace rq7310 {

// "%.*f" in the C locale.
std::string fixed(double value, int decimals = 6);
// Finds `key` without regard to case in text[from, length); returns its position or npos.
size_t findNoCase(const char* text, size_t length, const char* key, size_t from = 0);
// Reads a decimal number at text[pos, length) as "%f" does: stops at the first character
// that cannot continue it. False (and *value untouched) when there is none, or when it is
// not finite ("1e999", "nan", "inf"), which also sets *refused.
bool readNumber(const char* text, size_t length, size_t pos, double* value, bool* refused = nullptr);
bool readInteger(const char* text, size_t length, size_t pos, int* value);

}   // namespace rq7310
