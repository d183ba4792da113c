// tolma-cli convert and decode --resample as a script sees them: exit codes,
// one-line errors, no half-written files, and a decode of any recording that
// is the decode of its converted file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli/cli_run.h"
#include "sound_files.h"
#include "synth/apt_signal.h"

namespace tolma {
namespace {

// A short APT pass as a 48 kHz float file, the pass in its last channel.
void WritePass(const std::filesystem::path& path, int channels) {
  synth::AptOptions o;
  o.lines = 12;
  // The generator samples at 11025 (1 + ppm/1e6) Hz, so the file's rate is reached as a huge clock
  // error: 48000 / 11025 - 1 is about 3.354, or 3.35 million ppm.
  o.ppm = (48000 / synth::kRecordingRate - 1) * 1e6;
  const synth::Recording pass = synth::SynthesiseApt(o);
  std::vector<float> frames;
  for (float s : pass.samples) {
    // Silent channels come first in each frame: with two channels a sample s is stored as 0, s,
    // and with one channel nothing is inserted. A converter that read the wrong channel would find
    // only zeros.
    frames.insert(frames.end(), static_cast<size_t>(channels - 1), 0.0f);
    frames.push_back(s);
  }
  ASSERT_TRUE(test::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, channels, frames));
}

TEST(CliConvert, ExitCodesAndOneLineErrors) {
  const test::CliFolder f("cli-convert");
  WritePass(f.dir / "pass.wav", 2);
  test::WriteBytes(f.dir / "notes.txt", {'n', 'o', 't', 'e', 's', '\n'});
  struct Case {
    const char* args;
    int exitCode;
    const char* says;  // in the first line
  };
  // Exit code 2 covers bad arguments, including those that only fail against the recording, such
  // as channel 3 of a two-channel file. Code 3 means the input cannot be read, and 4 that the
  // output cannot be written.
  const Case cases[] = {
      {"convert", 2, "one input and one output"},
      {"convert pass.wav", 2, "one input and one output"},
      {"convert pass.wav out.wav --bits 12", 2, "--bits"},
      {"convert pass.wav out.wav --channel 0", 2, "--channel"},
      {"convert pass.wav out.wav --frob", 2, "--frob"},
      {"convert pass.wav out.wav --channel 3", 2, "pass.wav: has 2 channel"},
      {"convert notes.txt out.wav", 3, "notes.txt: cannot read this recording"},
      {"convert missing.flac out.wav", 3, "missing.flac: No such file or directory"},
      {"convert pass.wav no-folder/out.wav", 4,
       "cannot write no-folder/out.wav: No such file or directory"},
      {"convert pass.wav pass.wav", 2, "the output pass.wav would overwrite the input pass.wav"},
      {"convert - pass.wav < pass.wav", 2, "would overwrite the input standard input"},
      {"decode --resample notes.txt", 3, "notes.txt: cannot read this recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // Only the first line is searched. When the text has no newline, find gives npos and substr
    // keeps the whole of it.
    EXPECT_NE(r.err.substr(0, r.err.find('\n')).find(c.says), std::string::npos) << r.err;
    // Argument errors may print further lines after the first, so the one-line rule is checked for
    // the other codes only.
    if (c.exitCode != 2) {
      EXPECT_EQ(r.ErrLines(), 1) << r.err;
    }
    // All cases share one folder, so the listing is checked after each: a failed run may neither
    // leave an output behind nor remove an input.
    EXPECT_EQ(f.Files(), (std::vector<std::string>{"notes.txt", "pass.wav"}));
  }
}

TEST(CliConvert, DecodeResampleIsTheDecodeOfTheConvertedFile) {
  const test::CliFolder f("cli-resample");
  WritePass(f.dir / "pass.wav", 1);

  // The 48 kHz float file must be refused without --resample, otherwise the comparison below would
  // not show that the option does anything.
  const test::CliResult refused = f.Run("decode pass.wav -o refused.bmp");
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_EQ(refused.ErrLines(), 1) << refused.err;
  EXPECT_NE(refused.err.find("mono only! -- try --resample, or tolma-cli convert"),
            std::string::npos)
      << refused.err;

  ASSERT_EQ(f.Run("convert pass.wav converted.wav").exitCode, 0);
  ASSERT_EQ(f.Run("decode converted.wav -o converted.bmp --quiet").exitCode, 0);
  const test::CliResult resampled = f.Run("decode --resample pass.wav -o direct.bmp --quiet");
  EXPECT_EQ(resampled.exitCode, 0) << resampled.err;
  const auto picture = test::ReadBytes((f.dir / "converted.bmp").string());
  // Two empty reads would compare equal, so the reference picture must hold bytes before the match
  // means anything.
  EXPECT_FALSE(picture.empty());
  EXPECT_TRUE(test::ReadBytes((f.dir / "direct.bmp").string()) == picture);
  // Nothing but what was asked for: no temporary or converted file is left.
  EXPECT_EQ(f.Files(),
            (std::vector<std::string>{"converted.bmp", "converted.wav", "direct.bmp", "pass.wav"}));
}

}  // namespace
}  // namespace tolma
