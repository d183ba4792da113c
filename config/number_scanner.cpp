/*
 * Walks a text with one cursor and takes a number from it at each call. Every public Read checks a
 * failure flag that stays set, skips white space, finds the end of the number with local indexes
 * and moves the cursor past it last. Both integer forms share one digit loop and differ in how
 * they narrow its 32-bit result; the real form just finds the number's extent and leaves the
 * conversion to DecimalToDouble.
 */
#include "config/number_scanner.h"

#include "base/numeric.h"
#include "config/c_numbers.h"

namespace tolma::config {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsSign(char c) {
  return c == '+' || c == '-';
}

}  // namespace

NumberScanner::NumberScanner(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

void NumberScanner::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

size_t NumberScanner::SkipDigits(size_t from) const {
  while (IsDigit(At(from))) ++from;
  return from;
}

bool NumberScanner::ReadInteger(uint32_t& magnitudeModulo, bool& negative) {
  if (failed_) return false;
  SkipSpace();
  size_t i = pos_;
  negative = At(i) == '-';
  if (IsSign(At(i))) ++i;
  if (!IsDigit(At(i))) {
    failed_ = true;
    return false;
  }
  // Unsigned arithmetic wraps, which is the modulo the narrow stores need.
  magnitudeModulo = 0;
  for (; IsDigit(At(i)); ++i)
    magnitudeModulo = magnitudeModulo * 10u + static_cast<uint32_t>(At(i) - '0');
  pos_ = i;
  return true;
}

bool NumberScanner::Read(int16_t& out) {
  uint32_t magnitude = 0;
  bool negative = false;
  if (!ReadInteger(magnitude, negative)) return false;
  // The sign is applied in unsigned arithmetic and the low 16 bits are kept: "-40000" gives 65536
  // - 40000 = 25536.
  out = static_cast<int16_t>(static_cast<uint16_t>(negative ? 0u - magnitude : magnitude));
  return true;
}

bool NumberScanner::Read(int32_t& out) {
  uint32_t magnitude = 0;
  bool negative = false;
  if (!ReadInteger(magnitude, negative)) return false;
  out = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

bool NumberScanner::Read(float& out) {
  if (failed_) return false;
  SkipSpace();
  const size_t start = pos_;
  size_t i = IsSign(At(start)) ? start + 1 : start;
  const size_t integerEnd = SkipDigits(i);
  size_t end = integerEnd;
  bool anyDigit = integerEnd > i;
  if (At(end) == '.') {
    const size_t fractionEnd = SkipDigits(end + 1);
    anyDigit = anyDigit || fractionEnd > end + 1;
    end = fractionEnd;
  }
  // "5." and ".5" both pass, while a lone sign or point has no digit on either side and fails.
  if (!anyDigit) {
    failed_ = true;
    return false;
  }
  if (At(end) == 'e' || At(end) == 'E') {
    const size_t exponentDigits = IsSign(At(end + 1)) ? end + 2 : end + 1;
    const size_t exponentEnd = SkipDigits(exponentDigits);
    // Without exponent digits, end stays on the mark, so after "1e" the next Read starts at "e"
    // and fails.
    if (exponentEnd > exponentDigits) end = exponentEnd;
  }
  out = FloatFromDouble(DecimalToDouble(text_.substr(start, end - start)));
  pos_ = end;
  return true;
}

}  // namespace tolma::config
