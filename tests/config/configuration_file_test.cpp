/*
 * Checks how ParseConfiguration turns text into a Configuration: four header lines first, then the
 * presets. Tests build their text from CrLfText, HeaderText and PresetText or from plain literals,
 * parse it, often over a prepared start Configuration, and compare fields. A field the parser does
 * not reach generally keeps its start value, so the start values are picked to tell "left alone"
 * from "written". The tests share no state and can run in any order. The expected numbers follow
 * the layout that HeaderText and PresetText write, so a change there must be matched here.
 */
#include "config/configuration_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "config/configuration_text.h"

namespace tolma::config {
namespace {

using test::CrLfText;
using test::HeaderText;
using test::PresetText;

// The length is bounded at 11 bytes, so a name that lost its terminator shows up as a wrong string
// instead of a read running on through memory.
std::string Name(const Preset& p) {
  return std::string(p.NameText(), strnlen(p.NameText(), 11));
}

// A start whose every preset field is 9, to see which fields reading leaves alone.
Configuration NinesStart() {
  Configuration start;
  for (Preset& p : start.presets) {
    // Fields not set below start from their default. NumberSyntax relies on this: it sets
    // yCompression and fastForwardSeconds to 9 itself and expects 0 for a pixelsPerLine that was
    // not read.
    p = Configuration{}.presets[0];
    p.start1 = p.start2 = p.length1 = p.length2 = 9.0f;
    p.basicAmplitude = p.subcarrierHz = p.burstHz = p.lineLength = 9.0f;
    p.fmMode = p.lockMode = 9;
  }
  return start;
}

// A negative number means a first start. The -100000 case needs the full width: cut to 16 bits it
// would be 31072, and the sign that carries the meaning would be gone. Text that is no number
// reads as 0, which is not a first start.
TEST(ConfigurationFile, FirstNumberSignMarksTheFirstStart) {
  struct Case {
    const char* line1;
    bool firstStart;
    int32_t number;
  } const cases[] = {
      {"-5 0 0 0 0", true, -5},
      {" 5 0 0 0 0", false, 5},            // the sign blanked out by a first start
      {" -5 0 0 0 0", true, -5},           // blank before the sign: first start every time
      {"-100000 0 0 0 0", true, -100000},  // 32 bits
      {"x 0 0 0 0", false, 0},
  };
  for (const Case& c : cases) {
    const Configuration r = ParseConfiguration(CrLfText({c.line1}));
    EXPECT_EQ(IsFirstStart(r), c.firstStart) << c.line1;
    EXPECT_EQ(r.settings.firstStartNumber, c.number) << c.line1;
  }
}

// The three middle numbers are stored as 0 or -1, whatever nonzero value was given, while the
// fifth becomes 0 or 1 and also sets bytesPerSample to 1 or 2. In "1 5 7 9 3" the flags are
// therefore -1 and the audio is 16-bit with 2 bytes.
TEST(ConfigurationFile, StartLineNormalisesFlagsAndAudio) {
  struct Case {
    const char* line1;
    int16_t flag, audio16Bit;
    uint16_t bytesPerSample;
  } const cases[] = {
      {"1 0 0 0 1", 0, 1, 2},
      {"1 5 7 9 3", -1, 1, 2},
      {"1 0 0 0 0", 0, 0, 1},
      {"1 -3 1 -1 -2", -1, 1, 2},
  };
  for (const Case& c : cases) {
    const Configuration r = ParseConfiguration(CrLfText({c.line1}));
    EXPECT_EQ(r.settings.halfWidthOnTone2, c.flag) << c.line1;
    EXPECT_EQ(r.settings.toneSquelch, c.flag) << c.line1;
    EXPECT_EQ(r.settings.overrunCheck, c.flag) << c.line1;
    EXPECT_EQ(r.audio16Bit, c.audio16Bit) << c.line1;
    EXPECT_EQ(r.bytesPerSample, c.bytesPerSample) << c.line1;
  }
}

// Missing numbers are treated in two ways: the flags keep the start's -1, but the audio setting
// falls back to 8 bits even though the start says 16. The title must still come out whole after
// the number parse has run into its line.
TEST(ConfigurationFile, ShortStartLineClearsAudioButKeepsFlags) {
  Configuration start;
  start.audio16Bit = 1;
  start.bytesPerSample = 2;
  // The fifth number would come from the title line, which is no number.
  const Configuration r = ParseConfiguration(CrLfText({"1 0", "Title"}), start);
  EXPECT_EQ(r.settings.halfWidthOnTone2, 0);
  EXPECT_EQ(r.settings.toneSquelch, -1);
  EXPECT_EQ(r.settings.overrunCheck, -1);
  EXPECT_EQ(r.audio16Bit, 0);
  EXPECT_EQ(r.bytesPerSample, 1);
  EXPECT_EQ(r.windowTitle, "Title");
}

// Only 2, 4, 8 and 16 give a mask, which is the period less one: 16 becomes 15, binary 1111.
// Anything else, unreadable text included, gives 0.
TEST(ConfigurationFile, ScrollPeriodBecomesMask) {
  const struct {
    const char* period;
    int16_t mask;
  } cases[] = {{"2", 1}, {"4", 3},  {"8", 7}, {"16", 15}, {"1", 0},      {"3", 0},
               {"5", 0}, {"32", 0}, {"0", 0}, {"-1", 0},  {"-32768", 0}, {"x", 0}};
  for (const auto& c : cases) {
    Configuration start;
    // A nonzero start, so that the expected 0 proves the mask was written and not merely left
    // alone.
    start.settings.scrollMask = 7;
    const std::string text = CrLfText({"1 0 0 0 0", "T", std::string("1 1024 ") + c.period});
    EXPECT_EQ(ParseConfiguration(text, start).settings.scrollMask, c.mask) << c.period;
  }
}

// Both bounds are excluded: 0.9 and 1.2 themselves become 1, while 0.90001 and 1.19999 are stored.
// 1e39 is beyond the largest float, about 3.4e38, and so is out of range too. A missing or
// unreadable value also gives 1, not the start's 1.1.
TEST(ConfigurationFile, FsCorrectionOutsideItsRangeBecomesOne) {
  const struct {
    const char* value;
    float stored;
  } cases[] = {{"1.25", 1.0f},        {"0.85", 1.0f},        {"1.2", 1.0f}, {"0.9", 1.0f},
               {"1.19999", 1.19999f}, {"0.90001", 0.90001f}, {"1.1", 1.1f}, {"1e39", 1.0f},
               {"-1", 1.0f},          {"x", 1.0f},           {"", 1.0f}};
  for (const auto& c : cases) {
    Configuration start;
    start.settings.fsCorrection = 1.1f;
    const std::string text = CrLfText({"1 0 0 0 0", "T", std::string("1 1024 1 ") + c.value});
    EXPECT_EQ(ParseConfiguration(text, start).settings.fsCorrection, c.stored) << c.value;
  }
}

// The values are all different within the start and stop group, so two fields read in the wrong
// order would be noticed. The scroll mask 3 comes from a period of 4 in the text.
TEST(ConfigurationFile, OnlyFourLinesGiveSettingsAndNoPresets) {
  const Configuration r = ParseConfiguration(HeaderText());
  EXPECT_EQ(r.settings.firstStartNumber, 7);
  EXPECT_EQ(r.windowTitle, "My Station");
  EXPECT_EQ(r.settings.zoomMode, 2);
  EXPECT_EQ(r.settings.bitmapKBytes, 512);
  EXPECT_EQ(r.settings.scrollMask, 3);
  EXPECT_EQ(r.settings.fsCorrection, 1.1f);
  EXPECT_EQ(r.settings.subcarrierStartLevel, 2.5f);
  EXPECT_EQ(r.settings.subcarrierStartCount, 3);
  EXPECT_EQ(r.settings.subcarrierHoldCount, 4);
  EXPECT_EQ(r.settings.startTone1Level, 1.5f);
  EXPECT_EQ(r.settings.startTone2Level, 1.75f);
  EXPECT_EQ(r.settings.stopToneLevel, 2.25f);
  EXPECT_EQ(r.settings.startToneCount, 5);
  EXPECT_EQ(r.settings.startToneHoldCount, 6);
  for (const Preset& p : r.presets) {
    EXPECT_EQ(p.NameLength(), 0);
    EXPECT_EQ(p.subcarrierHz, 0.0f);
    EXPECT_EQ(p.pixelsPerLine, 0);
  }
}

// A last line without a line feed is still parsed itself. A title that is absent keeps the start's
// title, unlike an empty title line, which sets it to "" as in the next test.
TEST(ConfigurationFile, TextEndingEarlyKeepsTheRest) {
  Configuration start;
  start.windowTitle = "kept";
  start.settings.bitmapKBytes = 99;
  // No line feed after the title, or none after line 1: nothing later is read.
  for (const char* text : {"1 0 0 0 0\r\nTitle", "1 0 0 0 0\r\n", "1 0 0 0 0"}) {
    const Configuration r = ParseConfiguration(text, start);
    EXPECT_EQ(r.settings.bitmapKBytes, 99) << text;
    EXPECT_EQ(r.settings.halfWidthOnTone2, 0) << text;
  }
  EXPECT_EQ(ParseConfiguration("1 0 0 0 0\r\nTitle", start).windowTitle, "Title");
  EXPECT_EQ(ParseConfiguration("1 0 0 0 0\r\n", start).windowTitle, "kept");
  EXPECT_EQ(ParseConfiguration("", start).settings.bitmapKBytes, 99);
}

TEST(ConfigurationFile, TitleStopsAtCrOrEightyCharacters) {
  const std::string eightyFive(85, 'T');
  EXPECT_EQ(ParseConfiguration(CrLfText({"1 0 0 0 0", eightyFive})).windowTitle,
            std::string(80, 'T'));
  EXPECT_EQ(ParseConfiguration(CrLfText({"1 0 0 0 0", ""})).windowTitle, "");
  EXPECT_EQ(ParseConfiguration(CrLfText({"1 0 0 0 0", "  Wetter 1 2  "})).windowTitle,
            "  Wetter 1 2  ");
}

// PresetText writes k + 1 into most fields, so each preset has its own numbers and a slip by one
// preset shows. The pixel count is "100" followed by k + 1: 1001 for the first.
TEST(ConfigurationFile, ThreePresetsLeaveTheOthersEmpty) {
  const Configuration r = ParseConfiguration(HeaderText() + PresetText(0, "NOAA") +
                                             PresetText(1, "METEOR") + PresetText(2, "WEFAX"));
  EXPECT_EQ(Name(r.presets[0]), "NOAA");
  EXPECT_EQ(Name(r.presets[1]), "METEOR");
  EXPECT_EQ(Name(r.presets[2]), "WEFAX");
  for (int k = 0; k < 3; ++k) {
    const Preset& p = r.presets[static_cast<size_t>(k)];
    const float n = static_cast<float>(k + 1);
    EXPECT_EQ(p.basicAmplitude, n);
    EXPECT_EQ(p.lineLength, 1200.0f);
    EXPECT_EQ(p.rpm, n);
    EXPECT_EQ(p.channelCount, k + 1);
    EXPECT_EQ(p.faxSync, -(k + 1));
    EXPECT_EQ(p.length1, n);
    EXPECT_EQ(p.afcGain, 0.00005f);
    EXPECT_EQ(p.fastForwardSeconds, n);
    EXPECT_EQ(p.pixelsPerLine, 1001 + k);
  }
  for (size_t k = 3; k < r.presets.size(); ++k) {
    EXPECT_EQ(r.presets[k].NameLength(), 0) << k;
    EXPECT_EQ(r.presets[k].pixelsPerLine, 0) << k;
  }
}

// Thirteen presets are offered. If the last one overwrote the twelfth, the name would be P12 and
// the pixel count 10013, not P11 and 10012.
TEST(ConfigurationFile, TwelvePresetsAtMostAreRead) {
  std::string text = HeaderText();
  for (int k = 0; k < 13; ++k) text += PresetText(k, "P" + std::to_string(k));
  const Configuration r = ParseConfiguration(text);
  EXPECT_EQ(Name(r.presets[11]), "P11");
  EXPECT_EQ(r.presets[11].pixelsPerLine, 10012);
}

TEST(ConfigurationFile, PresetNameRules) {
  // A name ends at the first blank, control character or byte outside ASCII, and after ten
  // characters at the latest. The 0x7F case is written as two literals because B is a hex digit
  // and would otherwise become part of the escape.
  const struct {
    std::string line;
    const char* name;
  } cases[] = {
      {"NOAA 15", "NOAA"},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"AB\tC", "AB"},
      {"Fax-120/r", "Fax-120/r"},
      {"M\xC3\xA9teo", "M"},
      {"A\x7F"
       "B",
       "A"},
      {" NOAA", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    Configuration start;
    // All eleven bytes are filled without a terminator, so the comparison below holds only if the
    // parser ends the name itself, even when the name is empty.
    std::memcpy(start.presets[0].name.data(), "XXXXXXXXXXX", 11);
    const Preset p = ParseConfiguration(HeaderText() + PresetText(0, c.line), start).presets[0];
    EXPECT_STREQ(p.NameText(), c.name) << c.line;
    EXPECT_EQ(p.NameLength(), static_cast<int>(std::strlen(c.name))) << c.line;
  }
}

TEST(ConfigurationFile, PresetCutAtTheLimitKeepsZerosAfterTheCut) {
  // The title line is padded so that the limit falls after "0.5 0.25 " of
  // preset 2's fifth line: length1 and all later fields lie beyond it.
  const std::string presets = PresetText(0, "A") + PresetText(1, "B") + PresetText(2, "C");
  const std::string cutLine = "0.5 0.25 3 1";
  // The 3 in the searched line is length1 of preset 2, so the match is in that preset. The offset
  // points just behind the blank, which makes that 3 the first character beyond the limit.
  const size_t cut = presets.rfind(cutLine) + std::string_view("0.5 0.25 ").size();
  const std::string before = CrLfText({"7 0 0 0 1", ""});
  const std::string after = CrLfText({"2 512 4 1.1", "2.5 3 4 1.5 1.75 2.25 5 6"});
  // The text before the cut adds up to exactly the limit: before, pad, after and the first cut
  // bytes of the presets. The subtraction is unsigned, so it would wrap to a huge length if those
  // parts outgrew the limit.
  const std::string pad(kConfigurationTextLimit - before.size() - after.size() - cut, 'T');
  const std::string text = CrLfText({"7 0 0 0 1", pad}) + after + presets + PresetText(3, "D");
  ASSERT_GT(text.size(), kConfigurationTextLimit);

  const Configuration r = ParseConfiguration(text);
  EXPECT_EQ(r.windowTitle, std::string(80, 'T'));
  EXPECT_EQ(r.presets[1].pixelsPerLine, 1002);
  const Preset& c = r.presets[2];
  EXPECT_EQ(Name(c), "C");
  EXPECT_EQ(c.faxSync, -3);
  EXPECT_EQ(c.start1, 0.5f);
  EXPECT_EQ(c.start2, 0.25f);
  EXPECT_EQ(c.length1, 0.0f);
  EXPECT_EQ(c.yCompression, 0.0f);
  EXPECT_EQ(c.pixelsPerLine, 0);
  EXPECT_EQ(r.presets[3].NameLength(), 0);
}

TEST(ConfigurationFile, PresetLineParsing) {
  struct Case {
    const char* what;
    std::string text;
    void (*check)(const Preset&);
  } const cases[] = {
      {"a fourth number on line 3 is not read",
       CrLfText({"N", "1 2 3 4", "0 5 6 7", "1 2 0 7", "1 1 2 3"}),
       [](const Preset& p) {
         EXPECT_EQ(p.genCalibValues, 0);
         EXPECT_EQ(p.lockMode, 1);
         EXPECT_EQ(p.pictureMode, 3);
       }},
      {"a short line takes the rest from the next, which is read again",
       CrLfText({"N", "1.5 2400 1040", "1 1500 800 120", "1 1 0"}),
       [](const Preset& p) {
         EXPECT_EQ(p.lineLength, 1.0f);
         EXPECT_EQ(p.fmMode, 1);
         EXPECT_EQ(p.rpm, 120.0f);
       }},
      {"a letter ends the line's parse",
       CrLfText({"N", "1 2 3 4", "0 5 6 7", "1 2 0", "1 1 2 3", "0.1 x 0.3 0.4", "1 0 0 0"}),
       [](const Preset& p) {
         EXPECT_EQ(p.start1, 0.1f);
         EXPECT_EQ(p.start2, 9.0f);
         EXPECT_EQ(p.length1, 9.0f);
         EXPECT_EQ(p.length2, 9.0f);
         EXPECT_EQ(p.amplitude1, 1.0f);
       }},
      {"an integer field stops at a decimal point", CrLfText({"N", "1 2 3 4", "1.5 1500 800 120"}),
       [](const Preset& p) {
         EXPECT_EQ(p.fmMode, 1);
         EXPECT_EQ(p.blackHz, 0.5f);
         EXPECT_EQ(p.shiftHz, 1500.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(ParseConfiguration(HeaderText() + c.text, NinesStart()).presets[0]);
  }
}

// Reals that overflow become infinity, yet the words inf and nan are not numbers. Integers are
// stored modulo 2^16: 70000 - 65536 is 4464, and -32769 wraps to 32767. Where a parse ends early,
// the fields behind it show their start values, 9, 9 and 0.
TEST(ConfigurationFile, NumberSyntax) {
  // Preset line 9 holds two reals and an integer.
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* line;
    float yCompression, fastForward;
    int16_t pixels;
  } cases[] = {
      {"+.5 -5. 70000", 0.5f, -5.0f, 4464},  // 16-bit store wraps
      {"1e3 -2E-2 -32769", 1000.0f, -0.02f, 32767},
      {"1e 2 3", 1.0f, 9.0f, 0},  // "e" is left over and ends the parse
      {"1e+ 2 3", 1.0f, 9.0f, 0},
      {"1e999 1e-999 +12", inf, 0.0f, 12},
      {"inf 2 3", 9.0f, 9.0f, 0},
      {"nan 2 3", 9.0f, 9.0f, 0},
      {"0x10 2 3", 0.0f, 9.0f, 0},
      {"1,5 2 3", 1.0f, 9.0f, 0},
      {". 2 3", 9.0f, 9.0f, 0},
      {"1 2 - 3", 1.0f, 2.0f, 0},
      {"1 2 99999999999999999999", 1.0f, 2.0f, -1},  // (10^20 - 1) mod 2^16 is 0xFFFF
  };
  for (const auto& c : cases) {
    Configuration start = NinesStart();
    start.presets[0].yCompression = start.presets[0].fastForwardSeconds = 9.0f;
    // Preset lines 1 to 8 are empty and so read from line 9 too; only line 9's
    // own fields are looked at.
    const std::string text =
        HeaderText() + CrLfText({"N", "", "", "", "", "", "", "", ""}) + c.line + "\r\n";
    const Preset p = ParseConfiguration(text, start).presets[0];
    EXPECT_EQ(p.yCompression, c.yCompression) << c.line;
    EXPECT_EQ(p.fastForwardSeconds, c.fastForward) << c.line;
    EXPECT_EQ(p.pixelsPerLine, c.pixels) << c.line;
  }
}

// Valid text is damaged and cut at random, and only the limits on the title and name lengths and
// the name's terminator are checked, since the numbers may come out as anything. The generator's
// sequence is fixed by the standard, so the seed and round in a failure message are enough to
// repeat it.
TEST(ConfigurationFile, ArbitraryBytesAreSafe) {
  const std::string valid = HeaderText() + PresetText(0, "NOAA") + PresetText(1, "FAX");
  const unsigned seed = 20240517;
  std::mt19937 random(seed);
  for (int round = 0; round < 2000; ++round) {
    std::string text = valid;
    const int changes = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < changes; ++i) {
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    // The extra one in the modulus lets the length range from 0 to the full size, so both empty
    // and uncut texts can occur.
    text.resize(random() % (text.size() + 1));
    const Configuration r = ParseConfiguration(text);
    ASSERT_LE(r.windowTitle.size(), kWindowTitleLength) << "seed " << seed << " round " << round;
    for (const Preset& p : r.presets) {
      ASSERT_LE(p.NameLength(), kPresetNameLength) << "seed " << seed << " round " << round;
      ASSERT_EQ(p.name[static_cast<size_t>(p.NameLength())], '\0');
    }
  }
}

}  // namespace
}  // namespace tolma::config
