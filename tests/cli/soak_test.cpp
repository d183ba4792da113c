// A stand-by session replayed as fast as it is taken: passes of APT and of
// weather fax between noise and silence, some with dropouts. Every pass must
// come out as one picture and one complete WAV file, none lost and none split.
// tools/soak runs the same over a whole day.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"
#include "dsp/gaussian_noise.h"

namespace tolma {
namespace {

constexpr uint64_t kSeed = 11;
constexpr double kRate = synth::kRecordingRate;
constexpr double kLinesPerSecond = 2;  // APT, and fax at 120 lines a minute

// The detector settings of a station: a start needs a few blocks of signal,
// an end a few of its absence, so a short dropout does not split a pass.
constexpr const char* kAptStation =
    "--set audio16Bit=1 --set subcarrierStartCount=2 --set subcarrierHoldCount=5 "
    "--set subcarrierStartLevel=1.0";
constexpr const char* kFaxStation =
    "--set audio16Bit=1 --set fmMode=1 --set faxSyncMode=1 --set pixelsPerLine=1810 "
    "--set toneSquelch=0 --set startToneCount=3 --set startToneHoldCount=5 "
    "--set startTone1Level=2 --set startTone2Level=2.5";

struct Pass {
  int lines;
  double gapBefore;  // seconds of noise, or of digital silence
  bool silentGap;
  double dropoutAt;  // seconds into the pass of one second of silence; 0 for none
  double snrDb;
};

const Pass kAptPasses[] = {
    {40, 20, false, 0, 25},
    {60, 30, true, 12, 20},
    {50, 25, false, 8, 15},
};
const Pass kFaxPasses[] = {
    {50, 20, false, 0, 25},
    {70, 30, true, 30, 20},
    {60, 25, false, 25, 18},
};

std::vector<float> Gap(double seconds, bool silent, uint64_t seed) {
  std::vector<float> samples(static_cast<size_t>(seconds * kRate), 0.0f);
  if (!silent) dsp::AddWhiteNoise(samples, 0.003, 0, seed);
  return samples;
}

std::vector<float> PassSamples(const Pass& p, bool fax, uint64_t seed) {
  std::vector<float> samples;
  if (fax) {
    synth::WefaxOptions o;
    o.phasing = synth::WefaxPhasing::Bw;
    o.lineMark = synth::WefaxLineMark::Bw;
    o.lines = p.lines;
    o.snrDb = p.snrDb;
    o.seed = seed;
    o.leadSeconds = 0;
    o.tailSeconds = 1;
    samples = synth::SynthesiseWefax(o).samples;
  } else {
    synth::AptOptions o;
    o.lines = p.lines;
    o.snrDb = p.snrDb;
    o.seed = seed;
    o.leadSeconds = 0;
    o.tailSeconds = 0;
    samples = synth::SynthesiseApt(o).samples;
  }
  if (p.dropoutAt > 0) {
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(p.dropoutAt * kRate);
    std::fill(at, at + static_cast<std::ptrdiff_t>(kRate), 0.0f);
  }
  return samples;
}

std::vector<uint8_t> Session(const std::vector<Pass>& passes, bool fax) {
  std::vector<float> all;
  uint64_t seed = kSeed;
  for (const Pass& p : passes) {
    const std::vector<float> gap = Gap(p.gapBefore, p.silentGap, seed++);
    all.insert(all.end(), gap.begin(), gap.end());
    const std::vector<float> pass = PassSamples(p, fax, seed++);
    all.insert(all.end(), pass.begin(), pass.end());
  }
  const std::vector<float> tail = Gap(20, false, seed);
  all.insert(all.end(), tail.begin(), tail.end());
  return *synth::EncodeWave(all, 16);
}

void ExpectEveryPassSaved(const std::vector<Pass>& passes, bool fax, const char* station) {
  SCOPED_TRACE(std::string(fax ? "fax" : "apt") + ", seed " + std::to_string(kSeed));
  const test::CliFolder f(fax ? "soak-fax" : "soak-apt");
  const std::string input = (f.io / "session.wav").string();
  test::WriteBytes(input, Session(passes, fax));

  const test::CliResult r =
      f.Run("standby --input '" + input + "' --config " + test::ExampleConfiguration() + " " +
            station + " --min-lines 20 --save-bitmap --save-wave");

  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
  const std::vector<std::string> pictures = test::Stamps(f, "bmp");
  ASSERT_EQ(pictures.size(), passes.size()) << "a pass was lost or split";
  EXPECT_EQ(test::Stamps(f, "wav"), pictures) << "every picture has its WAV file";
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i]);
    const test::Bmp bmp{test::ReadBytes((f.dir / "bmp" / (pictures[i] + ".bmp")).string())};
    ASSERT_TRUE(bmp.Consistent());
    EXPECT_EQ(bmp.Width(), fax ? 1810 : 1000);
    // The detectors take a block or two to start; all the rest of the pass is there.
    EXPECT_GE(bmp.Height(), passes[i].lines - 2);

    const std::vector<uint8_t> wav =
        test::ReadBytes((f.dir / "wav" / (pictures[i] + ".wav")).string());
    ASSERT_GE(wav.size(), acquisition::kWaveHeaderBytes);
    const auto data = static_cast<int32_t>(wav.size() - acquisition::kWaveHeaderBytes);
    const acquisition::WaveHeader header = acquisition::BuildWaveHeader(2, data);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), wav.begin()))
        << "not the header for its " << data << " data bytes";
    EXPECT_GE(data / 2 / kRate, passes[i].lines / kLinesPerSecond)
        << "the WAV file holds less than the picture";
  }
}

TEST(Soak, AptStationSavesEveryPassOnce) {
  ExpectEveryPassSaved({std::begin(kAptPasses), std::end(kAptPasses)}, false, kAptStation);
}

TEST(Soak, FaxStationSavesEveryPassOnce) {
  ExpectEveryPassSaved({std::begin(kFaxPasses), std::end(kFaxPasses)}, true, kFaxStation);
}

}  // namespace
}  // namespace tolma
