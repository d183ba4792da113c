// decode --auto and standby --auto on charts whose lines are alike for a
// while: one picture each, whole, never cut as if a new chart's phasing
// had begun.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"
#include "png_pixels.h"
#include "support/alike_lines.h"
#include "support/similarity.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"

namespace tolma {
namespace {

// Each alike-line picture is synthesised once, and the same WAV goes to decode and then to
// standby, so both commands are judged on identical audio. Decode is checked by its line count and
// by correlating its PNG with the synthesiser's own truth. Standby is checked by counting events
// in its JSON: one picture, none rejected, one stop-tone end.
constexpr int kRows = 200;
constexpr int kWidth = 1810;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Appends row by row, so pixel (x, y) lands at y * width + x; a green byte of 255 becomes 1.0.
test::LevelImage Levels(const test::RgbPixels& png) {
  test::LevelImage image{png.width, png.height, {}};
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) image.v.push_back(png.At(x, y)[1] / 255.0);
  return image;
}

TEST(CliAutoAlikeLines, AChartOfAlikeLinesIsOnePictureWhole) {
  int seed = 100;
  for (const auto& [name, picture] : test::AlikeLinePictures(kWidth, kRows)) {
    SCOPED_TRACE(name);
    const test::CliFolder f("cli-auto-alike-" + std::to_string(seed));
    synth::WefaxOptions o;
    o.lines = kRows;
    o.picture = picture;
    o.leadSeconds = 10;
    // The increment comes after the folder is named, so the first picture uses 100 for both its
    // folder and its seed.
    o.seed = static_cast<uint64_t>(seed++);
    o.hf.snrBandDb = 20;
    const synth::Recording r = synth::SynthesiseWefax(o);
    const std::string wav = (f.io / "in.wav").string();
    test::WriteBytes(wav, *synth::EncodeWave(r.samples, 16));

    const test::CliResult decoded =
        f.Run("decode '" + wav + "' --auto --json -o out.bmp --png out.png");
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_EQ(test::JsonNumber(decoded.out, "lines"), kRows) << decoded.out;
    const test::RgbPixels png = test::ReadPng((f.dir / "out.png").string());
    // The truth is sampled at kWidth, so the widths must agree before the two are correlated.
    ASSERT_EQ(png.width, kWidth);
    EXPECT_GE(test::AlignedCorrelation(Levels(png), test::TruthLevels(r.truth, kWidth)), 0.9);

    const test::CliResult station = f.Run("standby --input '" + wav + "' --auto --config " +
                                          test::ExampleConfiguration() + " --json");
    ASSERT_EQ(station.exitCode, 0) << station.err;
    EXPECT_FALSE(station.SanitizerSpoke()) << station.err;
    EXPECT_EQ(Count(station.out, R"("event":"picture")"), 1) << station.out;
    EXPECT_EQ(Count(station.out, R"("event":"rejected")"), 0) << station.out;
    EXPECT_EQ(Count(station.out, R"("end":"stop-tone")"), 1) << station.out;
    // The trailing comma ends the number, so 2000 lines cannot pass for 200.
    EXPECT_EQ(Count(station.out, "\"lines\":" + std::to_string(kRows) + ","), 1) << station.out;
  }
}

}  // namespace
}  // namespace tolma
