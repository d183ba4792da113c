// The enhanced APT receiver on synthesised passes of known picture and timing.
#include "enhanced/apt/apt_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "dsp/gaussian_noise.h"
#include "support/receiver_run.h"
#include "support/similarity.h"
#include "synth/apt_signal.h"

namespace tolma::enhanced::apt {
namespace {

using test::Collected;
using test::Decoded;

Decoded Decode(const std::vector<float>& samples, size_t block = 8192,
               ReceiverOptions options = {}) {
  AptReceiver receiver;
  return test::RunReceiver(receiver, config::ParameterSet{}, options, samples, block);
}

double Similarity(const Collected& lines, const synth::GreyPicture& truth) {
  return test::PlacedSimilarity(lines, truth, truth.width);
}

// A clean pass places every line to a quarter of a sample; noise moves them
// by a sample or two.
double Tolerance(std::optional<double> snrDb) {
  return snrDb ? 2 : 0.25;
}

// Every line placed, none before or after, each within `samples` of its start.
void ExpectLinesAt(const Collected& lines, const synth::Recording& r, double samples) {
  ASSERT_EQ(lines.times.size(), static_cast<size_t>(r.truth.height));
  for (size_t k = 0; k < lines.times.size(); ++k) {
    const double expected = r.pictureStart + static_cast<double>(k) * r.samplesPerLine;
    EXPECT_NEAR(lines.times[k], expected, samples) << "line " << k;
    EXPECT_EQ(lines.rows[k].size(), 2080u);
  }
}

synth::AptOptions Pass(int lines, std::optional<double> snrDb, uint64_t seed) {
  synth::AptOptions o;
  o.lines = lines;
  o.snrDb = snrDb;
  o.seed = seed;
  return o;
}

TEST(AptReceiver, PlacesEveryLineFromTheFirstCleanAndAtZeroDb) {
  struct Case {
    std::optional<double> snrDb;
    double minSimilarity;
    double leadSeconds;  // before the first line, which may open the recording
  };
  for (const Case c : {Case{std::nullopt, 0.98, 2}, Case{10.0, 0.9, 2}, Case{0.0, 0.55, 2},
                       Case{std::nullopt, 0.98, 0}, Case{0.0, 0.55, 0}}) {
    const uint64_t seed = 11;
    SCOPED_TRACE(testing::Message() << "snr " << c.snrDb.value_or(99) << " dB, lead "
                                    << c.leadSeconds << " s, seed " << seed);
    synth::AptOptions o = Pass(40, c.snrDb, seed);
    o.leadSeconds = c.leadSeconds;
    const synth::Recording r = synth::SynthesiseApt(o);
    const Decoded d = Decode(r.samples);
    ExpectLinesAt(d.lines, r, Tolerance(c.snrDb));
    EXPECT_GE(Similarity(d.lines, r.truth), c.minSimilarity);
    EXPECT_TRUE(d.status.synced);
    EXPECT_EQ(d.status.firstSyncSample, d.lines.starts.front());
  }
}

TEST(AptReceiver, PlacesTheLineThatTheRecordingCutsOff) {
  synth::Recording r = synth::SynthesiseApt(Pass(20, 10.0, 6));
  // The recording stops 70% into the last line.
  const auto end = static_cast<size_t>(r.pictureStart + 19.7 * r.samplesPerLine);
  r.samples.resize(end);
  const Decoded d = Decode(r.samples);
  ExpectLinesAt(d.lines, r, 2);
  ASSERT_FALSE(d.lines.rows.empty());
  // What came in is there; the rest of the line is black.
  const std::vector<float>& last = d.lines.rows.back();
  const synth::GreyPicture& truth = r.truth;
  double error = 0;
  for (int w = 0; w < 1400; ++w)
    error += std::abs(last[static_cast<size_t>(w)] - truth.At(w, 19) / 255.0);
  EXPECT_LT(error / 1400, 0.15) << "seed 6";
  for (int w = 1470; w < 2080; ++w) EXPECT_EQ(last[static_cast<size_t>(w)], 0.0f) << w;
}

TEST(AptReceiver, FollowsTheSoundCardClockWithoutSlant) {
  for (const double ppm : {-1000.0, 1000.0}) {
    for (const std::optional<double> snrDb : {std::optional<double>(), std::optional<double>(3)}) {
      const uint64_t seed = 5;
      SCOPED_TRACE(testing::Message()
                   << ppm << " ppm, snr " << snrDb.value_or(99) << " dB, seed " << seed);
      synth::AptOptions o = Pass(60, snrDb, seed);
      o.ppm = ppm;
      const synth::Recording r = synth::SynthesiseApt(o);
      const Decoded d = Decode(r.samples);
      // As close from the first line to the last: no slant.
      ExpectLinesAt(d.lines, r, Tolerance(snrDb));
      EXPECT_NEAR(d.status.clockErrorPpm, ppm, 30);
    }
  }
}

// A sound card whose clock runs from 1000 ppm fast to 1000 ppm slow over the
// pass, far faster than any real one drifts: the truth's words sent at their
// own times, taken at the card's.
TEST(AptReceiver, FollowsADriftingClock) {
  const synth::GreyPicture truth = synth::SynthesiseApt(Pass(400, std::nullopt, 1)).truth;
  const double seconds = truth.height / 2.0;
  std::vector<float> samples;
  std::vector<double> lineStarts;
  double t = -1;  // transmission time of the sample; a second of silence first
  for (size_t n = 0; t < seconds + 1; ++n) {
    const double ppm = 1000 - 2000 * std::clamp(t / seconds, 0.0, 1.0);
    const double next = t + 1 / (11025 * (1 + ppm * 1e-6));
    const auto line = static_cast<int64_t>(std::floor(next * 2));
    if (line >= 0 && line < truth.height && std::floor(t * 2) < static_cast<double>(line))
      lineStarts.push_back(static_cast<double>(n + 1) - (next - line / 2.0) / (next - t));
    if (t >= 0 && t < seconds) {
      const auto word = static_cast<size_t>(t * 4160);
      const double level = truth.pixels[std::min(word, truth.pixels.size() - 1)] / 255.0;
      samples.push_back(static_cast<float>(0.7 * (1 + 0.87 * (2 * level - 1)) / 1.87 *
                                           std::sin(2 * std::acos(-1.0) * 2400 * t)));
    } else {
      samples.push_back(0);
    }
    t = next;
  }
  dsp::AddWhiteNoise(samples, 0.1, 5, 8);
  const Decoded d = Decode(samples);
  ASSERT_EQ(d.lines.starts.size(), lineStarts.size());
  for (size_t k = 0; k < lineStarts.size(); ++k)
    EXPECT_NEAR(d.lines.times[k], lineStarts[k], 2) << "line " << k;
}

TEST(AptReceiver, SameLinesWhateverTheBlockSize) {
  const synth::Recording r = synth::SynthesiseApt(Pass(12, 5.0, 3));
  const Decoded whole = Decode(r.samples, r.samples.size());
  ASSERT_EQ(whole.lines.rows.size(), 12u);
  for (const size_t block : {size_t{1}, size_t{777}, size_t{8192}}) {
    SCOPED_TRACE(block);
    const Decoded d = Decode(r.samples, block);
    EXPECT_EQ(d.lines.starts, whole.lines.starts);
    EXPECT_EQ(d.lines.rows, whole.lines.rows);
  }
}

TEST(AptReceiver, CarriesTheLinesThroughAFade) {
  // The signal drops out mid-pass, from the middle of line 20, while the
  // noise goes on: the lines keep their places through the fade, and those
  // after it are found again, however long it lasts.
  for (const double seconds : {1.0, 6.0, 20.0}) {
    SCOPED_TRACE(testing::Message() << seconds << " s without signal at 6 dB, seed 7");
    synth::Recording r = synth::SynthesiseApt(Pass(90, std::nullopt, 7));
    const double power = dsp::MeanPower(std::span<const float>(r.samples).subspan(
        static_cast<size_t>(r.pictureStart), static_cast<size_t>(90 * r.samplesPerLine)));
    const auto from = static_cast<size_t>(r.pictureStart + 20.5 * r.samplesPerLine);
    std::fill_n(r.samples.begin() + static_cast<std::ptrdiff_t>(from),
                static_cast<size_t>(seconds * 11025), 0.0f);
    dsp::AddWhiteNoise(r.samples, power, 6, 7);
    const Decoded d = Decode(r.samples);
    ExpectLinesAt(d.lines, r, 2);
  }
}

// The mean of one channel's telemetry columns over the inner lines of a wedge
// (1-16) of the frame that starts at line `frame`.
double WedgeLevel(const Collected& lines, int channel, int frame, int wedge) {
  double sum = 0;
  int n = 0;
  for (int y = frame + 8 * (wedge - 1) + 1; y < frame + 8 * wedge - 1; ++y) {
    const auto& row = lines.rows[static_cast<size_t>(y)];
    for (int w = 1000; w < 1030; ++w) {
      sum += row[static_cast<size_t>(channel * 1040 + w)];
      ++n;
    }
  }
  return sum / n;
}

TEST(AptReceiver, ReadsTheTelemetryFrame) {
  for (const double snrDb : {10.0, 0.0}) {
    SCOPED_TRACE(testing::Message() << snrDb << " dB, seed 4");
    synth::Recording r = synth::SynthesiseApt(Pass(300, snrDb, 4));
    // Channel B comes in weaker than channel A, its sync B with it: only its
    // own wedges tell its white and black.
    for (int k = 0; k < r.truth.height; ++k) {
      const double line = r.pictureStart + k * r.samplesPerLine;
      for (auto n = static_cast<size_t>(line + r.samplesPerLine / 2);
           n < static_cast<size_t>(line + r.samplesPerLine); ++n)
        r.samples[n] *= 0.6f;
    }
    const Decoded plain = Decode(r.samples);
    const Decoded normalised = Decode(r.samples, 8192, ReceiverOptions{.normalise = true});
    ASSERT_EQ(plain.lines.rows.size(), 300u);
    ASSERT_EQ(normalised.lines.rows.size(), 300u);
    // The synthesised satellite sends channels 2 and 4.
    for (const Decoded* d : {&plain, &normalised})
      EXPECT_EQ(d->status.channelIds, (std::array<int, 2>{2, 4}));
    // The lines wait for the first frame's wedges, so the whole picture is
    // mapped, the first frame as well as the second.
    for (const int frame : {0, 128}) {
      for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(testing::Message() << "frame at line " << frame << ", channel "
                                        << "AB"[c]);
        EXPECT_NEAR(WedgeLevel(normalised.lines, c, frame, 8), 1, 0.08);
        EXPECT_NEAR(WedgeLevel(normalised.lines, c, frame, 9), 0, 0.08);
        EXPECT_NEAR(WedgeLevel(normalised.lines, c, frame, 4), 0.5, 0.08);
      }
    }
    EXPECT_EQ(normalised.lines.starts, plain.lines.starts);
    EXPECT_LT(WedgeLevel(plain.lines, 1, 128, 8), 0.85);
  }
}

// Deep in the noise a lock is lost and found again, near the lines it
// placed: it goes on after them, never over them (Collected checks each
// line starts later than the one before), and no line comes twice.
TEST(AptReceiver, ALockFoundAgainGoesOnAfterTheLinesPlaced) {
  for (const uint64_t seed : {3, 6}) {
    SCOPED_TRACE(testing::Message() << "-8 dB, seed " << seed);
    const synth::Recording r = synth::SynthesiseApt(Pass(200, -8.0, seed));
    const Decoded d = Decode(r.samples);
    EXPECT_GE(d.lines.rows.size(), 190u);
    EXPECT_LE(d.lines.rows.size(), 200u);
  }
}

TEST(AptReceiver, PlacesNothingInNoise) {
  std::vector<float> noise(11025 * 20, 0.0f);
  dsp::AddWhiteNoise(noise, 0.1, 0, 9);
  const Decoded d = Decode(noise);
  EXPECT_TRUE(d.lines.rows.empty()) << "seed 9";
  EXPECT_FALSE(d.status.synced);
  EXPECT_EQ(d.status.channelIds, (std::array<int, 2>{0, 0}));
}

}  // namespace
}  // namespace tolma::enhanced::apt
