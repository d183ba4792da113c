// What tolma-cli decode writes: the same BMP as Start Processing and Save as,
// the PNG of the same picture, the Values text and the titles.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/values_text.h"
#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

// The run of the desktop program on the same file.
struct ProgramRun {
  // The harness is built before this body runs, though it is declared below, and it lives as long
  // as the ProgramRun, so a test can read the program and its window after the decode.
  explicit ProgramRun(const std::string& path) { test::DecodeFile(*h.program, path); }
  test::Harness h;
};

// Save as proposes no extension for a base name of 50 characters or more (its
// name buffer holds 64); a command line has no such limit and must never pick
// its own input as the output.
TEST(CliDecode, DefaultOutputIsTheInputsBaseNameWithBmpInTheCurrentFolder) {
  const std::string longName(60, 'a');
  struct Case {
    std::string input;  // relative to the working folder
    std::string output;
  };
  // The base name ends at the first dot, not the last: pass.one.wav gives pass.bmp. The folder rec
  // is dropped, and a name without an extension still gets .bmp, which keeps the output apart from
  // the input.
  const Case cases[] = {
      {"rec/pass.one.wav", "pass.bmp"},
      {"pass", "pass.bmp"},
      {"rec/" + longName + ".wav", longName + ".bmp"},
      {longName, longName + ".bmp"},
  };
  const std::vector<uint8_t> recording = test::AptRecording(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const test::CliFolder f("cli-name");
    std::filesystem::create_directories(f.dir / "rec");
    test::WriteBytes(f.dir / c.input, recording);

    const test::CliResult r = f.Run("decode " + c.input + " --quiet");

    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(test::ReadBytes((f.dir / c.input).string()) == recording)
        << "the input recording was overwritten";
    const bool written = std::filesystem::exists(f.dir / c.output);
    EXPECT_TRUE(written) << "no " << c.output;
    // The missing file is already recorded as a failure; going on to the next case avoids
    // comparing a picture that does not exist.
    if (!written) continue;
    ProgramRun program((f.dir / c.input).string());
    EXPECT_TRUE(test::ReadBytes((f.dir / c.output).string()) ==
                test::SavedBitmap(*program.h.program))
        << "not the bitmap Save as writes";
  }
}

// Reads a PNG as three bytes a pixel, top row first, with the palette already resolved. It returns
// an empty vector on failure, and the reason is then in image.message, which is why the caller
// owns the image.
std::vector<uint8_t> PngRgb(const std::string& path, png_image& image) {
  image = png_image{};
  // libpng checks the version before it reads anything, so it has to be set first.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  // The format has to be chosen between the two calls: the first fills in the file's own format
  // and size, and both the buffer size and the conversion in the second follow from what is set
  // here.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  return rgb;
}

