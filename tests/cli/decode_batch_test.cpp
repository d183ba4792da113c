// tolma-cli decode with several inputs: each input decoded on its own, on a
// pool of threads, to the same bytes as a decode of that input alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

// Different pictures, so that a mix-up between threads shows.
void WriteInputs(const test::CliFolder& f) {
  std::filesystem::create_directories(f.dir / "in");
  test::WriteBytes(f.dir / "in/bars.wav", test::AptRecording(12));
  test::WriteBytes(f.dir / "in/ramp.wav", test::AptRecording(14, 16, synth::Pattern::Ramp));
  test::WriteBytes(f.dir / "in/checker.wav", test::AptRecording(10, 8, synth::Pattern::Checker));
  // Silence is a valid WAV file that holds no picture, which separates a decode without a result
  // from an input that cannot be opened.
  test::WriteBytes(f.dir / "in/silent.wav", test::WaveBytes(1, test::Silence(40000, 1)));
}

const char* const kPictures[] = {"bars", "ramp", "checker"};

// Each input is first decoded by itself as the reference, then all three together with different
// thread counts. The pictures differ in pattern, and two of them in length, so one thread's data
// in another's output cannot go unnoticed.
TEST(CliDecodeBatch, EveryInputGivesTheBytesOfItsOwnDecodeWhateverTheThreadCount) {
  const test::CliFolder f("cli-batch");
  WriteInputs(f);
  std::filesystem::create_directories(f.dir / "alone");
  for (const char* name : kPictures) {
    const std::string n = name;
    const test::CliResult r = f.Run("decode in/" + n + ".wav -o alone/" + n + ".bmp --quiet");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // 0 is an accepted value for --jobs, while negative numbers and words are refused as usage
  // errors.
  for (const char* jobs : {"1", "2", "0"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    // Each thread count gets its own folder, so files from an earlier pass cannot stand in for
    // missing ones. The program has to create it, since the test does not.
    const std::string out = std::string("out-") + jobs;
    const test::CliResult r =
        f.Run(std::string("decode in/bars.wav in/ramp.wav in/checker.wav --quiet --jobs ") + jobs +
              " --out-dir " + out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : kPictures) {
      const std::string n = name;
      EXPECT_TRUE(test::ReadBytes((f.dir / out / (n + ".bmp")).string()) ==
                  test::ReadBytes((f.dir / "alone" / (n + ".bmp")).string()))
          << n << ": not the bytes of its own decode";
    }
  }
}

// A failing input neither stops the others nor hides its exit code; the texts
// come in the order of the inputs, each after its name.
TEST(CliDecodeBatch, ExitCodeIsTheWorstAndTextsComeInInputOrder) {
  const test::CliFolder f("cli-batch-worst");
  WriteInputs(f);
  // The two failures sit between two good inputs. The silent file alone would give 1 and the
  // missing one gives 3, so the batch ends with 3, and bars.bmp shows that the work went on after
  // both.
  const test::CliResult r =
      f.Run("decode in/checker.wav in/silent.wav in/missing.wav in/bars.wav --jobs 4 --values");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_TRUE(std::filesystem::exists(f.dir / "checker.bmp"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "bars.bmp"));
  EXPECT_FALSE(std::filesystem::exists(f.dir / "silent.bmp"));
  // The offsets of the headings in the output give the order in which the texts were printed. With
  // four jobs the decodes may finish in another order, so the texts have to be put in input order.
  const size_t checker = r.out.find("in/checker.wav:\n");
  const size_t silent = r.out.find("in/silent.wav:\n");
  const size_t bars = r.out.find("in/bars.wav:\n");
  ASSERT_NE(checker, std::string::npos) << r.out;
  EXPECT_LT(checker, silent);
  EXPECT_LT(silent, bars);
  EXPECT_EQ(r.out.find("in/missing.wav:\n"), std::string::npos) << "a refused input has no Values";
  EXPECT_LT(r.err.find("in/silent.wav: no picture line"), r.err.find("in/missing.wav:"));
  EXPECT_EQ(r.err.find("decoding"), std::string::npos) << "progress of a batch is not readable";

  // A good picture does not hide the input without one: the exit code is 1, although the first
  // decode succeeded.
  const test::CliResult noPicture = f.Run("decode in/bars.wav in/silent.wav --quiet");
  EXPECT_EQ(noPicture.exitCode, 1) << noPicture.err;
}

TEST(CliDecodeBatch, OutputsThatNameOneFileOrCollideAreUsageErrors) {
  const test::CliFolder f("cli-batch-usage");
  WriteInputs(f);
  std::filesystem::create_directories(f.dir / "other");
  // A copy under the same file name in another folder: both inputs would get the default output
  // bars.bmp.
  std::filesystem::copy_file(f.dir / "in/bars.wav", f.dir / "other/bars.wav");
  // The first three give one output file to two inputs, the fourth lets two inputs collide on one
  // default name, and the last two have no usable thread count.
  const char* const cases[] = {
      "decode in/bars.wav in/ramp.wav -o x.bmp",      "decode in/bars.wav in/ramp.wav --png x.png",
      "decode in/bars.wav in/ramp.wav --trace x.txt", "decode in/bars.wav other/bars.wav",
      "decode in/bars.wav in/ramp.wav --jobs -1",     "decode in/bars.wav in/ramp.wav --jobs two",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const test::CliResult r = f.Run(args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The first input is a good recording, so its picture would exist if the arguments were
    // checked only after decoding had begun.
    EXPECT_FALSE(std::filesystem::exists(f.dir / "bars.bmp")) << "nothing is decoded";
  }
}

}  // namespace
}  // namespace tolma
