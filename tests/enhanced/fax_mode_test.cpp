// The fax mode found from the signal alone: the start tone's rate, and the
// phasing lines' rate, polarity and place, on broadcasts of every rate, IOC
// and convention.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dsp/quadrature_discriminator.h"
#include "enhanced/fax/phasing_search.h"
#include "enhanced/fax/start_tone_finder.h"
#include "enhanced/fax/tone_alternation.h"
#include "synth/wefax_signal.h"

namespace tolma::enhanced::fax {
namespace {

constexpr int kDecimation = 3;
constexpr double kRate = 11025;

synth::WefaxOptions Broadcast(int lpm, int ioc, synth::WefaxPhasing phasing) {
  synth::WefaxOptions o;
  o.lpm = lpm;
  o.ioc = ioc;
  o.phasing = phasing;
  o.lines = 4;
  o.phasingLines = 10;
  o.startSeconds = 3;
  o.stopSeconds = 1;
  o.leadSeconds = 0.5;
  o.tailSeconds = 0.2;
  o.hf.snrBandDb = 15;
  o.hf.receiver = true;
  o.hf.offsetHz = 30;
  return o;
}

// The demodulated levels of the samples up to `end`, black 0 and white 1 at
// the nominal 1500 and 2300 Hz, and the input sample each describes.
struct Levels {
  std::vector<float> levels;
  double delay = 0;
};

Levels Demodulate(const std::vector<float>& samples, size_t end) {
  dsp::QuadratureDiscriminator d(dsp::DesignQuadratureDiscriminator({.centreHz = 1900,
                                                                     .halfBandwidthHz = 700,
                                                                     .smoothingHz = 700,
                                                                     .sampleRate = kRate,
                                                                     .decimation = kDecimation}));
  Levels l;
  float hz = 0;
  for (size_t i = 0; i < end && i < samples.size(); ++i) {
    if (d.Step(samples[i], hz)) l.levels.push_back((hz - 1500) / 800);
  }
  l.delay = d.Delay();
  return l;
}

struct ModeCase {
  int lpm;
  int ioc;
  synth::WefaxPhasing phasing;
};

std::string Name(const ModeCase& c) {
  return std::to_string(c.lpm) + " LPM, IOC " + std::to_string(c.ioc) +
         (c.phasing == synth::WefaxPhasing::Wmo ? ", wmo" : ", bw");
}

TEST(FaxMode, RatePolarityAndLineStartFromThePhasingOfEveryMode) {
  std::vector<ModeCase> cases;
  for (int lpm : {60, 90, 120, 240})
    for (int ioc : {576, 288})
      for (auto phasing : {synth::WefaxPhasing::Wmo, synth::WefaxPhasing::Bw})
        cases.push_back({lpm, ioc, phasing});
  for (const ModeCase& c : cases) {
    const synth::Recording r = synth::SynthesiseWefax(Broadcast(c.lpm, c.ioc, c.phasing));
    // Up to the first picture line: only start tone and phasing seen.
    const Levels l = Demodulate(r.samples, static_cast<size_t>(r.pictureStart));
    PhasingSearch search;
    search.Reset(kRate / kDecimation);
    for (float v : l.levels) search.Step(v);
    const std::optional<PhasingFound> found = search.Find();
    ASSERT_TRUE(found) << Name(c);
    EXPECT_EQ(found->lpm, c.lpm) << Name(c);
    const bool wmo = c.phasing == synth::WefaxPhasing::Wmo;
    EXPECT_EQ(found->polarity, wmo ? -1 : 1) << Name(c);
    // Where the line starts: at the end of a white pulse, the start of a black one.
    const double lineStart =
        (found->pulseStart + (wmo ? 0.05 * found->period : 0)) * kDecimation - l.delay;
    const double lines = (r.pictureStart - lineStart) / r.samplesPerLine;
    EXPECT_NEAR(lines, std::round(lines), 0.01) << Name(c);
    EXPECT_GT(std::fabs(found->pulseLevel - found->restLevel), 0.8) << Name(c);
  }
}

TEST(FaxMode, NoPhasingInNoiseOrInAPicture) {
  synth::WefaxOptions o = Broadcast(120, 576, synth::WefaxPhasing::Wmo);
  o.phasingLines = 0;
  o.startSeconds = 0;
  o.lines = 40;
  o.pattern = synth::Pattern::Ramp;
  o.leadSeconds = 10;
  const synth::Recording r = synth::SynthesiseWefax(o);
  for (const auto& [from, to] :
       {std::pair{0.0, 10.0 * kRate}, std::pair{r.pictureStart, r.pictureStart + 12 * kRate}}) {
    const Levels l = Demodulate(r.samples, static_cast<size_t>(to));
    PhasingSearch search;
    search.Reset(kRate / kDecimation);
    for (size_t i = static_cast<size_t>(from / kDecimation); i < l.levels.size(); ++i)
      search.Step(l.levels[i]);
    EXPECT_FALSE(search.Find()) << "from " << from;
  }
}

TEST(FaxMode, StartToneTellsTheIocWhateverTheLevel) {
  for (int ioc : {576, 288}) {
    for (double amplitude : {0.7, 0.7 * 0.0316}) {
      synth::WefaxOptions o = Broadcast(120, ioc, synth::WefaxPhasing::Wmo);
      o.amplitude = amplitude;
      const synth::Recording r = synth::SynthesiseWefax(o);
      StartToneFinder finder;
      finder.Reset(1500, 800, kRate);
      // The middle two seconds of the start tone, then as long of phasing.
      const size_t tone = static_cast<size_t>(1.0 * kRate);
      const StartToneReading during = finder.Process(r.samples.data() + tone, 2 * 11025);
      finder.Reset(1500, 800, kRate);
      const StartToneReading after = finder.Process(
          r.samples.data() + static_cast<size_t>(r.pictureStart) - 2 * 11025, 2 * 11025);
      const std::string what =
          "ioc " + std::to_string(ioc) + " amplitude " + std::to_string(amplitude);
      EXPECT_GT(ioc == 576 ? during.start576 : during.start288, 0.8) << what;
      EXPECT_EQ(ioc == 576 ? during.start288 : during.start576, 0) << what;
      EXPECT_EQ(after.start576 + after.start288, 0) << what;
    }
  }
}

}  // namespace
}  // namespace tolma::enhanced::fax
