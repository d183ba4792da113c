/*
 * Checks SynthesiseWefax by measuring its samples: zero crossings give the frequency of the
 * picture tone, and half cycles sorted into black and white give the rates of the control tones
 * and the edges of the phasing pulses. The truth picture is read directly. Positions come from the
 * recording's pictureStart and samplesPerLine, with phasing lines counted back from the picture
 * and the stop tone placed after its last line.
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

// The tests rely on these numbers: row 3 is the last line, the stop tone begins four lines after
// pictureStart, and the start tone lies between 0.5 and 2.5 seconds.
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

// Cuts off the fraction. The position must not be negative, as such a conversion to size_t is
// undefined.
size_t At(double position) {
  return static_cast<size_t>(position);
}

TEST(WefaxSignal, TruthIsThePictureWithItsMarkAtTheFullLineWidth) {
  for (const WefaxLineMark lineMark : {WefaxLineMark::Bw, WefaxLineMark::None}) {
    for (const auto& [ioc, width] : {std::pair{576, 1810}, std::pair{288, 905}}) {
      WefaxOptions o = Short(ioc, 120);
      o.lineMark = lineMark;
      o.picture = GreyPicture::Filled(4, 4, 77);
      const Recording r = SynthesiseWefax(o);
      ASSERT_EQ(r.truth.width, width);
      ASSERT_EQ(r.truth.height, 4);
      const bool marked = lineMark == WefaxLineMark::Bw;
      // Whole-number division sets the edges: at width 1810 columns 0 to 89 are black and 90 to
      // 134 white, at 905 columns 0 to 44 and 45 to 66.
      const int black = marked ? width / 20 : 0, mark = marked ? black + width / 40 : 0;
      for (int x = 0; x < width; ++x) {
        const int expected = x < black ? 0 : x < mark ? 255 : 77;
        ASSERT_EQ(r.truth.At(x, 3), expected) << "ioc " << ioc << " column " << x;
      }
    }
  }
}

TEST(WefaxSignal, PictureFrequencyFollowsTheGreyLevelOverTheDeviation) {
  for (const double deviation : {400.0, 425.0}) {
    for (const int value : {0, 64, 128, 255}) {
      WefaxOptions o = Short(576, 120);
      o.deviationHz = deviation;
      o.picture = GreyPicture::Filled(10, 4, static_cast<uint8_t>(value));
      const Recording r = SynthesiseWefax(o);
      for (int line = 0; line < 4; ++line) {
        const double start = r.pictureStart + line * r.samplesPerLine;
        // Measuring from a tenth of the line on leaves out a line mark, which ends at column 135
        // of 1810, and stopping at 0.98 keeps the next line out.
        const double hz = test::ZeroCrossingHz(r.samples, At(start + 0.1 * r.samplesPerLine),
                                               At(start + 0.98 * r.samplesPerLine));
        // With a deviation of 400 Hz, grey 0 gives 1500 Hz, 128 about 1901.6 Hz and 255 gives 2300
        // Hz.
        EXPECT_NEAR(hz, 1900 - deviation + 2 * deviation * value / 255.0, 1.5)
            << "deviation " << deviation << " grey " << value << " line " << line;
      }
    }
  }
}

// Changes between black and white half cycles per second in [begin, end).
double AlternationHz(const Recording& r, double begin, double end) {
  const std::vector<HalfCycle> halves = test::HalfCycles(r.samples, At(begin), At(end));
  int changes = 0;
  for (size_t i = 1; i < halves.size(); ++i) changes += halves[i].black != halves[i - 1].black;
  // One alternation has two changes, and the time runs from the first half cycle found to the
  // last: 1200 changes in 2 seconds are 300 Hz. The stretch must hold at least one half cycle.
  return changes / 2.0 / ((halves.back().end - halves.front().begin) / 11025);
}

TEST(WefaxSignal, StartAndStopTonesAlternateAtTheirRates) {
  for (const auto& [ioc, startHz] : {std::pair{576, 300.0}, std::pair{288, 675.0}}) {
    const WefaxOptions o = Short(ioc, 120);
    const Recording r = SynthesiseWefax(o);
    const double lead = 0.5 * 11025;
    // A margin of 1000 samples at either end keeps the neighbouring parts of the signal out of the
    // count.
    EXPECT_NEAR(AlternationHz(r, lead + 1000, lead + 2 * 11025 - 1000), startHz, 1) << ioc;
    const double stop = r.pictureStart + 4 * r.samplesPerLine;
    EXPECT_NEAR(AlternationHz(r, stop + 1000, stop + 2 * 11025 - 1000), 450, 1) << ioc;
  }
}

// Where the pulse of the k-th phasing line before the picture begins and
// ends, as shares of the line from its start: the stretch of the pulse's
// colour within the line's first half (bw) or around its end (wmo).
std::pair<double, double> PhasingPulse(const Recording& r, int k, bool white) {
  const double line = r.samplesPerLine;
  const double start = r.pictureStart - k * line;
  const double from = white ? start + 0.5 * line : start - 0.02 * line;
  // If no half cycle has the pulse's colour, these start values give shares far outside the line
  // and the test fails.
  double begin = 1e18, end = 0;
  for (const HalfCycle& h : test::HalfCycles(r.samples, At(from), At(from + 0.52 * line))) {
    if (h.black == white) continue;
    begin = std::min(begin, h.begin);
    end = std::max(end, h.end);
  }
  return {(begin - start) / line, (end - start) / line};
}

TEST(WefaxSignal, PhasingLinesCarryATwentiethPulseWhereTheConventionPutsIt) {
  for (const auto& [ioc, lpm] : {std::pair{576, 120}, std::pair{288, 60}, std::pair{576, 240}}) {
    for (const WefaxPhasing phasing : {WefaxPhasing::Bw, WefaxPhasing::Wmo}) {
      WefaxOptions o = Short(ioc, lpm);
      o.phasing = phasing;
      const Recording r = SynthesiseWefax(o);
      ASSERT_DOUBLE_EQ(r.samplesPerLine, 11025 * 60.0 / lpm);
      // The pulse is a whole number of columns, so its share is 90 / 1810 or 45 / 905, about
      // 0.0497 and not 0.05.
      const double pulse = (WefaxLineWidth(ioc) / 20) / static_cast<double>(WefaxLineWidth(ioc));
      const bool wmo = phasing == WefaxPhasing::Wmo;
      // Bw: black from the line start; wmo: white up to the next line's start.
      const double begin = wmo ? 1 - pulse : 0, end = wmo ? 1 : pulse;
      for (int k = 2; k <= 4; ++k) {
        const auto [b, e] = PhasingPulse(r, k, wmo);
        EXPECT_NEAR(b, begin, 0.002) << "ioc " << ioc << " wmo " << wmo << " line " << k;
        EXPECT_NEAR(e, end, 0.002) << "ioc " << ioc << " wmo " << wmo << " line " << k;
      }
    }
  }
}

TEST(WefaxSignal, ToneIsPhaseContinuous) {
  WefaxOptions o = Short(576, 120);
  // The checker switches between black and white within the lines, and a break of phase would
  // appear at such switches.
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
