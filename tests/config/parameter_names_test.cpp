/*
 * Checks how pairs of name and value, both text, are stored in the decoding parameters and the
 * startup settings. SetNamedValue finds the field from the name and returns nothing on success, or
 * a message that says what was wrong. The tests cover the accepted number forms, the rules that
 * alter some startup values, the exact messages and the list given by ParameterNames. The table
 * tests build new Records for each case, so one assignment can't hide the outcome of another.
 */
#include "config/parameter_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace tolma::config {
namespace {

// Both records go along on each call, since the name alone decides which one is written.
struct Records {
  ParameterSet parameters;
  StartupSettings settings;

  std::optional<std::string> Set(std::string_view name, std::string_view value) {
    return SetNamedValue(name, value, parameters, settings);
  }
};

TEST(ParameterNames, SetsDecodingParameters) {
  Records r;
  EXPECT_EQ(r.Set("pixelsPerLine", "2080"), std::nullopt);
  // One plus sign is accepted before an integer, though "+-5" is refused further down.
  EXPECT_EQ(r.Set("fmMode", "+1"), std::nullopt);
  EXPECT_EQ(r.Set("faxSyncMode", "-2"), std::nullopt);
  EXPECT_EQ(r.Set("syncPolarity", "-1"), std::nullopt);
  EXPECT_EQ(r.Set("afcGain", "5e-5"), std::nullopt);
  EXPECT_EQ(r.Set("basicAmplitude", "1e30"), std::nullopt);
  EXPECT_EQ(r.Set("subcarrierHz", "inf"), std::nullopt);
  EXPECT_EQ(r.Set("lineLength", "nan"), std::nullopt);
  EXPECT_EQ(r.Set("audio16Bit", "1"), std::nullopt);
  EXPECT_EQ(r.parameters.pixelsPerLine, 2080);
  EXPECT_EQ(r.parameters.fmMode, 1);
  EXPECT_EQ(r.parameters.faxSyncMode, -2);
  EXPECT_EQ(r.parameters.syncPolarity, -1.0f);
  EXPECT_EQ(r.parameters.afcGain, 5e-5f);
  EXPECT_EQ(r.parameters.basicAmplitude, 1e30f);
  EXPECT_EQ(r.parameters.subcarrierHz, std::numeric_limits<float>::infinity());
  // NaN compares unequal to itself, so EXPECT_EQ would fail here even on the right value.
  EXPECT_TRUE(std::isnan(r.parameters.lineLength));
  EXPECT_EQ(r.parameters.audio16Bit, 1);
  EXPECT_EQ(r.settings.bitmapKBytes, StartupSettings{}.bitmapKBytes);
}

TEST(ParameterNames, StartupSettingsFollowTheFileRules) {
  using S = StartupSettings;
  // For toneSquelch and halfWidthOnTone2 a nonzero number is stored as -1: 5 and -7 both become
  // -1. scrollMask keeps 7 and 15, but 8 and 2 become 0. zoomMode, bitmapKBytes and
  // startToneHoldCount store the number as given, out to the 16-bit limits.
  const struct {
    const char* name;
    const char* value;
    int16_t S::*member;
    int16_t expected;
  } integers[] = {
      {"toneSquelch", "5", &S::toneSquelch, -1},
      {"toneSquelch", "0", &S::toneSquelch, 0},
      {"overrunCheck", "0", &S::overrunCheck, 0},
      {"halfWidthOnTone2", "-7", &S::halfWidthOnTone2, -1},
      {"scrollMask", "7", &S::scrollMask, 7},
      {"scrollMask", "15", &S::scrollMask, 15},
      {"scrollMask", "0", &S::scrollMask, 0},
      {"scrollMask", "8", &S::scrollMask, 0},
      {"scrollMask", "2", &S::scrollMask, 0},
      {"zoomMode", "4", &S::zoomMode, 4},
      {"bitmapKBytes", "32767", &S::bitmapKBytes, 32767},
      {"startToneHoldCount", "-32768", &S::startToneHoldCount, -32768},
  };
  for (const auto& c : integers) {
    Records r;
    // Starting from 3 shows that a refused mask is replaced by 0 and not left as it was.
    r.settings.scrollMask = 3;
    EXPECT_EQ(r.Set(c.name, c.value), std::nullopt) << c.name << "=" << c.value;
    EXPECT_EQ(r.settings.*c.member, c.expected) << c.name << "=" << c.value;
  }
  // The lower limit of fsCorrection is exclusive: 0.9 is refused while 0.90001 passes. A refused
  // number, NaN and infinity included, is stored as 1.0 and returns no error. The two levels are
  // stored as given.
  const struct {
    const char* name;
    const char* value;
    float S::*member;
    float expected;
  } reals[] = {
      {"fsCorrection", "1.19999", &S::fsCorrection, 1.19999f},
      {"fsCorrection", "0.90001", &S::fsCorrection, 0.90001f},
      {"fsCorrection", "0.9", &S::fsCorrection, 1.0f},
      {"fsCorrection", "1.25", &S::fsCorrection, 1.0f},
      {"fsCorrection", "nan", &S::fsCorrection, 1.0f},
      {"fsCorrection", "inf", &S::fsCorrection, 1.0f},
      {"stopToneLevel", "2.5", &S::stopToneLevel, 2.5f},
      {"subcarrierStartLevel", "1e30", &S::subcarrierStartLevel, 1e30f},
  };
  for (const auto& c : reals) {
    Records r;
    // 1.1 is itself in range, so a result of 1.0 proves a reset and not just a skipped assignment.
    r.settings.fsCorrection = 1.1f;
    EXPECT_EQ(r.Set(c.name, c.value), std::nullopt) << c.name << "=" << c.value;
    EXPECT_EQ(r.settings.*c.member, c.expected) << c.name << "=" << c.value;
  }
}

TEST(ParameterNames, ErrorsNameTheProblemAndChangeNothing) {
  // Names must match in case. The entire value must be a number, so a space before or after it, a
  // decimal comma or a trailing letter is refused. Digits that overflow 16 bits get the range
  // message, even 99999999999, which doesn't fit 32 bits either.
  const struct {
    const char* name;
    const char* value;
    const char* error;
  } cases[] = {
      {"pixels", "5", "unknown parameter 'pixels'"},
      {"PixelsPerLine", "5", "unknown parameter 'PixelsPerLine'"},
      {"firstStartNumber", "-1", "unknown parameter 'firstStartNumber'"},
      {"", "5", "unknown parameter ''"},
      {"pixelsPerLine", "abc", "'abc' is not a number for pixelsPerLine"},
      {"pixelsPerLine", "", "'' is not a number for pixelsPerLine"},
      {"pixelsPerLine", "12x", "'12x' is not a number for pixelsPerLine"},
      {"pixelsPerLine", "1.5", "'1.5' is not a number for pixelsPerLine"},
      {"pixelsPerLine", "+-5", "'+-5' is not a number for pixelsPerLine"},
      {"pixelsPerLine", " 5", "' 5' is not a number for pixelsPerLine"},
      {"pixelsPerLine", "32768", "'32768' is out of range for pixelsPerLine (-32768..32767)"},
      {"lockMode", "-32769", "'-32769' is out of range for lockMode (-32768..32767)"},
      {"lockMode", "99999999999", "'99999999999' is out of range for lockMode (-32768..32767)"},
      {"scrollMask", "x", "'x' is not a number for scrollMask"},
      {"basicAmplitude", "1,5", "'1,5' is not a number for basicAmplitude"},
      {"basicAmplitude", "", "'' is not a number for basicAmplitude"},
      {"fsCorrection", "1.1 ", "'1.1 ' is not a number for fsCorrection"},
  };
  for (const auto& c : cases) {
    Records r;
    EXPECT_EQ(r.Set(c.name, c.value), std::string(c.error));
    EXPECT_EQ(r.parameters.pixelsPerLine, ParameterSet{}.pixelsPerLine);
    EXPECT_EQ(r.parameters.lockMode, ParameterSet{}.lockMode);
    EXPECT_EQ(r.parameters.basicAmplitude, ParameterSet{}.basicAmplitude);
    EXPECT_EQ(r.settings.scrollMask, StartupSettings{}.scrollMask);
    EXPECT_EQ(r.settings.fsCorrection, StartupSettings{}.fsCorrection);
  }
}

TEST(ParameterNames, EveryListedNameIsSettableAndUnique) {
  const std::vector<std::string_view> names = ParameterNames();
  // A set drops duplicates, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  for (std::string_view name : names) {
    Records r;
    // "1" reads both as an integer and as a real number, so one value serves integer and float
    // fields alike.
    EXPECT_EQ(r.Set(name, "1"), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace tolma::config
