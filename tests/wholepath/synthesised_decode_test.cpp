// Whole-path decodes of synthesised recordings: the generator makes a pass
// with a known picture, the file run decodes its WAV file exactly as
// tolma-cli decode does, and the picture must show what was sent.
//
// Threshold: with the checkerboard at 30 dB SNR a correct decode correlates
// with the truth at about 0.95 or better (noise, the brightness curve and the
// 4-sample smoothing at the edges cost the rest). A picture whose lines slant
// (wrong line timing), whose rows slip, or whose channel is wrong falls far
// below 0.8 -- the margin between the two is what the test rests on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "config/parameter_names.h"
#include "support/decode_harness.h"
#include "support/similarity.h"
#include "support/test_paths.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

constexpr double kMinimumCorrelation = 0.8;

struct WholePathCase {
  const char* name;
  bool wefax;
  double ppm;
  int bits;
  std::vector<std::string> settings;
  // The truth picture as the decoded picture shows it, at the decoder's width.
  enum class Truth { WholeLine, ChannelMean } truth = Truth::WholeLine;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

synth::Recording Synthesise(const WholePathCase& c, uint64_t seed) {
  if (c.wefax) {
    synth::WefaxOptions o;
    o.phasing = synth::WefaxPhasing::Bw;
    o.lineMark = synth::WefaxLineMark::Bw;
    o.lines = 60;
    o.snrDb = 30;
    o.seed = seed;
    o.pattern = synth::Pattern::Checker;
    for (const std::string& s : c.settings) {
      if (s == "lineLength=2400") {
        o.lpm = 60;
        o.ioc = 288;
      }
    }
    o.ppm = c.ppm;
    return synth::SynthesiseWefax(o);
  }
  synth::AptOptions o;
  o.lines = 60;
  o.snrDb = 30;
  o.seed = seed;
  o.ppm = c.ppm;
  o.pattern = synth::Pattern::Checker;
  return synth::SynthesiseApt(o);
}

// Channel A and B summed with equal weights: with both channels the same,
// the picture shows that channel over half a line.
synth::GreyPicture HalfLineMean(const synth::GreyPicture& truth) {
  synth::GreyPicture out = synth::GreyPicture::Filled(truth.width / 2, truth.height, 0);
  for (int y = 0; y < truth.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.At(x, y) = static_cast<uint8_t>((truth.At(x, y) + truth.At(x + out.width, y)) / 2);
    }
  }
  return out;
}

class WholePath : public ::testing::TestWithParam<WholePathCase> {};

TEST_P(WholePath, DecodedPictureShowsWhatWasSent) {
  const WholePathCase& c = GetParam();
  const uint64_t seed = 17;
  SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
  const synth::Recording recording = Synthesise(c, seed);
  const auto dir = test::TempDir(std::string("wholepath-") + c.name);
  const std::string wav = (dir / "pass.wav").string();
  WriteFile(wav, *synth::EncodeWave(recording.samples, c.bits));

  config::ParameterSet parameters;
  config::StartupSettings settings;
  for (const std::string& s : c.settings) {
    const size_t eq = s.find('=');
    ASSERT_FALSE(config::SetNamedValue(s.substr(0, eq), s.substr(eq + 1), parameters, settings));
  }
  test::Harness h(settings);
  h.program->parameters = parameters;
  test::DecodeFile(*h.program, wav);
  ASSERT_EQ(h.program->picture.pictureValid, 1) << "no row decoded";
  EXPECT_GE(h.program->picture.linesInPicture, recording.truth.height - 12);

  const synth::GreyPicture truth = c.truth == WholePathCase::Truth::ChannelMean
                                       ? HalfLineMean(recording.truth)
                                       : recording.truth;
  const auto decoded = test::DecodedLevels(h.program->picture, parameters.northToSouth != 0);
  const auto expected = test::TruthLevels(truth, decoded.width);
  const double correlation = test::AlignedCorrelation(decoded, expected);
  std::printf("%s: correlation with the truth %.3f\n", c.name, correlation);
  EXPECT_GE(correlation, kMinimumCorrelation);
}

using T = WholePathCase::Truth;
INSTANTIATE_TEST_SUITE_P(
    Modes, WholePath,
    ::testing::Values(
        WholePathCase{"apt-envelope", false, 0, 16, {}},
        WholePathCase{"apt-envelope-8bit", false, 0, 8, {}},
        WholePathCase{"apt-lock1-2080", false, 80, 16, {"lockMode=1", "pixelsPerLine=2080"}},
        WholePathCase{"apt-lock2-synchronous", false, -150, 16, {"lockMode=2", "syncDemod=1"}},
        WholePathCase{"apt-magnitude", false, 0, 16, {"lockMode=1", "syncDemod=2"}},
        WholePathCase{"apt-colour", false, 0, 16, {"pictureMode=3", "amplitude2=0.7"}},
        WholePathCase{"apt-south-to-north", false, 0, 16, {"northToSouth=0"}},
        WholePathCase{"apt-1bit", false, 0, 16, {"pictureMode=4"}},
        WholePathCase{"apt-4bit-south-to-north", false, 0, 16, {"pictureMode=8", "northToSouth=0"}},
        WholePathCase{"apt-two-channels",
                      false,
                      0,
                      16,
                      {"channelCount=2", "start2=0.5", "length1=0.5", "length2=0.5",
                       "amplitude1=0.5", "amplitude2=0.5", "pixelsPerLine=1040"},
                      T::ChannelMean},
        WholePathCase{
            "wefax-faxsync1", true, 0, 16, {"fmMode=1", "faxSyncMode=1", "pixelsPerLine=1810"}},
        WholePathCase{"wefax-faxsync2-ioc288",
                      true,
                      0,
                      8,
                      {"fmMode=1", "faxSyncMode=2", "lineLength=2400", "pixelsPerLine=905"}}),
    [](const ::testing::TestParamInfo<WholePathCase>& p) {
      std::string n = p.param.name;
      for (char& ch : n) {
        if (ch == '-') ch = '_';
      }
      return n;
    });

}  // namespace
}  // namespace tolma