// The four bytes from at on must exist; nothing is checked here. The top byte is widened before
// its shift, as a value of 128 or more shifted by 24 would not fit an int. The bytes 0, 0, 0, 13
// give 13.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Top PNG row = top BMP row (the last one in the file), colours from its table.
// The checker pattern changes from top to bottom, so a turned picture shows.
TEST(CliDecode, PngShowsTheBmpsPicture) {
  const test::CliFolder f("cli-png");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(24, 16, synth::Pattern::Checker));
  struct Case {
    const char* args;
    int bits;
  };
  // The odd widths leave the last byte of a row partly filled: 999 pixels at 4 bits take 499.5
  // bytes, 1001 pixels at 1 bit take 125 bytes and one bit. BMP pads its rows to four bytes and
  // PNG does not, so a mistake in the row length would show here.
  for (const Case c : {Case{"", 8}, Case{"--set pictureMode=3 --set amplitude2=0.7", 8},
                       Case{"--set pictureMode=8 --set pixelsPerLine=999", 4},
                       Case{"--set pictureMode=4 --set pixelsPerLine=1001", 1}}) {
    SCOPED_TRACE(c.args);
    const test::CliResult r =
        f.Run(std::string("decode apt.wav -o out.bmp --png out.png --quiet ") + c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const test::Bmp bmp{test::ReadBytes((f.dir / "out.bmp").string())};
    ASSERT_TRUE(bmp.Consistent());
    ASSERT_EQ(bmp.Bits(), c.bits);

    const std::vector<uint8_t> file = test::ReadBytes((f.dir / "out.png").string());
    // 33 bytes are the signature of 8 and the whole IHDR chunk of 25: length, type, 13 bytes of
    // data and checksum. The fixed offsets read below, up to 25, all lie within them.
    ASSERT_GE(file.size(), 33u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(BigEndian32(file, 8), 13u);
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian32(file, 16), static_cast<uint32_t>(bmp.Width()));
    EXPECT_EQ(BigEndian32(file, 20), static_cast<uint32_t>(bmp.Height()));
    EXPECT_EQ(file[24], c.bits);
    EXPECT_EQ(file[25], 3);  // palette

    png_image image;
    const std::vector<uint8_t> rgb = PngRgb((f.dir / "out.png").string(), image);
    ASSERT_FALSE(rgb.empty()) << image.message;
    int wrong = 0;
    for (int y = 0; y < bmp.Height(); ++y) {
      for (int x = 0; x < bmp.Width(); ++x) {
        // Index counts rows from the bottom, so in a picture of 24 rows PNG row 0 is compared with
        // BMP row 23. Colours are compared rather than indices, so the palette is tested along
        // with the pixels.
        const auto colour = bmp.Colour(bmp.Index(x, bmp.Height() - 1 - y));
        const size_t at = (static_cast<size_t>(y) * bmp.Width() + x) * 3;
        wrong += colour != std::array<uint8_t, 3>{rgb[at], rgb[at + 1], rgb[at + 2]};
      }
    }
    EXPECT_EQ(wrong, 0);
    int turned = 0;  // pixels that differ from the picture upside down
    for (int y = 0; y < bmp.Height(); ++y) {
      for (int x = 0; x < bmp.Width(); ++x)
        turned += bmp.Index(x, y) != bmp.Index(x, bmp.Height() - 1 - y);
    }
    // Without this a picture that is the same either way up would pass the comparison above even
    // if it were written upside down. More than a tenth of the pixels must differ from their
    // mirror row.
    EXPECT_GT(turned, bmp.Width() * bmp.Height() / 10);
    png_image_free(&image);
  }
}

// Expected on stderr when --values is given without genCalibValues=1, even under --quiet.
constexpr const char* kPeakValuesNote =
    "tolma-cli: the Peak Values are measured only with --set genCalibValues=1\n";

TEST(CliDecode, ValuesAndTitlesAreTheProgramsTexts) {
  const test::CliFolder f("cli-texts");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(6));
  const test::CliResult r = f.Run("decode apt.wav --values --titles --quiet");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The current folder belongs to the whole process, so it is put back as soon as the decode is
  // over; later tests would otherwise start from this one's folder.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(f.dir);  // the titles name the file as given
  ProgramRun program("apt.wav");
  std::filesystem::current_path(previous);

  EXPECT_EQ(r.out, acquisition::CalibrationValuesText(*program.h.program) + "\n");
  EXPECT_NE(r.out.find("\nSubcarrier 2400.00\nfs-Correction 1.00000\n"), std::string::npos);
  std::string titles;
  for (const std::string& t : program.h.window.titles) titles += t + "\n";
  // The titles come first, one a line in the order the window received them, and the note follows
  // after the last.
  EXPECT_EQ(r.err, titles + kPeakValuesNote);
  // Guards the fixed positions below: a shorter list would be read past its end.
  ASSERT_GE(program.h.window.titles.size(), 3u);
  EXPECT_EQ(program.h.window.titles[0].rfind("New data from apt.wav with ", 0), 0u);
  EXPECT_EQ(program.h.window.titles[1], "SetUp: No Sync Signal");
  EXPECT_NE(titles.find("Processing apt.wav, "), std::string::npos);
  EXPECT_EQ(program.h.window.titles.back(), "apt.wav");
}

