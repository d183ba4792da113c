// decode --json: one JSON object a line per input, for scripts and batches.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli_run.h"

namespace tolma {
namespace {

// Checks the JSON that decode prints on stdout against the input it describes. Lines splits a
// batch's output at the newlines, so that each object becomes one entry; the tests with a single
// input search the text directly. Prefix and substring matches pin the order and spelling of the
// keys, while JsonNumber takes out numbers to be checked by range or against another run.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CliJson, EveryInputOfABatchGetsItsLineInInputOrder) {
  const test::CliFolder f("cli-json-batch");
  test::WriteBytes(f.dir / "bars.wav", test::AptRecording(8));
  test::WriteBytes(f.dir / "silent.wav", test::WaveBytes(1, test::Silence(40000, 1)));
  // With three jobs the inputs may finish in any order, yet the lines must follow the command
  // line. Their own codes are 0, 1 and 3; the run ends with 3.
  const test::CliResult r =
      f.Run("decode bars.wav silent.wav missing.wav --json --quiet --jobs 3 --values");
  EXPECT_EQ(r.exitCode, 3);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;

  EXPECT_EQ(lines[0].rfind(R"({"input":"bars.wav","outputs":["bars.bmp"],"lines":)", 0), 0u)
      << lines[0];
  EXPECT_GT(test::JsonNumber(lines[0], "lines"), 0);
  EXPECT_GT(test::JsonNumber(lines[0], "firstSyncSample"), 0);
  EXPECT_NE(lines[0].find(R"("clockErrorPpm":null,"values":")"), std::string::npos) << lines[0];
  // In a raw string \n is a backslash and an n: the line breaks of the Values text must be
  // escaped, or one object would spread over several lines.
  EXPECT_NE(lines[0].find(R"( Read Operations\n)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(R"(,"end":"end-of-recording","exitCode":0})"), std::string::npos);

  EXPECT_EQ(lines[1].rfind(R"({"input":"silent.wav","outputs":[],"lines":0,)"
                           R"("firstSyncSample":null,"clockErrorPpm":null,"values":")",
                           0),
            0u)
      << lines[1];
  EXPECT_NE(lines[1].find(R"(,"end":"no-line-sync","exitCode":1})"), std::string::npos);

  EXPECT_EQ(lines[2], R"({"input":"missing.wav","outputs":[],"lines":0,"firstSyncSample":null,)"
                      R"("clockErrorPpm":null,"end":"input-refused","exitCode":3})");
}

// The first sync is a sample of the input, wherever the run started reading;
// the clock error is what the subcarrier lock measured.
TEST(CliJson, FirstSyncSampleAndClockErrorAreOfTheInput) {
  const test::CliFolder f("cli-json-signal");
  ASSERT_EQ(f.Run("synth apt --lines 40 --ppm 300 -o fast.wav").exitCode, 0);
  const test::CliResult plain = f.Run("decode fast.wav -o a.bmp --json --quiet");
  const test::CliResult skipped =
      f.Run("decode fast.wav -o b.bmp --json --quiet --set fastForwardSeconds=2");
  const test::CliResult locked =
      f.Run("decode fast.wav -o c.bmp --json --quiet --set lockMode=1 --png c.png");
  for (const test::CliResult* r : {&plain, &skipped, &locked}) ASSERT_EQ(r->exitCode, 0) << r->err;

  const double first = test::JsonNumber(plain.out, "firstSyncSample");
  EXPECT_GT(first, 11025);
  // Two seconds are 22050 samples at 11025 Hz; a count begun after the skipped part would be
  // smaller by about that much.
  EXPECT_EQ(test::JsonNumber(skipped.out, "firstSyncSample"), first);
  // JsonNumber gives NaN for null, which is what a run without the lock reports.
  EXPECT_TRUE(std::isnan(test::JsonNumber(plain.out, "clockErrorPpm"))) << plain.out;
  EXPECT_NEAR(test::JsonNumber(locked.out, "clockErrorPpm"), 300, 30) << locked.out;
  EXPECT_NE(locked.out.find(R"("outputs":["c.bmp","c.png"])"), std::string::npos) << locked.out;
}

TEST(CliJson, ACutOffPictureSaysSo) {
  const test::CliFolder f("cli-json-full");
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(20));
  // 10 KBytes are 10240 bytes, room for 10 whole rows of 1000 one-byte pixels, half of the 20
  // lines recorded.
  const test::CliResult r = f.Run("decode apt.wav --json --quiet --set bitmapKBytes=10");
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_NE(r.out.find(R"("lines":10,)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"(,"end":"picture-full","exitCode":5})"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tolma
