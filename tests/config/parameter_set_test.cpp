/*
 * Checks how a preset is turned into decoding parameters, and the two figures worked out from
 * those parameters, IocValue and MaxPictureLines. ApplyPreset is run through the helper Applied,
 * which returns the parameters that result from given starting ones. Starting values that differ
 * from the expected ones show which fields a preset overwrites and which it leaves alone. Which
 * fields these are depends on fmMode.
 */
#include "config/parameter_set.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolma::config {
namespace {

// An FM preset whose AM fields hold values that must not come through.
Preset FmPreset(float rpm) {
  Preset p;
  p.fmMode = 1;
  p.rpm = rpm;
  p.basicAmplitude = 7.0f;
  p.subcarrierHz = 1234.0f;
  p.lineLength = 555.0f;
  p.lockMode = 2;
  p.syncDemod = 2;
  p.blackHz = 1600.0f;
  p.shiftHz = 700.0f;
  p.pixelsPerLine = 1810;
  return p;
}

// The start parameters are taken by value, so the caller's copy stays unchanged and can be reused
// in a loop.
ParameterSet Applied(const Preset& preset, ParameterSet start = {}) {
  PresetTable table{};
  table[4] = preset;
  PresetSelection selection;
  ApplyPreset(table, 4, start, selection);
  EXPECT_EQ(selection.currentPreset, 4);
  return start;
}

TEST(ApplyPreset, FmSetsItsOwnCarrierAndNoLock) {
  const ParameterSet p = Applied(FmPreset(120.0f));
  EXPECT_EQ(p.fmMode, 1);
  // In FM the line length comes from the rate, 144000 / rpm: 120 gives 1200 and 90 gives 1600. The
  // preset's own 555 is ignored.
  EXPECT_EQ(p.lineLength, 1200.0f);
  EXPECT_EQ(p.subcarrierHz, 2400.0f);
  EXPECT_EQ(p.basicAmplitude, 1.0f);
  EXPECT_EQ(p.lockMode, 0);
  EXPECT_EQ(p.syncDemod, 0);
  EXPECT_EQ(p.blackHz, 1600.0f);
  EXPECT_EQ(p.shiftHz, 700.0f);
  EXPECT_EQ(p.pixelsPerLine, 1810);
  EXPECT_EQ(Applied(FmPreset(90.0f)).lineLength, 1600.0f);
}

TEST(ApplyPreset, FmWithoutUsableRpmKeepsLineLength) {
  ParameterSet start;
  start.lineLength = 777.0f;
  // A rate of exactly 1 is refused too. NaN is listed because each ordered comparison with it is
  // false, which a test written as rpm <= 1 would let through.
  for (float rpm : {0.0f, 1.0f, -60.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(Applied(FmPreset(rpm), start).lineLength, 777.0f) << rpm;
  }
}

TEST(ApplyPreset, AmTakesThePresetAndKeepsFmTones) {
  Preset am = FmPreset(120.0f);
  am.fmMode = 0;
  am.lockMode = 1;
  am.syncDemod = 1;
  ParameterSet start;
  start.blackHz = 1234.0f;
  start.shiftHz = 321.0f;
  // With fmMode 0 the fields that FM ignored come through, while blackHz and shiftHz keep their
  // starting values and not the preset's 1600 and 700.
  const ParameterSet p = Applied(am, start);
  EXPECT_EQ(p.basicAmplitude, 7.0f);
  EXPECT_EQ(p.subcarrierHz, 1234.0f);
  EXPECT_EQ(p.lineLength, 555.0f);
  EXPECT_EQ(p.lockMode, 1);
  EXPECT_EQ(p.syncDemod, 1);
  EXPECT_EQ(p.blackHz, 1234.0f);
  EXPECT_EQ(p.shiftHz, 321.0f);
}

TEST(ApplyPreset, SynchronousDemodulationNeedsTheLock) {
  // Only value 1 of syncDemod depends on the lock: without one it becomes 0, while 2 is kept.
  const struct {
    int16_t lockMode, syncDemod, result;
  } cases[] = {{0, 1, 0}, {0, 2, 2}, {1, 1, 1}, {2, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    Preset am;
    am.lockMode = c.lockMode;
    am.syncDemod = c.syncDemod;
    EXPECT_EQ(Applied(am).syncDemod, c.result) << c.lockMode << " " << c.syncDemod;
  }
}

TEST(ApplyPreset, FaxSyncSignGivesPolarity) {
  // The magnitude of faxSync becomes the mode and its sign the polarity, so -2 gives mode 2 and
  // -1.0. Zero counts as positive; the start value of -1.0 proves that it's written.
  const struct {
    int16_t faxSync, mode;
    float polarity;
  } cases[] = {{-2, 2, -1.0f}, {-1, 1, -1.0f}, {0, 0, 1.0f}, {1, 1, 1.0f}, {2, 2, 1.0f}};
  for (const auto& c : cases) {
    Preset preset;
    preset.faxSync = c.faxSync;
    ParameterSet start;
    start.syncPolarity = -1.0f;
    const ParameterSet p = Applied(preset, start);
    EXPECT_EQ(p.faxSyncMode, c.mode) << c.faxSync;
    EXPECT_EQ(p.syncPolarity, c.polarity) << c.faxSync;
  }
}

TEST(ApplyPreset, PixelsPerLineIsClamped) {
  const struct {
    int16_t given, applied;
  } cases[] = {{5, 10}, {5000, 4000}, {10, 10}, {4000, 4000}, {-3, 10}, {-32768, 10}, {2080, 2080}};
  for (const auto& c : cases) {
    Preset preset;
    preset.pixelsPerLine = c.given;
    EXPECT_EQ(Applied(preset).pixelsPerLine, c.applied) << c.given;
  }
}

TEST(ApplyPreset, UndefinedPresetGivesZeroAm) {
  // The zeros of an empty preset replace the defaults. Only pixelsPerLine differs, as the clamp
  // lifts 0 to 10.
  const ParameterSet p = Applied(Preset{});
  EXPECT_EQ(p.fmMode, 0);
  EXPECT_EQ(p.subcarrierHz, 0.0f);
  EXPECT_EQ(p.lineLength, 0.0f);
  EXPECT_EQ(p.channelCount, 0);
  EXPECT_EQ(p.burstHz, 0.0f);
  EXPECT_EQ(p.yCompression, 0.0f);
  EXPECT_EQ(p.pixelsPerLine, 10);
}

TEST(IocValue, FromWidthLengthAndCompression) {
  const struct {
    int16_t pixels;
    float length1, yCompression;
    int16_t ioc;
  } cases[] = {{1000, 1.0f, 1.0f, 318},    {1810, 1.0f, 1.0f, 576}, {905, 1.0f, 1.0f, 288},
               {1000, 1.0f, 2.0f, 636},    {1000, 0.5f, 1.0f, 636}, {1000, 0.02f, 1.0f, 15915},
               {4000, 0.011f, 1.0f, 32767}};
  for (const auto& c : cases) {
    ParameterSet p;
    p.pixelsPerLine = c.pixels;
    p.length1 = c.length1;
    p.yCompression = c.yCompression;
    EXPECT_EQ(IocValue(p, 0), c.ioc) << c.pixels << " " << c.length1 << " " << c.yCompression;
  }
}

TEST(IocValue, TinyLengthKeepsThePreviousValue) {
  // 0.01 is still too small, while 0.011 in the table above is calculated.
  for (float length1 : {0.0f, 0.01f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    ParameterSet p;
    p.length1 = length1;
    EXPECT_EQ(IocValue(p, 123), 123) << length1;
  }
}

TEST(MaxPictureLines, FromBlockSizeAndStride) {
  // The result is kBytes * 1024 / stride, cut to an integer and capped at 8000. Strides are
  // rounded up to a multiple of 4 bytes: 1001 pixels take 1004, so 1048576 / 1004 gives 1044. A
  // block smaller than one row gives 0.
  const struct {
    int16_t pictureMode, pixels, kBytes, lines;
  } cases[] = {
      {0, 1000, 1024, 1048},  // stride 1000
      {4, 1000, 1024, 8000},  // stride 128: 8192 rows fit
      {8, 1000, 1024, 2097},  // stride 500
      {1, 1001, 1024, 1044},  // stride 1004
      {0, 2080, 1024, 504},  {0, 2080, 8000, 3938}, {0, 4000, 1, 0},
  };
  for (const auto& c : cases) {
    ParameterSet p;
    p.pictureMode = c.pictureMode;
    p.pixelsPerLine = c.pixels;
    EXPECT_EQ(MaxPictureLines(p, c.kBytes), c.lines) << c.pictureMode << " " << c.pixels;
  }
}

}  // namespace
}  // namespace tolma::config
