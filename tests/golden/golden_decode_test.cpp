// Decodes the shared golden recordings and compares the saved picture byte for
// byte, the Values text and the title the run leaves with the independent
// decoder's. Each case runs in a fresh program, as a first run after start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/values_text.h"
#include "config/parameter_names.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

struct GoldenCase {
  std::string name;
  std::vector<std::string> settings;  // name=value
};

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  const size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<GoldenCase> ReadCases() {
  std::vector<GoldenCase> cases;
  std::ifstream in(test::SharedDir() / "golden" / "cases.txt");
  std::string line;
  while (std::getline(in, line)) {
    const size_t bar1 = line.find('|');
    const size_t bar2 = line.find('|', bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos) continue;
    GoldenCase c{Trim(line.substr(0, bar1)), {}};
    std::istringstream words(line.substr(bar2 + 1));
    for (std::string w; words >> w;) c.settings.push_back(w);
    cases.push_back(c);
  }
  return cases;
}

// The one string field of the case's figures that the test needs.
std::string JsonString(const std::string& json, const std::string& key) {
  const std::string marker = "\"" + key + "\":\"";
  const size_t at = json.find(marker);
  if (at == std::string::npos) return {};
  std::string out;
  for (size_t i = at + marker.size(); i < json.size() && json[i] != '"'; ++i) {
    if (json[i] == '\\' && i + 1 < json.size()) {
      ++i;
      out += json[i] == 'n' ? '\n' : json[i];
    } else {
      out += json[i];
    }
  }
  return out;
}

TEST(GoldenDecode, EveryCaseMatchesTheIndependentDecoder) {
  TOLMA_NEED_SHARED("golden/cases.txt");
  const auto cases = ReadCases();
  ASSERT_FALSE(cases.empty());
  const std::filesystem::path golden = test::SharedDir() / "golden";
  const auto previous = std::filesystem::current_path();
  // Window texts name the file as NAME.wav.
  std::filesystem::current_path(golden);
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    config::ParameterSet parameters;
    config::StartupSettings settings;
    for (const std::string& s : c.settings) {
      const size_t eq = s.find('=');
      ASSERT_FALSE(config::SetNamedValue(s.substr(0, eq), s.substr(eq + 1), parameters, settings))
          << s;
    }
    test::Harness h(settings);
    h.program->parameters = parameters;
    test::DecodeFile(*h.program, c.name + ".wav");

    const std::string json = [&] {
      std::ifstream in(c.name + ".json");
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(test::SavedBitmap(*h.program), test::ReadBytes(c.name + ".bmp"));
    EXPECT_EQ(acquisition::CalibrationValuesText(*h.program), JsonString(json, "valuesText"));
    EXPECT_EQ(h.window.title, JsonString(json, "title"));
    ASSERT_GE(h.window.titles.size(), 2u);
    EXPECT_EQ(h.window.titles[h.window.titles.size() - 2], JsonString(json, "statusBeforeEnd"));
  }
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace tolma
