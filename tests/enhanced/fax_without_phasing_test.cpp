// The enhanced fax receiver's automatic mode on charts sent without
// phasing, and on recordings cut into the middle of one: the rate, IOC and
// clock from the picture's own lines, the line start where the chart is
// not cut, and nothing from what is no fax picture.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "enhanced/fax/fax_receiver.h"
#include "support/chart_picture.h"
#include "support/receiver_run.h"
#include "synth/apt_signal.h"
#include "synth/wefax_signal.h"

namespace tolma::enhanced::fax {
namespace {

constexpr int kRows = 200;

config::ParameterSet Parameters() {
  config::ParameterSet p;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = 1810;
  return p;
}

test::Decoded DecodeAutomatic(const std::vector<float>& samples, int pixels) {
  FaxReceiver receiver;
  ReceiverOptions options;
  options.automatic = true;
  config::ParameterSet p = Parameters();
  p.pixelsPerLine = static_cast<int16_t>(pixels);
  return test::RunReceiver(receiver, p, options, samples, 8192);
}

// How far the placed lines' columns lie from the truth's, as a share of the
// line, from the columns' means: where the line was cut.
double CutShare(const test::Collected& lines, const synth::GreyPicture& truth) {
  const int width = static_cast<int>(lines.rows.front().size());
  const test::LevelImage t = test::TruthLevels(truth, width);
  std::vector<double> placed(static_cast<size_t>(width), 0.0), known(placed);
  for (const auto& row : lines.rows)
    for (int x = 0; x < width; ++x) placed[static_cast<size_t>(x)] += row[static_cast<size_t>(x)];
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < width; ++x) known[static_cast<size_t>(x)] += t.At(x, y);
  double placedMean = 0, knownMean = 0;
  for (int x = 0; x < width; ++x) {
    placedMean += placed[static_cast<size_t>(x)] / width;
    knownMean += known[static_cast<size_t>(x)] / width;
  }
  int best = 0;
  double bestSum = -1e300;
  for (int shift = 0; shift < width; ++shift) {
    double sum = 0;
    for (int x = 0; x < width; ++x)
      sum += (placed[static_cast<size_t>((x + shift) % width)] - placedMean) *
             (known[static_cast<size_t>(x)] - knownMean);
    if (sum > bestSum) {
      bestSum = sum;
      best = shift;
    }
  }
  return std::min(best, width - best) / static_cast<double>(width);
}

TEST(FaxWithoutPhasing, FindsRateIocClockAndLineStartFromThePicture) {
  struct Case {
    std::string name;
    int lpm;
    int ioc;
    double ppm;
    double cutSeconds;    // of the recording's start left out: it begins mid-chart
    bool marked = false;  // the old convention's mark opens every line
  };
  const std::vector<Case> cases = {
      {"60 LPM, IOC 576", 60, 576, 60, 0},
      {"120 LPM, IOC 576", 120, 576, -90, 0},
      {"240 LPM, IOC 576", 240, 576, 40, 0},
      {"120 LPM, IOC 288", 120, 288, 120, 0},
      {"120 LPM, recording begun mid-chart", 120, 576, 30, 40},
      {"120 LPM, lines that open with a mark", 120, 576, 100, 0, true},
  };
  uint64_t seed = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
    synth::WefaxOptions o;
    o.lpm = c.lpm;
    o.ioc = c.ioc;
    o.lines = kRows;
    o.picture = test::ChartPicture(1000, kRows);
    if (c.marked) {
      // Bars: a chart mostly white behind its marks folds like phasing.
      o.picture.reset();
      o.pattern = synth::Pattern::Bars;
      o.phasing = synth::WefaxPhasing::Bw;
      o.lineMark = synth::WefaxLineMark::Bw;
    }
    o.phasingLines = 0;
    o.leadSeconds = 2;
    o.tailSeconds = 0;
    o.ppm = c.ppm;
    o.seed = seed++;
    o.hf.receiver = true;
    o.hf.snrBandDb = 20;
    synth::Recording r = synth::SynthesiseWefax(o);
    const auto cut = static_cast<std::ptrdiff_t>(c.cutSeconds * synth::kRecordingRate);
    r.samples.erase(r.samples.begin(), r.samples.begin() + cut);
    const int pixels = c.ioc == 576 ? 1810 : 905;
    const test::Decoded d = DecodeAutomatic(r.samples, pixels);
    const ReceiverStatus& s = d.status;
    EXPECT_TRUE(s.modeFromPicture);
    EXPECT_EQ(s.lpm, c.lpm);
    // Without a start tone, 576.
    EXPECT_EQ(s.ioc, c.cutSeconds > 0 ? 576 : c.ioc);
    EXPECT_NEAR(s.clockErrorPpm, c.ppm, 5);
    // Every line of the chart the recording holds, from its first.
    const double rows =
        kRows - std::max(0.0, (static_cast<double>(cut) - r.pictureStart) / r.samplesPerLine);
    EXPECT_NEAR(static_cast<double>(d.lines.rows.size()), rows, 2);
    ASSERT_FALSE(d.lines.rows.empty());
    // The frame within 2 % of the line start: the chart is not cut.
    EXPECT_LE(CutShare(d.lines, r.truth), 0.02);
    test::LevelImage image{pixels, static_cast<int>(d.lines.rows.size()), {}};
    for (const auto& row : d.lines.rows)
      for (float v : row) image.v.push_back(std::clamp(static_cast<double>(v), 0.0, 1.0));
    EXPECT_LE(std::fabs(test::SlantPixels(image, test::TruthLevels(r.truth, pixels), 20, 300)),
              4.5);
  }
}

TEST(FaxWithoutPhasing, NothingFromNoiseACarrierOrAnAptPass) {
  constexpr double kSeconds = 100;
  const auto n = static_cast<size_t>(kSeconds * synth::kRecordingRate);
  std::mt19937_64 rng(3);
  std::normal_distribution<double> gauss(0, 0.2);
  std::vector<float> noise(n), carrier(n);
  for (size_t i = 0; i < n; ++i) {
    noise[i] = static_cast<float>(gauss(rng));
    carrier[i] = static_cast<float>(
        0.5 * std::sin(2 * M_PI * 1900 * static_cast<double>(i) / synth::kRecordingRate) +
        0.1 * gauss(rng));
  }
  synth::AptOptions apt;
  apt.lines = static_cast<int>(2 * kSeconds);
  apt.snrDb = 20;
  const std::vector<std::pair<std::string, std::vector<float>>> cases = {
      {"band noise", noise},
      {"a carrier", carrier},
      {"an APT pass", synth::SynthesiseApt(apt).samples}};
  for (const auto& [name, samples] : cases) {
    SCOPED_TRACE(name);
    const test::Decoded d = DecodeAutomatic(samples, 1810);
    EXPECT_FALSE(d.status.synced);
    EXPECT_TRUE(d.lines.rows.empty());
  }
}

}  // namespace
}  // namespace tolma::enhanced::fax
