#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolma::config {

// The parameters dialog's edits as text and back. Always in the "C" locale: a
// desktop locale with a decimal comma would otherwise turn "1.23" shown into
// 1 read back.

// As printf "%.<decimals>f" of the value (promoted to double, as printf gets it).
std::string FixedText(float value, int decimals);
// As printf "%d".
std::string IntegerText(int value);

// As atof: leading white space skipped, the longest number prefix read, 0
// when there is none.
float RealFromText(std::string_view text);
// As atoi into a 16-bit int: digits beyond the range wrap modulo 2^16.
int16_t Int16FromText(std::string_view text);

}  // namespace tolma::config
