// standby --auto: a broadcast recorded far below full scale, or under static
// crashes far above it, starts and decodes as at full level, and a chart
// re-phased in the middle ends there and starts the next, and a station
// that skips phasing is taken from its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"
#include "support/chart_picture.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

// Each test builds a synthetic broadcast, writes it as one 16-bit WAV and replays it through a
// single standby run in automatic mode. The checks then count fragments of the JSON that run
// prints, so they cover how a chart started, how it ended, and its mode and line count. Every test
// starts from the same base options and changes just what its case needs. The expected line counts
// come from those options.
constexpr int kLines = 60;

// The search resumes one character after each hit, so overlapping matches count too. An empty part
// would match at each position instead of giving 0.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The fixed seed makes a run repeatable, and each test passes its own.
synth::WefaxOptions Broadcast(uint64_t seed) {
  synth::WefaxOptions o;
  o.lines = kLines;
  o.phasingLines = 30;
  o.pattern = synth::Pattern::Checker;
  o.leadSeconds = 10;
  o.seed = seed;
  o.hf.snrBandDb = 20;
  return o;
}

// The recording is always in.wav in the test's folder, so a second call with the same folder
// replaces the first one's input.
test::CliResult Station(const test::CliFolder& f, const std::vector<float>& samples) {
  test::WriteBytes(f.io / "in.wav", *synth::EncodeWave(samples, 16));
  return f.Run("standby --input '" + (f.io / "in.wav").string() + "' --auto --config " +
               test::ExampleConfiguration() + " --save-bitmap --json");
}

TEST(CliStationAuto, QuietOrCrashedBroadcastsStartAndDecodeAsAtFullLevel) {
  struct Case {
    const char* name;
    double amplitude;
    double crashesPerMinute;
  };
  // -30 dB; and a recording whose level the crashes set, 20 dB above the signal.
  const Case cases[] = {{"full", 0.7, 0}, {"-30 dB", 0.7 * 0.0316, 0}, {"crashes", 0.07, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder name comes from the numbers: 0.7 * 0.0316 is about 0.022, below 0.05, so "quiet";
    // 0.07 is above it and has crashes, so "crashes". A new case must not fall into a name already
    // taken, or two cases would share a folder.
    const test::CliFolder f(std::string("cli-station-auto-") + (c.amplitude < 0.05       ? "quiet"
                                                                : c.crashesPerMinute > 0 ? "crashes"
                                                                                         : "full"));
    synth::WefaxOptions o = Broadcast(81);
    o.amplitude = c.amplitude;
    if (c.crashesPerMinute > 0) {
      o.hf.crashesPerMinute = c.crashesPerMinute;
      o.hf.crashDb = 20;
      o.hf.receiver = true;
    }
    const test::CliResult r = Station(f, synth::SynthesiseWefax(o).samples);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
    EXPECT_EQ(Count(r.out, R"("event":"picture")"), 1) << r.out;
    EXPECT_EQ(Count(r.out, R"("event":"rejected")"), 0) << r.out;
    EXPECT_EQ(Count(r.out, R"("start":"start tone 300 Hz")"), 1) << r.out;
    EXPECT_EQ(Count(r.out, R"("end":"stop-tone")"), 1) << r.out;
    EXPECT_EQ(Count(r.out, R"("lpm":120,"ioc":576,"polarity":"wh-bk")"), 1) << r.out;
    EXPECT_EQ(Count(r.out, "\"lines\":" + std::to_string(kLines) + ","), 1) << r.out;
  }
}

TEST(CliStationAuto, ARePhasedChartEndsThereAndTheNextStartsAtItsPhasing) {
  const test::CliFolder f("cli-station-auto-rephased");
  synth::WefaxOptions first = Broadcast(82);
  // Without a stop tone or tail here, and without a start tone on the second chart, the phasing is
  // the only mark between the two.
  first.stopSeconds = 0;
  first.tailSeconds = 0;
  synth::WefaxOptions second = Broadcast(83);
  second.startSeconds = 0;
  // At 120 LPM a line lasts 0.5 s, so 0.21 s is 0.42 of a line and not a whole number of them.
  second.leadSeconds = 0.21;
  std::vector<float> samples = synth::SynthesiseWefax(first).samples;
  const std::vector<float> next = synth::SynthesiseWefax(second).samples;
  samples.insert(samples.end(), next.begin(), next.end());
  const test::CliResult r = Station(f, samples);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Count(r.out, R"("event":"picture")"), 2) << r.out;
  // Only the first chart can end this way, as nothing follows the second; likewise only the second
  // lacks a start tone and starts from phasing.
  EXPECT_EQ(Count(r.out, R"("end":"new-chart")"), 1) << r.out;
  EXPECT_EQ(Count(r.out, R"("start":"phasing")"), 1) << r.out;
  EXPECT_EQ(Count(r.out, "\"lines\":" + std::to_string(kLines) + ","), 2) << r.out;
}

TEST(CliStationAuto, AChartSentWithoutPhasingIsTakenFromItsPicture) {
  const test::CliFolder f("cli-station-auto-no-phasing");
  synth::WefaxOptions o = Broadcast(84);
  o.lines = 120;
  o.phasingLines = 0;
  o.picture = test::ChartPicture(1000, o.lines);
  const test::CliResult r = Station(f, synth::SynthesiseWefax(o).samples);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Count(r.out, R"("event":"picture")"), 1) << r.out;
  EXPECT_EQ(Count(r.out, R"("event":"rejected")"), 0) << r.out;
  EXPECT_EQ(Count(r.out, R"("found":"picture")"), 1) << r.out;
  EXPECT_EQ(Count(r.out, R"("end":"stop-tone")"), 1) << r.out;
  // With no phasing before it, the chart's first lines may be lost or gained while it is found,
  // hence a margin of 2 lines: 118 to 122 pass.
  EXPECT_NEAR(test::JsonNumber(r.out, "lines"), o.lines, 2) << r.out;
  EXPECT_EQ(test::JsonNumber(r.out, "lpm"), 120) << r.out;
}

}  // namespace
}  // namespace tolma
