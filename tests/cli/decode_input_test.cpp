// What decode and convert take as input: standard input as "-", FIFOs and
// pipes, and a clear word for a file that is no WAV recording at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

// Runs the command line on synthetic recordings and holds what comes back against a plain decode
// or convert of the same file. Each test puts its input into a CliFolder, starts the program
// through Run or, for FIFOs and pipes, through the shell, then compares output bytes, exit code
// and stderr. Where another way in is compared with the file, the file's run has to come first, as
// its output is the reference. The last test turns to refused inputs, where the message and the
// absence of an output count.
TEST(CliInput, StandardInputDecodesAsTheFileDoes) {
  const test::CliFolder f("cli-stdin");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(8));
  ASSERT_EQ(f.Run("decode apt.wav -o file.bmp --quiet").exitCode, 0);
  const auto expected = test::ReadBytes((f.dir / "file.bmp").string());
  struct Case {
    const char* args;
    const char* picture;
  };
  // Without -o the picture is called stdin.bmp, as "-" has no base name to lend; --out-dir puts
  // that same name into pictures, a folder the test does not make beforehand.
  const Case cases[] = {
      {"decode - --quiet < apt.wav", "stdin.bmp"},
      {"decode - -o piped.bmp --quiet --resample < apt.wav", "piped.bmp"},
      {"decode - --quiet --out-dir pictures < apt.wav", "pictures/stdin.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::ReadBytes((f.dir / c.picture).string()), expected);
  }
}

// The input is opened once: a FIFO or a pipe, which can be read only once,
// gives what the file gives, to decode and to convert alike.
TEST(CliInput, FifoAndPipeDecodeAndConvertAsTheFileDoes) {
  const test::CliFolder f("cli-fifo");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(8));
  ASSERT_EQ(mkfifo((f.dir / "fifo").c_str(), 0644), 0);
  ASSERT_EQ(f.Run("decode apt.wav -o file.bmp --quiet").exitCode, 0);
  ASSERT_EQ(f.Run("convert apt.wav file.wav").exitCode, 0);
  const std::string cli = "'" + test::CliPath() + "' ";
  struct Case {
    std::string command;  // run in the working folder
    const char* output;
    const char* sameAs;
  };
  // Opening a FIFO blocks until its other end is opened too, so cat runs in the background; in the
  // foreground it would wait for ever and the program would never start. Each FIFO case needs a
  // cat of its own, since the bytes are gone once read.
  const Case cases[] = {
      {"(cat apt.wav >fifo &); " + cli + "decode fifo -o fifo.bmp --quiet", "fifo.bmp", "file.bmp"},
      {"cat apt.wav | " + cli + "decode /dev/stdin -o pipe.bmp --quiet", "pipe.bmp", "file.bmp"},
      {"(cat apt.wav >fifo &); " + cli + "decode fifo -o resampled.bmp --quiet --resample",
       "resampled.bmp", "file.bmp"},
      {"cat apt.wav | " + cli + "convert /dev/stdin pipe.wav", "pipe.wav", "file.wav"},
      {"(cat apt.wav >fifo &); " + cli + "convert fifo fifo.wav", "fifo.wav", "file.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The redirection belongs to the last command of the line, so the err file gets the program's
    // stderr and not that of cat.
    const std::string command =
        "cd '" + f.dir.string() + "' && " + c.command + " 2>'" + (f.io / "err").string() + "'";
    // A pipeline returns the status of its last command, so 0 means that the program itself ended
    // with 0.
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> err = test::ReadBytes((f.io / "err").string());
    ASSERT_EQ(status, 0) << std::string(err.begin(), err.end());
    EXPECT_EQ(test::ReadBytes((f.dir / c.output).string()),
              test::ReadBytes((f.dir / c.sameAs).string()));
  }
}

// The titles name the input as the user gave it, never the memory file that
// holds standard input or the converted samples.
TEST(CliInput, TitlesNameTheInputNotItsMemoryFile) {
  const test::CliFolder f("cli-stdin-titles");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(6));
  struct Case {
    const char* args;
    const char* name;
  };
  const Case cases[] = {
      {"decode apt.wav --resample --titles --quiet", "apt.wav"},
      {"decode - --resample --titles --quiet < apt.wav", "standard input"},
      {"decode - --titles --quiet < apt.wav", "standard input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("/proc/"), std::string::npos) << r.err;
    // rfind from position 0 can match only at the start, so this title has to be the very first
    // text on stderr.
    EXPECT_EQ(r.err.rfind(std::string("New data from ") + c.name + " with ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(std::string("\nProcessing ") + c.name + "\n"), std::string::npos);
  }
}

TEST(CliInput, ConvertReadsStandardInputAndWritesOnlyAFile) {
  const test::CliFolder f("cli-stdin-convert");
  const auto recording = test::AptRecording(4);
  test::WriteBytes(f.dir / "apt.wav", recording);
  const test::CliResult r = f.Run("convert - out.wav < apt.wav");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("convert: standard input: channel 1 of 1 at 11025 Hz"), std::string::npos)
      << r.err;
  // The recording is already mono at 11025 Hz, so converting it has to give back the same bytes,
  // header included.
  EXPECT_EQ(test::ReadBytes((f.dir / "out.wav").string()), recording);

  const test::CliResult toStdout = f.Run("convert apt.wav -");
  EXPECT_EQ(toStdout.exitCode, 2);
  EXPECT_EQ(toStdout.ErrLines(), 2) << toStdout.err;
  EXPECT_TRUE(toStdout.out.empty());
}

// A file that is no WAV is told so, and one that --resample can take is
// told to try it.
TEST(CliInput, AFileTheRunCannotTakeIsToldWhyAndWhatToTry) {
  const std::vector<uint8_t> nine = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // Long enough for a header, so this input passes the length check and fails on the missing
  // RIFF/WAVE mark instead.
  const std::vector<uint8_t> text(200, 'x');
  auto otherRate = test::WaveBytes(2, test::Silence(4000, 2));
  // Offset 24 of a plain WAV header holds the sample rate. The RIFF/WAVE marks stay intact, so the
  // refusal is about the format.
  test::Put32(otherRate, 24, 22050);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* args;
    const char* says;
  };
  // The nine-byte messages end without the --resample advice that the longer inputs get. Piped or
  // not, they differ only in the name of the input.
  const Case cases[] = {
      {"9 bytes", nine, "decode in.wav",
       "tolma-cli: in.wav: not a WAV file: 9 bytes are too few for a WAV header\n"},
      {"9 bytes piped", nine, "decode - < in.wav",
       "tolma-cli: standard input: not a WAV file: 9 bytes are too few for a WAV header\n"},
      {"text", text, "decode in.wav",
       "tolma-cli: in.wav: not a WAV file (no RIFF/WAVE header) -- try --resample, or "
       "tolma-cli convert\n"},
      {"22050 Hz", otherRate, "decode in.wav",
       "tolma-cli: in.wav: This program is for wave files with 11.025 kHz sampling rate and "
       "mono only! -- try --resample, or tolma-cli convert\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the file list below shows what this run alone left
    // behind.
    const test::CliFolder f("cli-not-wave");
    test::WriteBytes(f.dir / "in.wav", c.bytes);
    const test::CliResult r = f.Run(c.args);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, c.says);
    EXPECT_EQ(f.Files(), std::vector<std::string>{"in.wav"});
  }
}

}  // namespace
}  // namespace tolma
