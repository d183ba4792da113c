/*
 * Checks what SynthesiseApt returns: the truth picture word by word against the line layout, and
 * the samples by level, subcarrier frequency, envelope, line period and noise. The tests start
 * from the short recordings that Quiet describes and change single options. The sample tests find
 * their place through the lead length or pictureStart and measure with Rms, ZeroCrossingHz or
 * MeasuredLinePeriod. They share no state, so their order does not matter.
 */
#include "synth/apt_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "synth/apt_line.h"
#include "synth/signal_measures.h"

namespace tolma::synth {
namespace {

using test::Rms;
using test::ZeroCrossingHz;

// Asks for no noise; the silence test relies on that, as its lead must be exactly zero. At 11025
// Hz the lead is 11025 samples and the tail 5512.5, rounded up to 5513.
AptOptions Quiet(int lines) {
  AptOptions o;
  o.lines = lines;
  o.leadSeconds = 1;
  o.tailSeconds = 0.5;
  return o;
}

// The truth row's words in [begin, begin + length) as '1' above mid grey.
std::string Levels(const GreyPicture& truth, int row, int begin, int length) {
  std::string s;
  for (int w = begin; w < begin + length; ++w) s += truth.At(w, row) > 127 ? '1' : '0';
  return s;
}

std::string Repeat(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

// Truncates towards zero. The position must not be negative, as such a double has no defined
// conversion to size_t.
size_t At(double position) {
  return static_cast<size_t>(position);
}

TEST(AptSignal, TruthLinesFollowTheAptLayout) {
  const Recording r = SynthesiseApt(Quiet(4));
  ASSERT_EQ(r.truth.width, 2080);
  ASSERT_EQ(r.truth.height, 4);
  const int syncB = kAptChannelWords;
  for (int row = 0; row < 4; ++row) {
    // Both patterns fill 39 words: 4 + 7 * 4 + 7 for A and 4 + 7 * 5 for B. At 4160 words a second
    // the pulses repeat at 1040 Hz and 832 Hz.
    EXPECT_EQ(Levels(r.truth, row, 0, 39), "0000" + Repeat("1100", 7) + "0000000");
    EXPECT_EQ(Levels(r.truth, row, syncB, 39), "0000" + Repeat("11100", 7));
    // Space: black beside A and white beside B, turned over for the minute mark.
    const bool marker = row < 2;
    // Rows 0 and 1 carry the minute marker and rows 2 and 3 the ordinary space, so four lines show
    // both.
    EXPECT_EQ(Levels(r.truth, row, 39, 47), Repeat(marker ? "1" : "0", 47));
    EXPECT_EQ(Levels(r.truth, row, syncB + 39, 47), Repeat(marker ? "0" : "1", 47));
  }
  // Channel A: the default bars, black at the left edge and white at the right.
  EXPECT_EQ(r.truth.At(kAptImageAStart, 2), 0);
  EXPECT_EQ(r.truth.At(kAptImageAStart + 908, 2), 255);
  EXPECT_EQ(kAptImageAStart + kAptImageWords + kAptTelemetryWords, syncB);
}

TEST(AptSignal, ChannelBShowsWhatItIsAskedFor) {
  AptOptions o = Quiet(3);
  o.pattern = Pattern::Ramp;
  const GreyPicture ramp = MakePattern(Pattern::Ramp, kAptImageWords, 3);
  const GreyPicture checker = MakePattern(Pattern::Checker, kAptImageWords, 3);
  struct Case {
    ChannelB mode;
    // Only a reference, so the three pictures are named locals that outlive the loop.
    const GreyPicture& expected;
  };
  const GreyPicture inverted = Inverted(ramp);
  for (const Case& c : {Case{ChannelB::Same, ramp}, Case{ChannelB::Invert, inverted},
                        Case{ChannelB::Pattern, checker}}) {
    o.channelB = c.mode;
    // Set in every round: Same and Invert must go on following channel A although a second pattern
    // is given.
    o.patternB = Pattern::Checker;
    const Recording r = SynthesiseApt(o);
    for (int row = 0; row < 3; ++row) {
      for (int x = 0; x < kAptImageWords; ++x) {
        ASSERT_EQ(r.truth.At(kAptImageAStart + x, row), ramp.At(x, row));
        ASSERT_EQ(r.truth.At(kAptImageBStart + x, row), c.expected.At(x, row))
            << "mode " << static_cast<int>(c.mode) << " x " << x;
      }
    }
  }
}

TEST(AptSignal, SilenceFramesTheLines) {
  AptOptions o = Quiet(3);
  o.ppm = 80;
  const Recording r = SynthesiseApt(o);
  // Three lines last 1.5 s, or 16537.5 samples; 80 ppm stretches them to 16538.8, which rounds up
  // to 16539.
  const size_t lead = 11025, body = static_cast<size_t>(std::ceil(1.5 * 11025 * 1.00008));
  ASSERT_EQ(r.samples.size(), lead + body + 5513);
  EXPECT_EQ(Rms(r.samples, 0, lead), 0);
  EXPECT_GT(std::fabs(r.samples[lead + 1]), 0);
  // The last 20 samples, about four subcarrier cycles, must still sound, so the signal may not
  // stop early.
  EXPECT_GT(Rms(r.samples, lead + body - 20, lead + body), 0);
  EXPECT_EQ(Rms(r.samples, lead + body, r.samples.size()), 0);
}

TEST(AptSignal, SubcarrierIs2400HzOnTheTransmissionsTimeBase) {
  for (const double ppm : {0.0, 80.0, -150.0}) {
    AptOptions o = Quiet(20);
    o.ppm = ppm;
    const Recording r = SynthesiseApt(o);
    const size_t begin = At(r.pictureStart);
    // A positive ppm makes everything last longer and so lowers the frequency: 80 ppm gives
    // 2399.81 Hz. The tolerance of 0.03 Hz is 12.5 ppm, fine enough to tell the three cases apart.
    EXPECT_NEAR(ZeroCrossingHz(r.samples, begin, begin + 10 * 11025), 2400 / (1 + ppm / 1e6), 0.03)
        << ppm << " ppm";
  }
}

TEST(AptSignal, EnvelopeFollowsTheTruthRow) {
  AptOptions o = Quiet(6);
  o.amplitude = 0.6;
  const Recording r = SynthesiseApt(o);
  // Each of the eight bars of channel A, measured in its middle over lines 2..5.
  std::vector<double> rms, truth;
  for (int bar = 0; bar < 8; ++bar) {
    // The middle 60 per cent of a bar, about 68 words or 180 samples, keeps clear of the
    // transitions at its edges and spans many subcarrier cycles.
    const double first = kAptImageAStart + (bar + 0.2) * kAptImageWords / 8;
    const double last = kAptImageAStart + (bar + 0.8) * kAptImageWords / 8;
    double power = 0;
    for (int line = 2; line < 6; ++line) {
      const double lineStart = r.pictureStart + line * r.samplesPerLine;
      const double rmsHere = Rms(r.samples, At(lineStart + first * r.samplesPerLine / 2080),
                                 At(lineStart + last * r.samplesPerLine / 2080));
      // Averages power over the four lines, not RMS; the root is taken once at the end.
      power += rmsHere * rmsHere / 4;
    }
    rms.push_back(std::sqrt(power));
    truth.push_back(r.truth.At(static_cast<int>((first + last) / 2), 3));
  }
  ASSERT_EQ(truth.front(), 0);
  ASSERT_EQ(truth.back(), 255);
  EXPECT_NEAR(rms.back(), 0.6 / std::sqrt(2.0), 0.004);
  // Black is not silence: it keeps between 3 and 12 per cent of white's level.
  const double floor = rms.front() / rms.back();
  EXPECT_GT(floor, 0.03);
  EXPECT_LT(floor, 0.12);
  for (int bar = 0; bar < 8; ++bar) {
    // Taking off the black level first makes the scale run from 0 to 1, so a truth level of 51
    // must lie a fifth of the way from black to white.
    EXPECT_NEAR((rms[bar] - rms.front()) / (rms.back() - rms.front()), truth[bar] / 255, 0.01)
        << "bar " << bar;
  }
}

// The lag, in samples, at which the smoothed power best repeats itself span
// lines later (least squared difference): the line period seen from outside.
double MeasuredLinePeriod(const Recording& r, int span) {
  constexpr size_t kSmooth = 23;  // five subcarrier cycles
  constexpr double kSamplesPerWord = 11025 / 4160.0;
  std::vector<double> power(r.samples.size(), 0);
  double window = 0;
  for (size_t n = 0; n < r.samples.size(); ++n) {
    // A running sum over five whole cycles nearly cancels the ripple of the squared subcarrier and
    // leaves the envelope's power.
    window += static_cast<double>(r.samples[n]) * r.samples[n];
    if (n >= kSmooth)
      window -= static_cast<double>(r.samples[n - kSmooth]) * r.samples[n - kSmooth];
    power[n] = window;
  }
  // Skips the two marker lines. Eight lines are then compared with those span lines later, so the
  // recording must hold at least span + 10 lines: 42 for a span of 32, out of 44.
  const size_t begin = At(r.pictureStart) + 2 * 5512;
  const int nominal = static_cast<int>(span * 5512.5);
  std::vector<double> c;
  // At 32 lines the nominal lag is 176400 samples, and 60 either way covers about 340 ppm; -150
  // ppm moves the minimum by 26 samples.
  for (int lag = nominal - 60; lag <= nominal + 60; ++lag) {
    // Only channel A's sync, space and picture, which repeat exactly from
    // line to line; the telemetry wedges and minute markers do not.
    double sum = 0;
    for (int line = 0; line < 8; ++line) {
      const size_t lineStart = begin + At(line * 5512.5);
      for (size_t n = lineStart + At(40 * kSamplesPerWord);
           n < lineStart + At(960 * kSamplesPerWord); ++n)
        sum += (power[n] - power[n + lag]) * (power[n] - power[n + lag]);
    }
    c.push_back(sum);
  }
  // The search leaves out both ends because the fit below reads a neighbour on each side.
  size_t best = 1;
  for (size_t i = 1; i + 1 < c.size(); ++i) best = c[i] < c[best] ? i : best;
  // The vertex of a parabola through the minimum and its neighbours gives a fraction of a sample.
  // It is needed because one whole sample over 32 lines is 5.7 ppm, more than the 2 ppm the test
  // allows.
  const double offset =
      0.5 * (c[best - 1] - c[best + 1]) / (c[best - 1] - 2 * c[best] + c[best + 1]);
  return (nominal - 60 + static_cast<double>(best) + offset) / span;
}

TEST(AptSignal, PpmStretchesTheLinePeriod) {
  for (const double ppm : {0.0, 80.0, -150.0}) {
    AptOptions o = Quiet(44);
    o.ppm = ppm;
    const double period = MeasuredLinePeriod(SynthesiseApt(o), 32);
    EXPECT_NEAR((period / 5512.5 - 1) * 1e6, ppm, 2) << ppm << " ppm";
  }
}

TEST(AptSignal, NoiseHasTheAskedSnrAndFollowsTheSeed) {
  AptOptions o = Quiet(10);
  const Recording clean = SynthesiseApt(o);
  o.snrDb = 10;
  o.seed = 11;
  const Recording noisy = SynthesiseApt(o);
  const Recording again = SynthesiseApt(o);
  o.seed = 12;
  const Recording other = SynthesiseApt(o);
  ASSERT_EQ(noisy.samples.size(), clean.samples.size());

  const size_t begin = At(clean.pictureStart), end = begin + 10 * 5512;
  double signal = 0, noise = 0;
  for (size_t n = begin; n < end; ++n) {
    signal += static_cast<double>(clean.samples[n]) * clean.samples[n];
    // Subtracting the clean recording leaves the noise alone, since the two differ only in the
    // noise options.
    const double d = static_cast<double>(noisy.samples[n]) - clean.samples[n];
    noise += d * d;
  }
  EXPECT_NEAR(10 * std::log10(signal / noise), 10, 0.1);
  // The lead carries noise too.
  EXPECT_GT(Rms(noisy.samples, 0, begin), 0);
  EXPECT_EQ(noisy.samples, again.samples);
  EXPECT_NE(noisy.samples, other.samples);
  EXPECT_EQ(noisy.truth, other.truth);
}

}  // namespace
}  // namespace tolma::synth
