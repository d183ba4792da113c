#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolma::config {

// Reads numbers one after another the way scanf reads "%d" and "%f" from a
// zero-terminated text: white space (line ends included) is skipped before
// each number, and the text ends at its first zero byte. A Read that fails
// leaves its target unchanged and every later Read fails too, so a line's
// parse ends at the first thing that is not a number.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text);

  // Optional sign and decimal digits. Values beyond the type wrap modulo 2^16
  // (2^32), as a store of the C library's result into a 16-bit (32-bit) int does.
  [[nodiscard]] bool Read(int16_t& out);
  [[nodiscard]] bool Read(int32_t& out);
  // Optional sign, digits with an optional point and fraction, optional
  // exponent; no "inf" or "nan" spellings and no hexadecimal form. A dangling
  // exponent mark ("1e") reads as the number before it, as strtod does.
  [[nodiscard]] bool Read(float& out);

 private:
  void SkipSpace();
  size_t SkipDigits(size_t from) const;
  bool ReadInteger(uint32_t& magnitudeModulo, bool& negative);
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  std::string_view text_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace tolma::config
