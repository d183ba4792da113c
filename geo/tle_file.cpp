/*
 * Cuts a text of element sets into lines and reads them in groups: an optional title, then the
 * pair that ParseElements turns into one set. The first group that fails empties the list and
 * leaves only an error. FindSatellite then searches the sets and returns a pointer into the file's
 * own vector, so the TleFile must outlive it and stay unchanged.
 */
#include "geo/tle_file.h"

#include <cctype>

namespace tolma::geo {
namespace {

// The views point into text, which must outlive them. A final newline adds no empty line, but
// blank lines between others are kept so that line numbers stay true.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool Blank(std::string_view line) {
  for (char c : line) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ElementLine(std::string_view line, char number) {
  return line.size() >= 2 && line[0] == number && line[1] == ' ';
}

}  // namespace

std::string FoldedName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

TleFile ReadTleText(std::string_view text) {
  TleFile file;
  const auto lines = Lines(text);
  for (size_t i = 0; i < lines.size();) {
    if (Blank(lines[i])) {
      ++i;
      continue;
    }
    std::string_view title;
    // Stepping past the title here makes i + 1 in both messages below the 1-based number of the
    // first element line, not of the title.
    if (!ElementLine(lines[i], '1')) title = lines[i++];
    if (i + 1 >= lines.size() || !ElementLine(lines[i], '1') || !ElementLine(lines[i + 1], '2')) {
      file.sets.clear();
      file.error = "line " + std::to_string(i + 1) + ": expected the element lines 1 and 2";
      return file;
    }
    auto result = ParseElements(title, lines[i], lines[i + 1]);
    if (!result.elements) {
      file.sets.clear();
      file.error = "line " + std::to_string(i + 1) + ": " + result.error;
      return file;
    }
    file.sets.push_back(std::move(*result.elements));
    i += 2;
  }
  if (file.sets.empty()) file.error = "no element set";
  return file;
}

const OrbitalElements* FindSatellite(const TleFile& file, std::string_view name) {
  const std::string wanted = FoldedName(name);
  const OrbitalElements* found = nullptr;
  for (const auto& set : file.sets) {
    if (FoldedName(set.name) == wanted || std::to_string(set.satelliteNumber) == wanted) {
      // A second match ends the search with null, even if both sets are the same satellite.
      if (found != nullptr) return nullptr;
      found = &set;
    }
  }
  return found;
}

}  // namespace tolma::geo