// What a run does not do as asked is said, not left to a silent value.
TEST(CliDecode, ValuesAndWidthsThatTheRunCannotGiveAreToldOnStderr) {
  const test::CliFolder f("cli-notes");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(6));
  struct Case {
    const char* args;
    const char* err;
    int width;
  };
  // Widths beyond the limits are brought to the nearest one and the run still succeeds: 5000
  // becomes 4000 and 5 becomes 10. The second case expects an empty stderr, so the note has to
  // vanish once the Peak Values are measured.
  const Case cases[] = {
      {"--values", kPeakValuesNote, 1000},
      {"--values --set genCalibValues=1", "", 1000},
      {"--set pixelsPerLine=5000",
       "tolma-cli: pixelsPerLine=5000 is outside 10..4000: the picture is 4000 pixels wide\n",
       4000},
      {"--set pixelsPerLine=5",
       "tolma-cli: pixelsPerLine=5 is outside 10..4000: the picture is 10 pixels wide\n", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(std::string("decode apt.wav -o out.bmp --quiet ") + c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(test::Bmp{test::ReadBytes((f.dir / "out.bmp").string())}.Width(), c.width);
    // Only this case measures the Peak Values, so only here would a range of zeros mean that the
    // measurement never reached the text.
    if (std::string(c.args).find("genCalibValues=1") != std::string::npos) {
      EXPECT_EQ(r.out.find("Peak Values 0.000..0.000"), std::string::npos) << r.out;
    }
  }
}

TEST(CliDecode, GoldenRecordingGivesTheGoldenBitmap) {
  TOLMA_NEED_SHARED("golden/apt-basic.bmp");
  const test::CliFolder f("cli-golden");
  const auto golden = test::SharedDir() / "golden";
  // The quotes keep a shared folder with spaces in its path together as one argument.
  const test::CliResult r =
      f.Run("decode '" + (golden / "apt-basic.wav").string() + "' -o out.bmp --quiet");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::ReadBytes((f.dir / "out.bmp").string()),
            test::ReadBytes((golden / "apt-basic.bmp").string()));
}

// Real recordings: one at 48 kHz is refused, the 11025 Hz ones (weak, and
// noise only) end cleanly with or without a picture.
TEST(CliDecode, RealRecordingsEndCleanly) {
  TOLMA_NEED_SHARED("recordings/apt/README.md");
  const auto dir = test::SharedDir() / "recordings" / "apt";
  struct Case {
    const char* file;
    std::vector<int> exitCodes;
  };
  // 3 is a refused input; for the other two both 0, a picture, and 1, no line sync found, count as
  // a clean end, since signals this poor may give either.
  const Case cases[] = {
      {"longhairedhacker_noaa19_short_48k_s16.wav", {3}},
      {"r2cloud_8bit_11025_s16.wav", {0, 1}},
      {"noaa-apt_noise_11025_s16.wav", {0, 1}},
  };
  const test::CliFolder f("cli-real");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const test::CliResult r = f.Run("decode '" + (dir / c.file).string() + "' -o out.bmp --quiet");
    EXPECT_NE(std::find(c.exitCodes.begin(), c.exitCodes.end(), r.exitCode), c.exitCodes.end())
        << r.exitCode << ": " << r.err;
    EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
    // The refusal has to name the rate the program needs, in a single line.
    if (r.exitCode == 3) {
      EXPECT_NE(r.err.find("11.025 kHz"), std::string::npos) << r.err;
      EXPECT_EQ(r.ErrLines(), 1);
    }
  }
}

}  // namespace
}  // namespace tolma
