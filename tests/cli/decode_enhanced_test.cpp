// tolma-cli decode --enhanced and standby --enhanced: the options that belong
// to the enhanced path, its picture where the exact decoder finds no line,
// its false colour, the fax receiver and the exact path's messages for bad
// input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/wave_fixture.h"
#include "cli/exit_codes.h"
#include "cli_run.h"

namespace tolma {
namespace {

TEST(CliEnhanced, ItsOptionsOutsideItsPathAreUsageErrors) {
  const test::CliFolder f("cli-enhanced-usage");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(4));
  test::WriteBytes(f.dir / "b.wav", test::AptRecording(4));
  struct Case {
    const char* args;
    const char* line;
  };
  const Case cases[] = {
      {"apt.wav --normalise", "--normalise belongs to the enhanced path: add --enhanced"},
      {"apt.wav --false-colour c.png", "--false-colour belongs to the enhanced path"},
      {"apt.wav --enhanced --trace t.txt", "--trace follows the exact decoder's line sync"},
      {"apt.wav b.wav --enhanced --false-colour c.png", "it takes a single input"},
      {"apt.wav --enhanced --normalise --set fmMode=1", "--normalise reads the telemetry wedges"},
      {"apt.wav --enhanced --false-colour c.png --set fmMode=1",
       "--false-colour needs the two channels of APT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(std::string("decode ") + c.args);
    EXPECT_EQ(r.exitCode, cli::kExitUsage);
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"apt.wav", "b.wav"}));
  }
}

// At 0 dB the exact decoder never confirms the sync bursts; the enhanced
// receiver places the lines from the first one on.
TEST(CliEnhanced, WeakPassGivesEveryLineWhereTheExactDecoderGivesNone) {
  const test::CliFolder f("cli-enhanced-weak");
  const int lines = 40;
  const test::CliResult s = f.Run("synth apt --lines " + std::to_string(lines) +
                                  " --snr 0 --seed 3 --lead 1 --tail 1 -o weak.wav");
  ASSERT_EQ(s.exitCode, 0) << s.err;

  const test::CliResult exact = f.Run("decode weak.wav -o exact.bmp --quiet");
  EXPECT_EQ(exact.exitCode, cli::kExitNoPicture) << exact.err;

  const test::CliResult r = f.Run("decode weak.wav -o enhanced.bmp --enhanced --values --quiet");
  ASSERT_EQ(r.exitCode, cli::kExitOk) << r.err;
  EXPECT_NE(r.out.find("Sample-rate error"), std::string::npos) << r.out;
  test::Bmp bmp{test::ReadBytes((f.dir / "enhanced.bmp").string())};
  ASSERT_TRUE(bmp.Consistent());
  EXPECT_GE(bmp.Height(), lines - 1);
  EXPECT_LE(bmp.Height(), lines + 1);
}

// The false colour is a truecolour PNG of one channel's width, a row a line;
// a place it cannot be written is an output error.
TEST(CliEnhanced, FalseColourIsAnRgbPngOfTheChannels) {
  const test::CliFolder f("cli-enhanced-colour");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(12));
  const test::CliResult r =
      f.Run("decode apt.wav -o apt.bmp --enhanced --false-colour colour.png --quiet");
  ASSERT_EQ(r.exitCode, cli::kExitOk) << r.err;
  const std::vector<uint8_t> png = test::ReadBytes((f.dir / "colour.png").string());
  ASSERT_GT(png.size(), 26u);
  const auto big32 = [&](size_t at) {
    return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
  };
  const test::Bmp bmp{test::ReadBytes((f.dir / "apt.bmp").string())};
  EXPECT_EQ(big32(16), 437) << "909 of 2080 words across 1000 pixels";
  EXPECT_EQ(big32(20), bmp.Height());
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2) << "truecolour";

  const test::CliResult bad =
      f.Run("decode apt.wav -o apt.bmp --enhanced --false-colour no/such/colour.png --quiet");
  EXPECT_EQ(bad.exitCode, cli::kExitOutput);
  EXPECT_NE(bad.err.find("cannot write no/such/colour.png"), std::string::npos) << bad.err;
}

