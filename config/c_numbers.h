#pragma once

#include <optional>
#include <string_view>

namespace tolma::config {

// Numbers are read by the C library's rules in the "C" locale, so a desktop
// locale with a decimal comma never changes what a file or a command means.

// Value of a text that is already known to be a decimal floating-point number
// (sign, digits, point, exponent). Overflow gives an infinity, underflow zero.
double DecimalToDouble(std::string_view text);

// The whole text as strtof reads it (1e30, inf and nan included); nullopt if
// the text is empty or strtof leaves part of it unread.
std::optional<float> FloatFromText(std::string_view text);

}  // namespace tolma::config
