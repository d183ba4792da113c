// tolma-cli decode as a script sees it: exit codes, one-line errors, and no
// crash whatever the parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

// Damaged recordings, bad options, unwritable outputs and absurd parameters are each run through
// tolma-cli, and the exit code is checked together with what was printed and what was left in the
// folder. Most tests walk a table of cases, with a trace naming the case that failed. The expected
// codes are 2 for usage, 3 for an unreadable input, 1 for a readable input without a picture line
// and 4 for an output that cannot be written. Comparing the folder's files before and after a run
// shows that a refusal wrote nothing.
std::vector<uint8_t> WithField16(std::vector<uint8_t> bytes, size_t at, uint16_t v) {
  test::Put16(bytes, at, v);
  return bytes;
}

// The bytes come in by value, so a table row can alter one field while the recording it started
// from stays intact for the next row.
std::vector<uint8_t> WithField32(std::vector<uint8_t> bytes, size_t at, uint32_t v) {
  test::Put32(bytes, at, v);
  return bytes;
}

TEST(CliDecode, UsageErrorsExitWithTwo) {
  const test::CliFolder f("cli-usage");
  // The recording really exists, so a case that names it alone fails for its options and not for a
  // missing input.
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(6));
  const char* const cases[] = {
      "",
      "frobnicate",
      "decode",
      "decode --quiet",
      "decode apt.wav --frob",
      "decode apt.wav -o",
      "decode apt.wav other.wav -o x.bmp",
      "decode apt.wav --set lineLength",
      "decode apt.wav --set noSuchName=1",
      "decode apt.wav --set lineLength=long",
      "decode apt.wav --set pixelsPerLine=70000",
      "decode apt.wav --preset 12",
      "decode apt.wav --preset NoSuchName",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const test::CliResult r = f.Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
    // Only the recording may remain: a usage error must come before any output is created.
    EXPECT_EQ(f.Files(), std::vector<std::string>{"apt.wav"});
  }
}

TEST(CliDecode, RefusedOrPictureLessInputsWriteNothing) {
  // A valid 16-bit recording that the other rows spoil in one place each: offset 24 holds the
  // sample rate, offset 32 the block alignment, and ten bytes end inside the 44-byte header.
  const auto valid16 = test::WaveBytes(2, test::Silence(4 * 16384, 2));
  auto tenBytes = valid16;
  tenBytes.resize(10);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // none: the file does not exist
    bool exists;
    int exitCode;
    const char* says;
  };
  // Code 3 means the file was refused, code 1 that it was read but gave no picture. A WAV with a
  // header and no samples belongs to the second kind.
  const Case cases[] = {
      {"missing", {}, false, 3, "tolma-cli: in.wav: No such file or directory"},
      {"22050 Hz", WithField32(valid16, 24, 22050), true, 3, "11.025 kHz"},
      {"block alignment 4", WithField16(valid16, 32, 4), true, 3, "11.025 kHz"},
      {"10 bytes", tenBytes, true, 3, "not a WAV file: 10 bytes are too few for a WAV header"},
      {"header only", test::WaveBytes(2, {}), true, 1, "no picture line"},
      {"silence", valid16, true, 1, "no picture line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::CliFolder f("cli-refused");
    if (c.exists) test::WriteBytes(f.dir / "in.wav", c.bytes);
    const auto before = f.Files();
    const test::CliResult r = f.Run("decode in.wav --png in.png");
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The single-line rule is checked only for refused files; a run that ends without a picture
    // may print more.
    if (c.exitCode == 3) {
      EXPECT_EQ(r.ErrLines(), 1) << r.err;
    }
    EXPECT_EQ(f.Files(), before);
  }
}

