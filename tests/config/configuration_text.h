#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tolma::test {

// Lines joined with CR LF, each one ended, as tolma.dat is written.
inline std::string CrLfText(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

// The four lines before the presets, with values unlike the defaults.
inline std::string HeaderText() {
  return CrLfText({"7 0 0 0 1", "My Station", "2 512 4 1.1", "2.5 3 4 1.5 1.75 2.25 5 6"});
}

// Ten lines of a preset whose every field tells which preset it is (1 + index).
inline std::string PresetText(int index, std::string_view name) {
  const std::string n = std::to_string(index + 1);
  return CrLfText({name, n + " 2400 1040 1200", "0 1500 800 " + n, "1 " + n + " 0",
                   "1 0 -" + n + " 0", "0.5 0.25 " + n + " 1", "1 0 0 0", "1 0.25", "0.98 0.00005",
                   "1 " + n + " 100" + n});
}

}  // namespace tolma::test
