/*
 * Reads the tolma.dat of the source tree and checks that it parses into the values the tables here
 * expect. The bytes are first checked for size and line ends, then ParseConfiguration turns them
 * into one Configuration, whose header fields and presets are compared. Each listed preset is also
 * applied to fresh parameters, to check the IocValue that follows from it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/configuration_file.h"

namespace tolma::config {
namespace {

std::string ExampleText() {
  const std::filesystem::path path = std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat";
  // Binary mode keeps the CR LF pairs as stored; text mode on Windows would drop each CR and fail
  // the line end check.
  std::ifstream in(path, std::ios::binary);
  // ASSERT_TRUE needs a function returning void, so a file that can't be opened is recorded here
  // and the test goes on.
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExampleConfiguration, ReadsAsCommented) {
  const std::string text = ExampleText();
  // Beyond the limit nothing is read, and every line must end in CR LF.
  ASSERT_LE(text.size(), kConfigurationTextLimit);
  for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
    // The condition i > 0 keeps text[i - 1] in bounds when the first byte is a line feed.
    ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
  }
  const Configuration c = ParseConfiguration(text);
  EXPECT_FALSE(IsFirstStart(c));
  EXPECT_EQ(c.windowTitle, "Tolma Wettersatelliten-Dekodierung");
  EXPECT_EQ(c.audio16Bit, 1);
  EXPECT_EQ(c.settings.overrunCheck, -1);
  EXPECT_EQ(c.settings.bitmapKBytes, 8000);
  EXPECT_EQ(c.settings.scrollMask, 7);
  EXPECT_EQ(c.settings.fsCorrection, 1.0f);
  EXPECT_EQ(c.settings.subcarrierStartCount, 5);
  EXPECT_EQ(c.settings.startToneHoldCount, 5);

  const struct {
    const char* name;
    int16_t fmMode, lockMode, faxSync;
    float rpm, start1, length1;
    int16_t pixelsPerLine, ioc;
  } presets[] = {
      {"APT", 0, 0, 0, 120, 0, 1, 1000, 318},
      {"APT-2080", 0, 1, 0, 120, 0, 1, 2080, 662},
      {"APT-A", 0, 1, 0, 120, 0.041346f, 0.437019f, 909, 662},
      {"FAX120", 1, 0, 1, 120, 0, 1, 1810, 576},
      {"FAX120-288", 1, 0, 1, 120, 0, 1, 905, 288},
      {"FAX60", 1, 0, 1, 60, 0, 1, 905, 288},
      {"FAX90", 1, 0, 1, 90, 0, 1, 1810, 576},
      {"FAX240", 1, 0, 1, 240, 0, 1, 1810, 576},
      {"FAX120-R", 1, 0, -1, 120, 0, 1, 1810, 576},
  };
  const ParameterSet defaults;
  for (size_t k = 0; k < std::size(presets); ++k) {
    const auto& want = presets[k];
    const Preset& p = c.presets[k];
    SCOPED_TRACE(want.name);
    EXPECT_STREQ(p.NameText(), want.name);
    EXPECT_EQ(p.fmMode, want.fmMode);
    EXPECT_EQ(p.lockMode, want.lockMode);
    EXPECT_EQ(p.faxSync, want.faxSync);
    EXPECT_EQ(p.rpm, want.rpm);
    EXPECT_EQ(p.start1, want.start1);
    EXPECT_EQ(p.length1, want.length1);
    EXPECT_EQ(p.pixelsPerLine, want.pixelsPerLine);
    EXPECT_EQ(p.subcarrierHz, defaults.subcarrierHz);
    EXPECT_EQ(p.blackHz, defaults.blackHz);
    EXPECT_EQ(p.shiftHz, defaults.shiftHz);
    EXPECT_EQ(p.channelCount, 1);
    EXPECT_EQ(p.pllGain, defaults.pllGain);
    EXPECT_EQ(p.afcGain, defaults.afcGain);
    EXPECT_EQ(p.yCompression, 1.0f);

    ParameterSet applied;
    PresetSelection selection;
    ApplyPreset(c.presets, static_cast<int>(k), applied, selection);
    // For APT-A, 909 / (pi * 0.437019) is 662.08, cut to 662. The previous value passed is 0, so a
    // skipped calculation would show.
    EXPECT_EQ(IocValue(applied, 0), want.ioc);
  }
  // The entry after the last listed preset must be unnamed, so a preset appended to tolma.dat
  // needs a row above.
  EXPECT_EQ(c.presets[std::size(presets)].NameLength(), 0);
}

}  // namespace
}  // namespace tolma::config