// One line names the file and the problem, and no half-written file or
// temporary is left behind.
TEST(CliDecode, OutputThatCannotBeWrittenExitsWithFour) {
  const test::CliFolder f("cli-output");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(6));
  struct Case {
    const char* args;
    const char* says;
  };
  // The two kinds of failure come at different moments: a missing folder fails when the file is
  // opened, while /dev/full opens normally and fails once data is written to it.
  const Case cases[] = {
      {"decode apt.wav -o no-folder/apt.bmp",
       "cannot write no-folder/apt.bmp: No such file or directory"},
      {"decode apt.wav -o apt.bmp --png no-folder/apt.png",
       "cannot write no-folder/apt.png: No such file or directory"},
      {"decode apt.wav -o apt.bmp --trace no-folder/t.txt",
       "cannot write no-folder/t.txt: No such file or directory"},
      {"decode apt.wav -o /dev/full", "cannot write /dev/full: No space left on device"},
      {"decode apt.wav -o apt.bmp --png /dev/full",
       "cannot write /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(std::string(c.args) + " --quiet");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.ErrLines(), 1) << r.err;
    // apt.bmp is tolerated because the picture may already be complete when the PNG or the trace
    // fails. Any other name, such as that of a temporary, fails the test.
    for (const std::string& name : f.Files()) {
      EXPECT_TRUE(name == "apt.wav" || name == "apt.bmp") << name;
    }
  }
}

// An output that is the recording, a configuration file or another output
// (also through a link) is refused before the decode: nothing is written and
// the recording stays as it was.
TEST(CliDecode, OutputThatIsAnInputOrAnotherOutputIsRefused) {
  const test::CliFolder f("cli-clash");
  const std::vector<uint8_t> recording = test::AptRecording(6);
  test::WriteBytes(f.dir / "apt.wav", recording);
  // The soft link can be resolved to apt.wav by its path. The hard link cannot, since it is an
  // equal name for the same file, so only comparing file identity reveals that clash.
  std::filesystem::create_symlink("apt.wav", f.dir / "soft.wav");
  std::filesystem::create_hard_link(f.dir / "apt.wav", f.dir / "hard.wav");
  // A copy is used so that a failing run could damage only the working folder and not the
  // repository's own tolma.dat.
  std::filesystem::copy_file(std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat",
                             f.dir / "tolma.dat");
  const std::vector<uint8_t> configuration = test::ReadBytes((f.dir / "tolma.dat").string());
  struct Case {
    const char* args;
    const char* says;
  };
  // The cases cover both kinds of clash, output against input and output against output. In the
  // last one the recording arrives through the shell's redirection, so the command line never
  // names it as an input.
  const Case cases[] = {
      {"decode apt.wav -o apt.wav", "the picture apt.wav would overwrite the input apt.wav"},
      {"decode apt.wav --png apt.wav", "--png apt.wav would overwrite the input apt.wav"},
      {"decode apt.wav --png ./soft.wav", "--png ./soft.wav would overwrite the input apt.wav"},
      {"decode soft.wav --trace hard.wav", "--trace hard.wav would overwrite the input soft.wav"},
      {"decode apt.wav --enhanced --false-colour hard.wav",
       "--false-colour hard.wav would overwrite the input apt.wav"},
      {"decode apt.wav --config tolma.dat -o tolma.dat",
       "the picture tolma.dat would overwrite the input tolma.dat"},
      {"decode apt.wav -o o.bmp --png o.bmp", "the picture and --png both name o.bmp"},
      {"decode apt.wav -o o.bmp --trace sub/../o.bmp", "the picture and --trace both name"},
      {"decode - -o o.bmp --png apt.wav < apt.wav",
       "--png apt.wav would overwrite the input standard input"},
  };
  // The folder must exist for sub/../o.bmp to resolve to o.bmp on the file system.
  std::filesystem::create_directory(f.dir / "sub");
  // Taken after the links, the configuration and the folder are in place, so any difference later
  // comes from the program.
  const std::vector<std::string> before = f.Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The shell accepts arguments after a redirection, so --quiet still reaches the program in the
    // case that ends in "< apt.wav".
    const test::CliResult r = f.Run(std::string(c.args) + " --quiet");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.ErrLines(), 1) << r.err;
    EXPECT_EQ(f.Files(), before);
    // The list of names would not change if a file were overwritten in place, so the contents are
    // compared as well.
    EXPECT_EQ(test::ReadBytes((f.dir / "apt.wav").string()), recording);
    EXPECT_EQ(test::ReadBytes((f.dir / "tolma.dat").string()), configuration);
  }
}

