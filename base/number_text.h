#pragma once

#include <charconv>
#include <string_view>

namespace tolma {

// Reads `text` as a number when the whole of it is one: no sign of +, no
// blank, nothing after it.
template <class Number>
bool ParseNumberText(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace tolma
