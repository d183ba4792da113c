#include "config/c_numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <string>

namespace tolma::config {
namespace {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  // Without memory for a locale object the program's own locale is the best left.
  return c != locale_t{} ? c : LC_GLOBAL_LOCALE;
}

}  // namespace

double DecimalToDouble(std::string_view text) {
  const std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, CLocale());
}

std::optional<float> FloatFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const float value = strtof_l(copy.c_str(), &end, CLocale());
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

}  // namespace tolma::config
