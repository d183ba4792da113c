// Recordings at other rates reach the decoder as good as recordings made at
// 11025 Hz: the resampler keeps gain, timing and length, a 48 kHz float pass
// decodes like the same pass made at 11025 Hz, and a real 48 kHz clip gives
// straight sync bars.
//
// Margin: a clean pass of grey bars decodes with a correlation of about 0.95
// whether made at 11025 Hz or made at 48 kHz and converted; the two differ by
// about 0.002. A resampler whose rate is off by 0.1% (slanted lines) costs
// 0.09, so 0.01 separates a faithful conversion from a faulty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "config/parameter_names.h"
#include "conversion/converted_file.h"
#include "sound_files.h"
#include "support/decode_harness.h"
#include "support/similarity.h"
#include "support/test_paths.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"

namespace tolma {
namespace {

constexpr double kCorrelationMargin = 0.01;

std::vector<float> Sine(double rate, double hz, double amplitude, size_t n) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
  return s;
}

TEST(Resample, ASineKeepsItsAmplitudePhaseAndLength) {
  const auto dir = test::TempDir("resample-sine");
  constexpr double kHz = 2400;
  constexpr double kSeconds = 3;
  for (const int rate : {48000, 44100, 8000}) {
    SCOPED_TRACE(rate);
    const auto frames = static_cast<size_t>(rate * kSeconds);
    ASSERT_TRUE(test::WriteSound(dir / "in.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 1,
                                 Sine(rate, kHz, 0.5, frames)));
    const auto r = conversion::ConvertToFile(dir / "in.wav", dir / "out.wav", {});
    ASSERT_EQ(r.failure, conversion::ConversionFailure::None) << r.message;
    EXPECT_TRUE(r.resampled);
    EXPECT_NEAR(static_cast<double>(r.samples), 11025 * kSeconds, 1);
    const std::vector<int16_t> out = test::CanonicalSamples16(dir / "out.wav");
    ASSERT_EQ(out.size(), static_cast<size_t>(r.samples));
    const std::vector<float> expected = Sine(11025, kHz, 0.5, out.size());
    double worst = 0;
    // The filter's edge effects live in the first and last few milliseconds.
    for (size_t i = 200; i + 200 < out.size(); ++i)
      worst = std::max(worst, std::abs(out[i] / 32768.0 - expected[i]));
    EXPECT_LT(worst, 2e-3);
  }
}

double DecodedCorrelation(const std::string& wav, const synth::Recording& recording) {
  test::Harness h;
  test::DecodeFile(*h.program, wav);
  if (h.program->picture.pictureValid != 1) return 0;
  const auto decoded = test::DecodedLevels(h.program->picture, true);
  return test::AlignedCorrelation(decoded, test::TruthLevels(recording.truth, decoded.width));
}

TEST(Resample, A48kFloatPassDecodesLikeThePassMadeAt11025) {
  const auto dir = test::TempDir("resample-apt");
  synth::AptOptions o;
  o.lines = 40;
  o.pattern = synth::Pattern::Bars;
  const synth::Recording at11025 = synth::SynthesiseApt(o);
  test::WriteBytes(dir / "pass11025.wav", *synth::EncodeWave(at11025.samples, 16));

  // The generator samples the transmission at 11025 (1 + ppm/1e6) Hz: the
  // same pass as a 48 kHz card records it, silence included.
  constexpr double kRate = 48000;
  synth::AptOptions o48 = o;
  o48.ppm = (kRate / synth::kRecordingRate - 1) * 1e6;
  o48.leadSeconds = o.leadSeconds * kRate / synth::kRecordingRate;
  o48.tailSeconds = o.tailSeconds * kRate / synth::kRecordingRate;
  const synth::Recording at48k = synth::SynthesiseApt(o48);
  ASSERT_TRUE(test::WriteSound(dir / "pass48k.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                               static_cast<int>(kRate), 1, at48k.samples));
  const auto r = conversion::ConvertToFile(dir / "pass48k.wav", dir / "converted.wav", {});
  ASSERT_EQ(r.failure, conversion::ConversionFailure::None) << r.message;
  EXPECT_EQ(r.clippedSamples, 0);

  const double direct = DecodedCorrelation((dir / "pass11025.wav").string(), at11025);
  const double converted = DecodedCorrelation((dir / "converted.wav").string(), at48k);
  std::printf("correlation with the truth: made at 11025 Hz %.4f, converted from 48 kHz %.4f\n",
              direct, converted);
  EXPECT_GT(direct, 0.9);
  EXPECT_LT(std::abs(converted - direct), kCorrelationMargin);
}

// The column where sync A (seven cycles of 1040 Hz, four pixels each at 2080
// pixels a line) fits a row best.
int SyncAColumn(const test::LevelImage& im, int y) {
  int best = 0;
  double bestScore = -1e9;
  for (int x = 0; x < im.width; ++x) {
    double score = 0;
    for (int k = 0; k < 28; ++k) {
      const double v = im.At((x + k) % im.width, y);
      score += k % 4 < 2 ? -v : v;
    }
    if (score > bestScore) {
      bestScore = score;
      best = x;
    }
  }
  return best;
}

TEST(Resample, RealClipAt48kGivesStraightSyncBars) {
  TOLMA_NEED_SHARED("recordings/apt/longhairedhacker_noaa19_short_48k_s16.wav");
  const auto clip =
      test::SharedDir() / "recordings" / "apt" / "longhairedhacker_noaa19_short_48k_s16.wav";
  const auto dir = test::TempDir("resample-real");
  const auto r = conversion::ConvertToFile(clip, dir / "clip.wav", {});
  ASSERT_EQ(r.failure, conversion::ConversionFailure::None) << r.message;
  EXPECT_TRUE(r.resampled);

  config::ParameterSet parameters;
  config::StartupSettings settings;
  ASSERT_FALSE(config::SetNamedValue("pixelsPerLine", "2080", parameters, settings));
  test::Harness h(settings);
  h.program->parameters = parameters;
  test::DecodeFile(*h.program, (dir / "clip.wav").string());
  ASSERT_EQ(h.program->picture.pictureValid, 1) << "no row decoded";
  const auto im = test::DecodedLevels(h.program->picture, true);
  constexpr int kSettlingRows = 3;
  ASSERT_GE(im.height, kSettlingRows + 8);
  const int first = SyncAColumn(im, kSettlingRows);
  for (int y = kSettlingRows; y < im.height; ++y) {
    SCOPED_TRACE(y);
    const int x = SyncAColumn(im, y);
    const int apart = std::abs(x - first);
    EXPECT_LE(std::min(apart, im.width - apart), 3) << "sync A at " << x << ", first at " << first;
  }
}

}  // namespace
}  // namespace tolma
