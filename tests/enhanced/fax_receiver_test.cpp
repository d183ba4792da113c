// The enhanced fax receiver on synthesised transmissions of known picture and timing.
#include "enhanced/fax/fax_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/gaussian_noise.h"
#include "support/receiver_run.h"
#include "support/similarity.h"
#include "synth/wefax_signal.h"

namespace tolma::enhanced::fax {
namespace {

using test::Collected;
using test::Decoded;

config::ParameterSet FaxParameters(int lpm = 120) {
  config::ParameterSet p;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = 1810;
  p.lineLength = static_cast<float>(p.subcarrierHz * 60 / lpm);
  return p;
}

Decoded Decode(const std::vector<float>& samples, const config::ParameterSet& parameters,
               size_t block = 8192) {
  FaxReceiver receiver;
  return test::RunReceiver(receiver, parameters, ReceiverOptions{}, samples, block);
}

double Similarity(const Collected& lines, const synth::GreyPicture& truth) {
  return test::PlacedSimilarity(lines, truth, 1810);
}

// Every picture line placed, no phasing line before them and nothing of the
// stop tone after, each within `samples` of its start.
void ExpectLinesAt(const Collected& lines, const synth::Recording& r, double samples) {
  ASSERT_EQ(lines.times.size(), static_cast<size_t>(r.truth.height));
  for (size_t k = 0; k < lines.times.size(); ++k) {
    const double expected = r.pictureStart + static_cast<double>(k) * r.samplesPerLine;
    EXPECT_NEAR(lines.times[k], expected, samples) << "line " << k;
    EXPECT_EQ(lines.rows[k].size(), 1810u);
  }
}

synth::WefaxOptions Transmission(int lines, std::optional<double> snrBandDb, uint64_t seed) {
  synth::WefaxOptions o;
  o.phasing = synth::WefaxPhasing::Bw;
  o.lineMark = synth::WefaxLineMark::Bw;
  o.lines = lines;
  o.hf.snrBandDb = snrBandDb;
  o.seed = seed;
  return o;
}

// A pixel of a 120 LPM line is about three samples.
constexpr double kPixel = 11025 * 0.5 / 1810;

TEST(FaxReceiver, StartsThePictureAfterThePhasingCleanAndInNoise) {
  struct Case {
    std::optional<double> snrDb;
    double minSimilarity;
  };
  for (const Case c : {Case{std::nullopt, 0.98}, Case{10.0, 0.9}, Case{0.0, 0.4}}) {
    const uint64_t seed = 3;
    SCOPED_TRACE(testing::Message()
                 << "snr " << c.snrDb.value_or(99) << " dB in band, seed " << seed);
    const synth::Recording r = synth::SynthesiseWefax(Transmission(40, c.snrDb, seed));
    const Decoded d = Decode(r.samples, FaxParameters());
    ExpectLinesAt(d.lines, r, 2 * kPixel);
    EXPECT_GE(Similarity(d.lines, r.truth), c.minSimilarity);
    EXPECT_TRUE(d.status.synced);
    EXPECT_EQ(d.status.firstSyncSample, d.lines.starts.front());
  }
}

TEST(FaxReceiver, AChartOfThinLinesIsPictureNotPhasingOrStopTone) {
  // White, black lines three pixels wide a tenth of the picture apart, and
  // ten lines of hatching across the whole width: hardly darker than the
  // phasing, and regular, but neither.
  synth::GreyPicture chart = synth::GreyPicture::Filled(1674, 40, 255);
  for (int y = 0; y < chart.height; ++y)
    for (int x = 0; x < chart.width; ++x)
      if (x % 167 < 3 || (y >= 10 && y < 20 && (x / 5) % 2 == 0)) chart.At(x, y) = 0;
  for (const std::optional<double> snrDb : {std::optional<double>(), std::optional<double>(5)}) {
    SCOPED_TRACE(testing::Message() << "snr " << snrDb.value_or(99) << " dB in band, seed 12");
    synth::WefaxOptions o = Transmission(40, snrDb, 12);
    o.picture = chart;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = Decode(r.samples, FaxParameters());
    ExpectLinesAt(d.lines, r, 2 * kPixel);
  }
}

TEST(FaxReceiver, WithoutPhasingTheMarksGiveTheFirstLine) {
  for (const std::optional<double> snrDb : {std::optional<double>(), std::optional<double>(5)}) {
    SCOPED_TRACE(testing::Message() << "snr " << snrDb.value_or(99) << " dB in band, seed 13");
    synth::WefaxOptions o = Transmission(30, snrDb, 13);
    o.phasingLines = 0;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = Decode(r.samples, FaxParameters());
    ExpectLinesAt(d.lines, r, 2 * kPixel);
  }
}

TEST(FaxReceiver, EveryLineRate) {
  for (const int lpm : {60, 90, 240}) {
    SCOPED_TRACE(testing::Message() << lpm << " LPM, 10 dB in band, seed 4");
    synth::WefaxOptions o = Transmission(30, 10.0, 4);
    o.lpm = lpm;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = Decode(r.samples, FaxParameters(lpm));
    ExpectLinesAt(d.lines, r, 2 * kPixel * 120 / lpm);
    EXPECT_GE(Similarity(d.lines, r.truth), 0.9);
  }
}

TEST(FaxReceiver, FollowsTheToneAndSyncSettings) {
  const synth::Recording r = synth::SynthesiseWefax(Transmission(30, 10.0, 10));
  {
    SCOPED_TRACE("white at 1500 Hz, wh-bk, seed 10");
    // The same tones read the other way round: the mark is a white pulse,
    // the phasing black, and the picture comes out inverted.
    config::ParameterSet p = FaxParameters();
    p.blackHz = 2300;
    p.shiftHz = -800;
    p.syncPolarity = -1;
    Decoded d = Decode(r.samples, p);
    ExpectLinesAt(d.lines, r, 2 * kPixel);
    for (auto& row : d.lines.rows)
      for (float& v : row) v = 1 - v;
    EXPECT_GE(Similarity(d.lines, r.truth), 0.9);
  }
  {
    SCOPED_TRACE("FaxSync 2, seed 10");
    // Without phasing expected, the phasing lines are picture lines.
    config::ParameterSet p = FaxParameters();
    p.faxSyncMode = 2;
    const Decoded d = Decode(r.samples, p);
    ASSERT_FALSE(d.lines.starts.empty());
    EXPECT_LT(static_cast<double>(d.lines.starts.front()), r.pictureStart - 10 * r.samplesPerLine);
  }
}

TEST(FaxReceiver, MeasuresTheSoundCardClockAndPlacesLinesStraight) {
  for (const double ppm : {-200.0, 200.0}) {
    SCOPED_TRACE(testing::Message() << ppm << " ppm, 5 dB in band, seed 5");
    synth::WefaxOptions o = Transmission(300, 5.0, 5);
    o.ppm = ppm;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = Decode(r.samples, FaxParameters());
    // Within a pixel from the first line to the three-hundredth: no slant.
    ExpectLinesAt(d.lines, r, kPixel);
    EXPECT_NEAR(d.status.clockErrorPpm, ppm, 20);
  }
}

TEST(FaxReceiver, TakesATuningOffsetOffTheLevels) {
  for (const double offsetHz : {-100.0, 100.0}) {
    SCOPED_TRACE(testing::Message() << offsetHz << " Hz off, 10 dB in band, seed 6");
    synth::WefaxOptions o = Transmission(40, std::nullopt, 6);
    o.hf.receiver = true;
    o.hf.offsetHz = offsetHz;
    o.hf.snrBandDb = 10;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const Decoded d = Decode(r.samples, FaxParameters());
    ExpectLinesAt(d.lines, r, 2 * kPixel);
    // The bars' black and white come out at black and white: the offset
    // does not lift or sink the picture.
    double sum = 0;
    for (const auto& row : d.lines.rows)
      for (float v : row) sum += v;
    const double mean = sum / static_cast<double>(d.lines.rows.size() * 1810);
    double truth = 0;
    for (int y = 0; y < r.truth.height; ++y)
      for (int x = 0; x < r.truth.width; ++x) truth += r.truth.At(x, y) / 255.0;
    EXPECT_NEAR(mean, truth / (r.truth.height * r.truth.width), 0.03);
    EXPECT_NEAR(d.status.tuningOffsetHz, offsetHz, std::fabs(offsetHz) / 2);
  }
}

TEST(FaxReceiver, CarriesTheLinesThroughAFade) {
  for (const double seconds : {1.0, 6.0}) {
    SCOPED_TRACE(testing::Message() << seconds << " s of silence, 10 dB in band, seed 7");
    synth::Recording r = synth::SynthesiseWefax(Transmission(50, 10.0, 7));
    // The signal drops out mid-picture, from the middle of line 20.
    const auto from = static_cast<size_t>(r.pictureStart + 20.5 * r.samplesPerLine);
    std::fill_n(r.samples.begin() + static_cast<std::ptrdiff_t>(from),
                static_cast<size_t>(seconds * 11025), 0.0f);
    const Decoded d = Decode(r.samples, FaxParameters());
    ExpectLinesAt(d.lines, r, 2 * kPixel);
    // The bars run straight down, so a line carried from above through the
    // silence is the line that was sent.
    double error = 0;
    for (int x = 0; x < 1810; ++x)
      error += std::fabs(d.lines.rows[21][static_cast<size_t>(x)] - r.truth.At(x, 21) / 255.0);
    EXPECT_LT(error / 1810, 0.1);
  }
}

TEST(FaxReceiver, SameLinesWhateverTheBlockSize) {
  const synth::Recording r = synth::SynthesiseWefax(Transmission(12, 5.0, 8));
  const Decoded whole = Decode(r.samples, FaxParameters(), r.samples.size());
  ASSERT_EQ(whole.lines.rows.size(), 12u);
  for (const size_t block : {size_t{1}, size_t{777}, size_t{8192}}) {
    SCOPED_TRACE(block);
    const Decoded d = Decode(r.samples, FaxParameters(), block);
    EXPECT_EQ(d.lines.starts, whole.lines.starts);
    EXPECT_EQ(d.lines.rows, whole.lines.rows);
  }
}

TEST(FaxReceiver, PlacesNothingInNoise) {
  std::vector<float> noise(11025 * 30, 0.0f);
  dsp::AddWhiteNoise(noise, 0.3, 0, 9);
  const Decoded d = Decode(noise, FaxParameters());
  EXPECT_TRUE(d.lines.rows.empty()) << "seed 9";
  EXPECT_FALSE(d.status.synced);
  EXPECT_EQ(d.status.signal, ReceivedSignal::Fax);
}

TEST(FaxReceiver, ParametersWithoutAFaxPlaceNothing) {
  const synth::Recording r = synth::SynthesiseWefax(Transmission(12, std::nullopt, 1));
  for (const auto& change : {+[](config::ParameterSet& p) { p.shiftHz = 0; },
                             +[](config::ParameterSet& p) { p.lineLength = 0; },
                             +[](config::ParameterSet& p) { p.blackHz = 6000; }}) {
    config::ParameterSet p = FaxParameters();
    change(p);
    const Decoded d = Decode(r.samples, p);
    EXPECT_TRUE(d.lines.rows.empty());
  }
}

}  // namespace
}  // namespace tolma::enhanced::fax
