/*
 * Checks a synthesised fax recording mostly by measuring its samples instead of comparing them
 * with stored ones. Short supplies small options, SynthesiseWefax makes the recording, and the
 * tests find a section by counting samples from the lead or from pictureStart. The sections follow
 * each other as lead, start tone, phasing lines, picture lines and stop tone. Half cycles and zero
 * crossings inside a section then give its frequency or its black and white parts.
 */
#include "synth/wefax_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "synth/signal_measures.h"
#include "synth/wefax_line.h"

namespace tolma::synth {
namespace {

using test::HalfCycle;

// The tests repeat these values as plain numbers, such as 4 picture lines, 5 phasing lines and
// tones of 2 seconds, so a change here must be made there too.
WefaxOptions Short(int ioc, int lpm) {
  WefaxOptions o;
  o.ioc = ioc;
  o.lpm = lpm;
  o.lines = 4;
  o.phasingLines = 5;
  o.startSeconds = 2;
  o.stopSeconds = 2;
  o.leadSeconds = 0.5;
  o.tailSeconds = 0.5;
  return o;
}

// Cuts off the fraction. The position must not be negative, as that conversion is undefined.
size_t At(double position) {
  return static_cast<size_t>(position);
}

TEST(WefaxSignal, TruthIsTheMarkedPictureAtTheFullLineWidth) {
  for (const auto& [ioc, width] : {std::pair{576, 1810}, std::pair{288, 905}}) {
    WefaxOptions o = Short(ioc, 120);
    o.picture = GreyPicture::Filled(4, 4, 77);
    const Recording r = SynthesiseWefax(o);
    ASSERT_EQ(r.truth.width, width);
    ASSERT_EQ(r.truth.height, 4);
    // Integer division sets the edges: width 1810 gives black up to column 89, white up to 134 and
    // the picture from 135; width 905 gives 45 and 67 as the two limits.
    const int black = width / 20, mark = black + width / 40;
    for (int x = 0; x < width; ++x) {
      const int expected = x < black ? 0 : x < mark ? 255 : 77;
      ASSERT_EQ(r.truth.At(x, 3), expected) << "ioc " << ioc << " column " << x;
    }
  }
}

TEST(WefaxSignal, PictureFrequencyFollowsTheGreyLevel) {
  for (const int value : {0, 64, 128, 255}) {
    WefaxOptions o = Short(576, 120);
    o.picture = GreyPicture::Filled(10, 4, static_cast<uint8_t>(value));
    const Recording r = SynthesiseWefax(o);
    for (int line = 0; line < 4; ++line) {
      const double start = r.pictureStart + line * r.samplesPerLine;
      // The window opens after the black and white margin, which ends at about 7.5 percent of the
      // line, and closes before the margin of the next line.
      const double hz = test::ZeroCrossingHz(r.samples, At(start + 0.1 * r.samplesPerLine),
                                             At(start + 0.98 * r.samplesPerLine));
      EXPECT_NEAR(hz, 1500 + 800 * value / 255.0, 1.5) << "grey " << value << " line " << line;
    }
  }
}

// Changes between black and white half cycles per second in [begin, end).
double AlternationHz(const Recording& r, double begin, double end) {
  const std::vector<HalfCycle> halves = test::HalfCycles(r.samples, At(begin), At(end));
  int changes = 0;
  for (size_t i = 1; i < halves.size(); ++i) changes += halves[i].black != halves[i - 1].black;
  // Two changes make one full alternation, hence the halving. The range must hold at least one
  // half cycle, or front and back have nothing to refer to.
  return changes / 2.0 / ((halves.back().end - halves.front().begin) / 11025);
}

TEST(WefaxSignal, StartAndStopTonesAlternateAtTheirRates) {
  for (const auto& [ioc, startHz] : {std::pair{576, 300.0}, std::pair{288, 675.0}}) {
    const WefaxOptions o = Short(ioc, 120);
    const Recording r = SynthesiseWefax(o);
    const double lead = 0.5 * 11025;
    // Leaving out 1000 samples at each end keeps the neighbouring sections out of the measurement.
    EXPECT_NEAR(AlternationHz(r, lead + 1000, lead + 2 * 11025 - 1000), startHz, 1) << ioc;
    const double stop = r.pictureStart + 4 * r.samplesPerLine;
    EXPECT_NEAR(AlternationHz(r, stop + 1000, stop + 2 * 11025 - 1000), 450, 1) << ioc;
  }
}

TEST(WefaxSignal, PhasingLinesOpenWithABlackTwentieth) {
  for (const auto& [ioc, lpm] : {std::pair{576, 120}, std::pair{288, 60}, std::pair{576, 240}}) {
    const Recording r = SynthesiseWefax(Short(ioc, lpm));
    const double line = 11025 * 60.0 / lpm;
    ASSERT_DOUBLE_EQ(r.samplesPerLine, line);
    for (int k = 1; k < 5; ++k) {
      const double start = r.pictureStart - (5 - k) * line;
      // With no black half cycle found, these starting values stay and both expectations fail.
      double blackBegin = 1e18, blackEnd = 0;
      for (const HalfCycle& h :
           test::HalfCycles(r.samples, At(start - 0.02 * line), At(start + 0.5 * line))) {
        if (!h.black) continue;
        blackBegin = std::min(blackBegin, h.begin);
        blackEnd = std::max(blackEnd, h.end);
      }
      const double expectedEnd =
          (WefaxLineWidth(ioc) / 20) / static_cast<double>(WefaxLineWidth(ioc));
      EXPECT_NEAR((blackBegin - start) / line, 0, 0.002) << "ioc " << ioc << " line " << k;
      EXPECT_NEAR((blackEnd - start) / line, expectedEnd, 0.002) << "ioc " << ioc << " line " << k;
    }
  }
}

TEST(WefaxSignal, ToneIsPhaseContinuous) {
  WefaxOptions o = Short(576, 120);
  o.pattern = Pattern::Checker;
  const Recording r = SynthesiseWefax(o);
  // A jump of phase would show as a step far larger than the highest tone can make.
  const double maxStep = 2 * M_PI * 2300 / 11025 * o.amplitude * 1.0001;
  for (size_t n = 1; n < r.samples.size(); ++n) {
    ASSERT_LE(std::fabs(r.samples[n] - r.samples[n - 1]), maxStep) << n;
  }
}

}  // namespace
}  // namespace tolma::synth
