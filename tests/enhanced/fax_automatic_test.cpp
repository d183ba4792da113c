// The enhanced fax receiver in its automatic mode, on synthesised broadcasts
// of every rate, IOC and convention: the mode, polarity, tuning and clock it
// finds, and where it places the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enhanced/fax/fax_receiver.h"
#include "support/alike_lines.h"
#include "support/receiver_run.h"
#include "synth/hf_channel.h"
#include "synth/wefax_signal.h"

namespace tolma::enhanced::fax {
namespace {

using test::Decoded;

constexpr int kLines = 12;

struct AutoCase {
  int lpm;
  int ioc;
  synth::WefaxPhasing phasing;
  synth::WefaxLineMark mark;
  double deviationHz = 400;
};

std::string Name(const AutoCase& c) {
  return std::to_string(c.lpm) + " LPM, IOC " + std::to_string(c.ioc) +
         (c.phasing == synth::WefaxPhasing::Wmo ? ", wmo" : ", bw") +
         (c.mark == synth::WefaxLineMark::None ? "/none" : "/bw") + ", deviation " +
         std::to_string(static_cast<int>(c.deviationHz));
}

synth::WefaxOptions Broadcast(const AutoCase& c, uint64_t seed) {
  synth::WefaxOptions o;
  o.lpm = c.lpm;
  o.ioc = c.ioc;
  o.phasing = c.phasing;
  o.lineMark = c.mark;
  o.deviationHz = c.deviationHz;
  o.lines = kLines;
  o.pattern = synth::Pattern::Checker;
  o.phasingLines = c.lpm / 4;  // 15 s, half what stations send
  o.startSeconds = 3;
  o.stopSeconds = 4;
  o.leadSeconds = 1;
  o.tailSeconds = 0.5;
  o.ppm = 150;
  o.seed = seed;
  o.hf.receiver = true;
  o.hf.offsetHz = 30;
  o.hf.snrBandDb = 20;
  return o;
}

// What a station or decode --auto hands the receiver: fax, as wide as the
// IOC, the rate whatever it is.
config::ParameterSet Parameters(int ioc) {
  config::ParameterSet p;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = static_cast<int16_t>(ioc == 576 ? 1810 : 905);
  return p;
}

Decoded DecodeAutomatic(const synth::Recording& r, int ioc) {
  FaxReceiver receiver;
  ReceiverOptions options;
  options.automatic = true;
  return test::RunReceiver(receiver, Parameters(ioc), options, r.samples, 8192);
}

// Every line once, in order: a search or a placement never goes back into
// what was placed.
void ExpectForwardOnly(const test::Collected& lines, double samplesPerLine,
                       const std::string& what) {
  for (size_t k = 1; k < lines.starts.size(); ++k) {
    ASSERT_GT(static_cast<double>(lines.starts[k] - lines.starts[k - 1]), 0.9 * samplesPerLine)
        << what << " line " << k;
  }
}

TEST(FaxAutomatic, FindsModePolarityTuningAndClockOfEveryBroadcast) {
  std::vector<AutoCase> cases;
  for (int lpm : {60, 90, 120, 240}) {
    for (int ioc : {576, 288}) {
      cases.push_back({lpm, ioc, synth::WefaxPhasing::Wmo, synth::WefaxLineMark::None});
      cases.push_back({lpm, ioc, synth::WefaxPhasing::Bw, synth::WefaxLineMark::Bw});
    }
  }
  cases.push_back({120, 576, synth::WefaxPhasing::Wmo, synth::WefaxLineMark::None, 425});
  uint64_t seed = 40;
  for (const AutoCase& c : cases) {
    const std::string what = Name(c) + ", seed " + std::to_string(seed);
    const synth::Recording r = synth::SynthesiseWefax(Broadcast(c, seed++));
    const Decoded d = DecodeAutomatic(r, c.ioc);
    const ReceiverStatus& s = d.status;
    EXPECT_TRUE(s.modeFound) << what;
    EXPECT_EQ(s.lpm, c.lpm) << what;
    EXPECT_EQ(s.ioc, c.ioc) << what;
    EXPECT_EQ(s.polarity, c.phasing == synth::WefaxPhasing::Wmo ? -1 : 1) << what;
    EXPECT_NEAR(s.tuningOffsetHz, 30, 8) << what;
    EXPECT_NEAR(s.deviationHz, c.deviationHz, 20) << what;
    EXPECT_NEAR(s.clockErrorPpm, 150, 20) << what;
    // The picture's lines and nothing of the phasing before them: the first
    // placed line starts where the first picture line does.
    ASSERT_FALSE(d.lines.starts.empty()) << what;
    EXPECT_NEAR(static_cast<double>(d.lines.starts.front()), r.pictureStart,
                0.01 * r.samplesPerLine)
        << what;
    EXPECT_NEAR(static_cast<double>(d.lines.starts.size()), kLines, 1) << what;
    EXPECT_EQ(d.lines.rows.front().size(), static_cast<size_t>(c.ioc == 576 ? 1810 : 905)) << what;
    ExpectForwardOnly(d.lines, r.samplesPerLine, what);
  }
}

TEST(FaxAutomatic, ANewPhasingInThePictureBeginsTheNextChartAfterTheLastLine) {
  // A chart cut off without its stop tone, and the next chart's phasing
  // straight after it, at another place in the line.
  for (int lpm : {60, 120, 240}) {
    SCOPED_TRACE(std::to_string(lpm) + " LPM");
    AutoCase c{lpm, 576, synth::WefaxPhasing::Wmo, synth::WefaxLineMark::None};
    synth::WefaxOptions first = Broadcast(c, 70);
    first.stopSeconds = 0;
    first.tailSeconds = 0;
    synth::WefaxOptions second = Broadcast(c, 71);
    second.startSeconds = 0;
    second.leadSeconds = 0.13 * 120 / lpm;
    second.hf = {};
    first.hf = {};
    const synth::Recording a = synth::SynthesiseWefax(first);
    const synth::Recording b = synth::SynthesiseWefax(second);
    synth::Recording both = a;
    both.samples.insert(both.samples.end(), b.samples.begin(), b.samples.end());
    const Decoded d = DecodeAutomatic(both, c.ioc);
    EXPECT_TRUE(d.status.newChart);
    ExpectForwardOnly(d.lines, a.samplesPerLine, "two charts");
    ASSERT_NEAR(static_cast<double>(d.lines.starts.size()), 2 * kLines, 2);
    // The second chart's lines start where its picture does, none of its
    // phasing placed.
    const double secondStart = static_cast<double>(a.samples.size()) + b.pictureStart;
    const auto it = std::find_if(d.lines.starts.begin(), d.lines.starts.end(), [&](int64_t s) {
      return s > a.pictureStart + kLines * a.samplesPerLine;
    });
    ASSERT_NE(it, d.lines.starts.end());
    EXPECT_NEAR(static_cast<double>(*it), secondStart, 0.01 * a.samplesPerLine);
  }
}

// A chart's lines alike for a while are no new chart's phasing.
TEST(FaxAutomatic, LinesAlikeInThePictureAreNoNewPhasing) {
  constexpr int kRows = 200;
  AutoCase c{120, 576, synth::WefaxPhasing::Wmo, synth::WefaxLineMark::None};
  for (const auto& [name, picture] : test::AlikeLinePictures(1810, kRows)) {
    SCOPED_TRACE(name);
    synth::WefaxOptions o = Broadcast(c, 90);
    o.lines = kRows;
    o.picture = picture;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = DecodeAutomatic(r, c.ioc);
    EXPECT_FALSE(d.status.newChart);
    EXPECT_NEAR(static_cast<double>(d.lines.starts.size()), kRows, 1);
    EXPECT_GE(test::PlacedSimilarity(d.lines, r.truth, 1810), 0.9);
  }
}

// A weather chart: a frame near the line start, a grid and curves, thin
// and dark on white.
synth::GreyPicture Chart(int width, int height) {
  synth::GreyPicture p = synth::GreyPicture::Filled(width, height, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool frame = (x >= 6 && x < 9) || (x >= width - 12 && x < width - 9);
      const bool grid = x % 100 >= 50 && x % 100 < 52;
      bool curve = false;
      for (int k = 0; k < 4; ++k) {
        const double c = 60 + 110 * k + 35 * std::sin(x / 90.0 + k);
        curve = curve || (y >= c && y < c + 3);
      }
      if (frame || grid || curve) p.At(x, y) = 0;
    }
  }
  return p;
}

// Smooth shapes that lean, with no sharp column of their own.
synth::GreyPicture Texture(int width, int height) {
  synth::GreyPicture p = synth::GreyPicture::Filled(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.At(x, y) = static_cast<uint8_t>(128 + 55 * std::sin(x / 41.0 + y / 23.0) +
                                        35 * std::sin(x / 13.0 - y / 9.0));
  return p;
}

// Two fading paths move the phasing pulses back and forth, and the clock
// fitted over them with them; a chart's own columns then hold it upright. A
// picture without such columns keeps the phasing's clock.
TEST(FaxAutomatic, AChartStandsUprightThroughFadingAndASmoothPictureKeepsThePhasingClock) {
  constexpr int kRows = 300;
  struct UprightCase {
    std::string name;
    synth::GreyPicture picture;
    bool fading;
    uint64_t seed;
  };
  const std::vector<UprightCase> cases = {
      {"chart through two fading paths", Chart(1000, kRows), true, 3},
      {"chart through two other fading paths", Chart(1000, kRows), true, 4},
      {"smooth picture, one path", Texture(909, kRows), false, 5},
  };
  AutoCase c{120, 576, synth::WefaxPhasing::Wmo, synth::WefaxLineMark::None};
  for (const UprightCase& u : cases) {
    SCOPED_TRACE(u.name + ", seed " + std::to_string(u.seed));
    synth::WefaxOptions o = Broadcast(c, u.seed);
    o.lines = kRows;
    o.phasingLines = 60;
    o.picture = u.picture;
    o.ppm = 40;
    o.hf.offsetHz = 20;
    o.hf.snrBandDb = 18;
    if (u.fading) synth::ApplyHfCondition(synth::HfCondition::Moderate, o.hf);
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = DecodeAutomatic(r, c.ioc);
    ExpectForwardOnly(d.lines, r.samplesPerLine, u.name);
    ASSERT_NEAR(static_cast<double>(d.lines.rows.size()), kRows, 2);
    EXPECT_NEAR(d.status.clockErrorPpm, o.ppm, u.fading ? 5 : 1);
    if (!u.fading) continue;
    test::LevelImage image{1810, static_cast<int>(d.lines.rows.size()), {}};
    for (const auto& row : d.lines.rows)
      for (float v : row) image.v.push_back(std::clamp(static_cast<double>(v), 0.0, 1.0));
    // The slant target: 1.5 pixels per 100 rows.
    EXPECT_LE(std::fabs(test::SlantPixels(image, test::TruthLevels(r.truth, 1810), 20, kRows)),
              4.5);
  }
}

}  // namespace
}  // namespace tolma::enhanced::fax
