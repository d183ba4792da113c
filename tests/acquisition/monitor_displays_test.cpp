// The input-level test and FM tuning displays, drawn on the headless canvas.
#include "acquisition/monitor_displays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/decode_harness.h"

namespace tolma::acquisition {
namespace {

using platform::Rgb;
using platform::headless::RgbCanvas;

// Draws the two monitor displays from made-up sample blocks and reads single pixels back. Each
// test fills the program's hfData, calls ShowLevelTest or ShowFmTuning, and looks for the green
// trace, the grey guide lines, the black ground and the white that must stay untouched. The tuning
// display carries demodulator state from one block to the next, so those tests draw a tone twice
// before judging its trace.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kGreen{0, 255, 0};

class MonitorDisplays : public testing::Test {
 protected:
  MonitorDisplays() {
    // A white window shows what the displays leave alone.
    canvas().SelectPen(kWhite);
    canvas().SelectBrush(kWhite);
    canvas().Rectangle(0, 0, canvas().width(), canvas().height());
  }
  Program& program() { return *h_.program; }
  RgbCanvas& canvas() { return h_.window.canvas; }

  // The bottom row is excluded, so the ranges 0 to 128 and 129 to 256 together skip just the zero
  // line at 128.
  bool GreenInColumn(int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      if (canvas().At(x, y) == kGreen) return true;
    }
    return false;
  }

  // Fills one block with a half-scale sine. phase_ counts the samples already produced, so a
  // second call at the same frequency continues the wave without a jump that the demodulator would
  // take for another frequency.
  void Tone(double hz) {
    auto& x = program().hfData;
    for (size_t n = 0; n < x.size(); ++n) {
      x[n] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * (n + phase_) / 11025));
    }
    phase_ += x.size();
  }

  test::Harness h_;
  double phase_ = 0;
};

TEST_F(MonitorDisplays, SilenceIsAFlatLineOnTheZeroMark) {
  program().hfData.fill(0);  // 8-bit samples of 128
  ShowLevelTest(program());
  for (int x = 0; x < 999; ++x) {  // 1000 columns; the last end point is not drawn
    ASSERT_EQ(canvas().At(x, 128), kGreen) << x;
    // The guides lie 100 rows either side of the zero line: 128 - 100 = 28 and 128 + 100 = 228.
    ASSERT_EQ(canvas().At(x, 28), kGrey) << x;
    ASSERT_EQ(canvas().At(x, 228), kGrey) << x;
    ASSERT_FALSE(GreenInColumn(x, 0, 128)) << x;
    ASSERT_FALSE(GreenInColumn(x, 129, 256)) << x;
  }
  EXPECT_EQ(canvas().At(500, 100), kBlack);
  EXPECT_EQ(canvas().At(500, 256), kWhite);
  EXPECT_EQ(program().view.updateRect.bottom, 256);
}

TEST_F(MonitorDisplays, FullScaleSquareWaveSpansTheDisplay) {
  program().run.status.sampleScale = 128;
  auto& x = program().hfData;
  // With a scale of 128, a sample s lands on row 128 + 128 * s, so -1 gives row 0 and 127/128
  // gives row 255. Each level lasts 16 samples, which is two columns of eight.
  for (size_t n = 0; n < x.size(); ++n) x[n] = (n / 16) % 2 == 0 ? -1.0f : 127.0f / 128;
  ShowLevelTest(program());
  bool top = false, bottom = false;
  for (int c = 0; c < 1000; ++c) {
    top = top || canvas().At(c, 0) == kGreen;
    bottom = bottom || canvas().At(c, 255) == kGreen;
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(bottom);
}

TEST_F(MonitorDisplays, NarrowWindowShowsTheFirstSamples) {
  // At eight samples per column, 600 columns use samples 0 to 4799, so the last four of them fall
  // in column 599.
  program().view.clientWidth = 600;
  program().run.status.sampleScale = 128;
  auto& x = program().hfData;
  x.fill(0);
  for (size_t n = 4796; n < 4800; ++n) x[n] = 0.5f;       // drawn at y 192, column 599
  for (size_t n = 4800; n < x.size(); ++n) x[n] = -0.5f;  // never drawn (y 64)
  ShowLevelTest(program());
  EXPECT_TRUE(GreenInColumn(599, 129, 192));
  // Green above the zero line would mean that samples from 4800 on had been read.
  for (int c = 0; c < 600; ++c) ASSERT_FALSE(GreenInColumn(c, 0, 128)) << c;
  EXPECT_EQ(canvas().At(600, 128), kWhite);
  EXPECT_EQ(canvas().At(600, 10), kWhite);
  EXPECT_EQ(canvas().At(599, 10), kBlack);
}

TEST_F(MonitorDisplays, TuningFrameAndMarks) {
  Tone(1900);
  ShowFmTuning(program());
  EXPECT_EQ(canvas().At(100, 50), kGrey);
  EXPECT_EQ(canvas().At(250, 50), kGrey);
  EXPECT_EQ(canvas().At(10, 220), kBlack);
  EXPECT_EQ(canvas().At(350, 10), kWhite);
  EXPECT_EQ(canvas().At(10, 230), kWhite);
  ASSERT_EQ(canvas().texts().size(), 2u);
  EXPECT_EQ(canvas().texts()[0].text, "black");
  EXPECT_EQ(canvas().texts()[0].x, 90);
  EXPECT_EQ(canvas().texts()[1].text, "white");
  EXPECT_EQ(canvas().texts()[1].y, 205);
  EXPECT_EQ(canvas().texts()[1].colour, kGrey);
  EXPECT_EQ(canvas().At(241, 206), kBlack);  // the text's ground
}

TEST_F(MonitorDisplays, MidwayTonePilesUpAroundBin175) {
  Tone(1900);  // blackHz + shiftHz / 2
  ShowFmTuning(program());
  Tone(1900);  // the demodulator carries over from the block before
  ShowFmTuning(program());
  bool peak = false;
  // Row 0 is the top of the display. Level 0 is at bin 100 and level 1 at bin 250, so level 0.5
  // belongs at 100 + 0.5 * 150 = 175, with five bins allowed either way.
  for (int b = 170; b <= 180; ++b) peak = peak || canvas().At(b, 0) == kGreen;
  EXPECT_TRUE(peak);
  // Row 199 is the base line, where a bin with no counts is drawn.
  for (int b = 0; b < 160; ++b) ASSERT_EQ(canvas().At(b, 199), kGreen) << b;
  for (int b = 190; b < 349; ++b) ASSERT_EQ(canvas().At(b, 199), kGreen) << b;
}

TEST_F(MonitorDisplays, LevelsOutsideTheBinsCountNowhere) {
  // On the same scale, level 2 would be bin 400 and level -1 bin -50, both outside the display.
  // They must be dropped, not gathered in the edge bins.
  for (const double hz : {3100.0, 700.0}) {  // levels 2 and -1
    SCOPED_TRACE(hz);
    Tone(hz);
    ShowFmTuning(program());
    Tone(hz);
    ShowFmTuning(program());
    for (int b = 0; b < 349; ++b) {
      ASSERT_EQ(canvas().At(b, 199), kGreen) << b;
      // Looks for green above the base line in every column except the two marks at 100 and 250.
      ASSERT_FALSE(b != 100 && b != 250 && [&] {
        for (int y = 0; y < 199; ++y) {
          if (canvas().At(b, y) == kGreen) return true;
        }
        return false;
      }()) << b;
    }
  }
}

}  // namespace
}  // namespace tolma::acquisition