// Whatever the parameters, the run ends with a picture or a clear refusal.
TEST(CliDecode, AbsurdSettingsGiveAMessageOrADefinedPicture) {
  const test::CliFolder f("cli-absurd");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(6));
  struct Case {
    const char* args;
    int width;  // of the picture when one is written; 0: not checked
  };
  // Where a width is given, it shows how the value is limited: -5 pixels per line yields a picture
  // 10 wide and 32767 yields 4000, while 1001 is kept as it is.
  const Case cases[] = {
      {"--set subcarrierHz=0", 0},
      {"--set subcarrierHz=nan", 0},
      {"--set subcarrierHz=1e30", 0},
      {"--set lineLength=0", 0},
      {"--set lineLength=-5", 0},
      {"--set lineLength=1e30", 0},
      {"--set pixelsPerLine=-5", 10},
      {"--set pixelsPerLine=32767", 4000},
      {"--set yCompression=0", 0},
      {"--set yCompression=-1", 0},
      {"--set yCompression=1e30", 0},
      {"--set bitmapKBytes=0", 0},
      {"--set bitmapKBytes=-1", 0},
      {"--set start1=1e30", 0},
      {"--set start1=-1e30", 0},
      {"--set fsCorrection=nan", 1000},
      {"--set burstHz=0", 0},
      {"--set basicAmplitude=0", 0},
      {"--set basicAmplitude=inf", 0},
      {"--set fastForwardSeconds=1e30", 0},
      {"--set fastForwardSeconds=-1", 1000},
      {"--set lockMode=2 --set afcGain=1e30", 0},
      {"--set lockMode=1 --set pllGain=nan", 0},
      {"--set pictureMode=3 --set colorAmp=1e30", 0},
      {"--set pictureMode=4 --set pixelsPerLine=1001", 1001},
      {"--set pictureMode=-1", 0},
      {"--set fmMode=1 --set shiftHz=0", 0},
      {"--set fmMode=1 --set faxSyncMode=1 --set blackHz=nan", 0},
      {"--preset 5", 0},  // never filled: every value 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Removes the picture of the case before, which could otherwise pass for this one's or make a
    // refusal look as if it had written a file.
    std::filesystem::remove(f.dir / "out.bmp");
    // A crash shows in the exit code: the shell reports a signal as 128 + n, so a segmentation
    // fault gives 139, outside the range accepted below. Code 4 is excluded too, since out.bmp can
    // be written here.
    const test::CliResult r = f.Run(std::string("decode apt.wav -o out.bmp --quiet ") + c.args);
    // 2: parameters that cannot make a picture (a block smaller than one row);
    // 5: a picture, filled before the recording ended.
    EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 5 && r.exitCode != 4) << r.exitCode;
    // Checked for every outcome, as a sanitizer may report undefined behaviour and still let the
    // run finish with an ordinary code.
    EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
    // Codes 0 and 5 both come with a picture and go on to the BMP checks; the rest must explain
    // themselves and leave no file.
    if (r.exitCode != 0 && r.exitCode != 5) {
      EXPECT_FALSE(r.err.empty());
      EXPECT_FALSE(std::filesystem::exists(f.dir / "out.bmp"));
      continue;
    }
    const test::Bmp bmp{test::ReadBytes((f.dir / "out.bmp").string())};
    EXPECT_TRUE(bmp.Consistent());
    EXPECT_GT(bmp.Height(), 0);
    if (c.width != 0) {
      EXPECT_EQ(bmp.Width(), c.width);
    }
  }
}

}  // namespace
}  // namespace tolma
