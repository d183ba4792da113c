#include "config/edit_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "config/number_scanner.h"

namespace tolma::config {

std::string FixedText(float value, int decimals) {
  // Sign, every integer digit of the largest float, point and fraction; a
  // negative precision means 6, as in printf.
  std::string text(3 + std::numeric_limits<float>::max_exponent10 + std::max(decimals, 6), '\0');
  // to_chars is defined as printf in the "C" locale, whatever the program's locale is.
  const auto result = std::to_chars(text.data(), text.data() + text.size(),
                                    static_cast<double>(value), std::chars_format::fixed, decimals);
  text.resize(static_cast<size_t>(result.ptr - text.data()));
  return text;
}

std::string IntegerText(int value) {
  std::array<char, std::numeric_limits<int>::digits10 + 3> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

float RealFromText(std::string_view text) {
  float value = 0.0f;
  NumberScanner scanner(text);
  return scanner.Read(value) ? value : 0.0f;
}

int16_t Int16FromText(std::string_view text) {
  int16_t value = 0;
  NumberScanner scanner(text);
  return scanner.Read(value) ? value : int16_t{0};
}

}  // namespace tolma::config
