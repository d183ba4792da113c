// The picture block of a command-line decode: large enough for the whole
// recording unless the user sized it, and a picture cut short is said so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

// More lines than the default block of 1024 KBytes holds at 1000 pixels.
constexpr int kLongLines = 1100;

TEST(CliPictureBlock, AnUnsizedBlockHoldsTheWholeRecording) {
  const test::CliFolder f("cli-block-whole");
  test::WriteBytes(f.dir / "long.wav", test::AptRecording(kLongLines));
  test::WriteBytes(f.dir / "short.wav", test::AptRecording(8));

  const test::CliResult whole = f.Run("decode long.wav -o whole.bmp --quiet");
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_TRUE(whole.err.empty()) << whole.err;
  // The same picture as from a block the user made large enough.
  ASSERT_EQ(f.Run("decode long.wav -o big.bmp --quiet --set bitmapKBytes=4000").exitCode, 0);
  EXPECT_EQ(test::ReadBytes((f.dir / "whole.bmp").string()),
            test::ReadBytes((f.dir / "big.bmp").string()));
  EXPECT_GT(test::Bmp{test::ReadBytes((f.dir / "whole.bmp").string())}.Height(), 1048);

  // A recording the default block holds gets the picture of that block.
  ASSERT_EQ(f.Run("decode short.wav -o a.bmp --quiet").exitCode, 0);
  ASSERT_EQ(f.Run("decode short.wav -o b.bmp --quiet --set bitmapKBytes=1024").exitCode, 0);
  EXPECT_EQ(test::ReadBytes((f.dir / "a.bmp").string()),
            test::ReadBytes((f.dir / "b.bmp").string()));
}

// A tolma.dat found in the folder was not named for the run: its block grows
// as the default one does; the same file named with --config is kept.
TEST(CliPictureBlock, OnlyANamedConfigurationKeepsItsBlock) {
  const test::CliFolder f("cli-block-config");
  test::WriteBytes(f.dir / "long.wav", test::AptRecording(kLongLines));
  std::ifstream example(std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat");
  std::stringstream text;
  text << example.rdbuf();
  std::string dat = text.str();
  const size_t at = dat.find("\n1 8000 8 ");
  ASSERT_NE(at, std::string::npos) << "the example's block size moved";
  dat.replace(at, 8, "\n1 1024 ");
  test::WriteBytes(f.dir / "tolma.dat", std::vector<uint8_t>(dat.begin(), dat.end()));

  EXPECT_EQ(f.Run("decode long.wav -o found.bmp --quiet").exitCode, 0);
  EXPECT_EQ(f.Run("decode long.wav -o named.bmp --quiet --config tolma.dat").exitCode, 5);
}

// The note names the lines, the seconds left and a block that holds them all,
// and that block really does.
TEST(CliPictureBlock, APictureFullBeforeTheEndIsToldWithTheBlockThatHoldsIt) {
  const test::CliFolder f("cli-block-full");
  test::WriteBytes(f.dir / "long.wav", test::AptRecording(kLongLines));
  const test::CliResult cut = f.Run("decode long.wav -o cut.bmp --quiet --set bitmapKBytes=512");
  EXPECT_EQ(cut.exitCode, 5);
  ASSERT_EQ(cut.ErrLines(), 1) << cut.err;
  const std::string prefix = "tolma-cli: long.wav: the picture is full after 524 lines, ";
  ASSERT_EQ(cut.err.rfind(prefix, 0), 0u) << cut.err;
  double seconds = 0;
  int kBytes = 0;
  ASSERT_EQ(std::sscanf(cut.err.c_str() + prefix.size(),
                        "%lf s before the recording ends; the rest was not decoded "
                        "(--set bitmapKBytes=%d would hold it)",
                        &seconds, &kBytes),
            2)
      << cut.err;
  // The lines left, two a second, and the second of tail after them.
  EXPECT_NEAR(seconds, (kLongLines - 524) / 2.0 + 1, 3);
  EXPECT_EQ(test::Bmp{test::ReadBytes((f.dir / "cut.bmp").string())}.Height(), 524);

  const test::CliResult held =
      f.Run("decode long.wav -o held.bmp --quiet --set bitmapKBytes=" + std::to_string(kBytes));
  EXPECT_EQ(held.exitCode, 0) << held.err;
  EXPECT_TRUE(held.err.empty()) << held.err;
}

TEST(CliPictureBlock, ABlockSmallerThanOneRowIsRefusedWithTheReason) {
  const test::CliFolder f("cli-block-small");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(4));
  const test::CliResult r =
      f.Run("decode apt.wav -o out.bmp --set pixelsPerLine=2080 --set bitmapKBytes=1");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "tolma-cli: apt.wav: bitmapKBytes=1 is smaller than one picture row (2080 pixels at "
            "8 bits take 2080 bytes): give bitmapKBytes=3 or more\n");
  EXPECT_EQ(f.Files(), std::vector<std::string>{"apt.wav"});
}

}  // namespace
}  // namespace tolma