// Whatever the decoder, a recording it cannot read is refused in the same words.
TEST(CliEnhanced, BadInputGetsTheExactPathsMessages) {
  const test::CliFolder f("cli-enhanced-bad");
  auto tenBytes = test::WaveBytes(2, test::Silence(4 * 16384, 2));
  tenBytes.resize(10);
  test::WriteBytes(f.dir / "short.wav", tenBytes);
  test::WriteBytes(f.dir / "silent.wav", test::WaveBytes(2, test::Silence(4 * 16384, 2)));
  test::WriteBytes(f.dir / "text.wav", std::vector<uint8_t>(100, 'x'));
  for (const char* input : {"missing.wav", "short.wav", "silent.wav", "text.wav"}) {
    SCOPED_TRACE(input);
    const test::CliResult exact = f.Run(std::string("decode ") + input + " --quiet");
    const test::CliResult enhanced = f.Run(std::string("decode ") + input + " --quiet --enhanced");
    EXPECT_NE(exact.exitCode, cli::kExitOk);
    EXPECT_EQ(enhanced.exitCode, exact.exitCode);
    EXPECT_EQ(enhanced.err, exact.err);
    EXPECT_FALSE(enhanced.SanitizerSpoke()) << enhanced.err;
  }
}

// In FM the fax receiver decodes, and says what it measured.
TEST(CliEnhanced, FaxGoesToTheFaxReceiver) {
  const test::CliFolder f("cli-enhanced-fax");
  const int lines = 30;
  const test::CliResult s = f.Run("synth wefax --phasing bw --line-mark bw --lines " +
                                  std::to_string(lines) + " --snr-band 5 --seed 2 -o fax.wav");
  ASSERT_EQ(s.exitCode, 0) << s.err;
  const test::CliResult r = f.Run(
      "decode fax.wav -o fax.bmp --set fmMode=1 --set pixelsPerLine=1810 --enhanced --values "
      "--quiet");
  ASSERT_EQ(r.exitCode, cli::kExitOk) << r.err;
  EXPECT_NE(r.out.find("Fax Line Period"), std::string::npos) << r.out;
  const test::Bmp bmp{test::ReadBytes((f.dir / "fax.bmp").string())};
  EXPECT_EQ(bmp.Width(), 1810);
  EXPECT_GE(bmp.Height(), lines - 2);
  EXPECT_LE(bmp.Height(), lines + 2);
}

// Stand-by starts and ends as without --enhanced; each picture is what
// decode --enhanced makes of the audio saved with it.
TEST(CliEnhanced, StandByPicturesAreTheEnhancedDecodeOfTheirAudio) {
  const std::string settings = "--config " + test::ExampleConfiguration() +
                               " --set subcarrierStartCount=2 --set subcarrierHoldCount=5 "
                               "--set subcarrierStartLevel=1.0";
  const test::CliFolder f("cli-enhanced-standby");
  const std::string input = (f.io / "two.wav").string();
  test::WriteWave(input, test::TwoPasses(24, 5));
  const test::CliResult r = f.Run("standby --input '" + input + "' " + settings +
                                  " --min-lines 5 --enhanced --save-bitmap --save-wave");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> stamps = test::Stamps(f, "bmp");
  ASSERT_EQ(stamps.size(), 2u);
  for (const std::string& stamp : stamps) {
    SCOPED_TRACE(stamp);
    const std::string wav = (f.dir / "wav" / (stamp + ".wav")).string();
    const std::string decoded = (f.io / (stamp + ".bmp")).string();
    const test::CliResult d =
        f.Run("decode '" + wav + "' -o '" + decoded + "' --enhanced " + settings);
    ASSERT_EQ(d.exitCode, 0) << d.err;
    EXPECT_EQ(test::ReadBytes((f.dir / "bmp" / (stamp + ".bmp")).string()),
              test::ReadBytes(decoded));
  }
}

}  // namespace
}  // namespace tolma
