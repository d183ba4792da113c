// A stretch of a fax station's day as a user replays it: broadcasts at both
// IOCs through HF channels, band noise with crashes and a carrier between,
// into the example tolma.dat as shipped. Every broadcast is one picture with
// nearly all of its lines and one recording; the noise leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "acquisition/wave_header.h"
#include "cli_run.h"

namespace tolma {
namespace {

constexpr int kLines = 220;

// The data of each WAV file behind one header; `keepSeconds` cuts a file
// (0: all of it).
std::vector<uint8_t> JoinWaves(const std::vector<std::pair<std::string, int>>& files) {
  std::vector<uint8_t> data;
  for (const auto& [path, keepSeconds] : files) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    const size_t end =
        keepSeconds == 0
            ? bytes.size()
            : std::min(bytes.size(), acquisition::kWaveHeaderBytes +
                                         size_t{2 * 11025} * static_cast<size_t>(keepSeconds));
    data.insert(data.end(), bytes.begin() + acquisition::kWaveHeaderBytes, bytes.begin() + end);
  }
  const acquisition::WaveHeader header =
      acquisition::BuildWaveHeader(2, static_cast<int32_t>(data.size()));
  data.insert(data.begin(), header.begin(), header.end());
  return data;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(CliStation, FaxBroadcastsThroughTheHfChannelAreOnePictureEachAndNoiseIsNothing) {
  const test::CliFolder f("cli-station-fax-day");
  struct Piece {
    std::string options;
    int keepSeconds;
  };
  const std::string picture = "--lines " + std::to_string(kLines) + " --lead 60 --tail 0 ";
  const Piece pieces[] = {
      {picture + "--seed 1 --hf-channel moderate --snr-band 15 --crashes-per-minute 6", 0},
      {picture + "--seed 2 --ioc 288 --hf-channel poor --snr-band 12", 0},
      // A minute of band noise alone, the lead of a broadcast cut before it.
      {"--lines 1 --lead 60 --seed 3 --hf-channel good --snr-band 10 --crashes-per-minute 20 "
       "--carrier-hz 1900 --carrier-db -6",
       60},
  };
  std::vector<std::pair<std::string, int>> files;
  for (size_t i = 0; i < std::size(pieces); ++i) {
    const std::string path = (f.io / ("piece" + std::to_string(i) + ".wav")).string();
    const test::CliResult s = f.Run("synth wefax --phasing bw --line-mark bw " + pieces[i].options +
                                    " -o '" + path + "'");
    ASSERT_EQ(s.exitCode, 0) << s.err;
    files.emplace_back(path, pieces[i].keepSeconds);
  }
  const std::string day = (f.io / "day.wav").string();
  test::WriteBytes(day, JoinWaves(files));

  const test::CliResult r =
      f.Run("standby --input '" + day + "' --start-tone --config " + test::ExampleConfiguration() +
            " --preset FAX120 --save-bitmap --save-wave --json");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
  EXPECT_EQ(Count(r.out, R"("event":"picture")"), 2) << r.out;
  EXPECT_EQ(Count(r.out, R"("end":"stop-tone")"), 2) << r.out;
  EXPECT_EQ(Count(r.out, R"("start":"start tone 300 Hz")"), 1) << r.out;
  EXPECT_EQ(Count(r.out, R"("start":"start tone 675 Hz")"), 1) << r.out;
  const std::vector<std::string> stamps = test::Stamps(f, "bmp");
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_EQ(test::Stamps(f, "wav"), stamps);
  const int widths[] = {1810, 905};  // IOC 576, then 288 at half the width
  for (size_t i = 0; i < stamps.size(); ++i) {
    SCOPED_TRACE(stamps[i]);
    const test::Bmp bmp{test::ReadBytes((f.dir / "bmp" / (stamps[i] + ".bmp")).string())};
    ASSERT_TRUE(bmp.Consistent());
    EXPECT_EQ(bmp.Width(), widths[i]);
    EXPECT_GE(bmp.Height(), kLines * 9 / 10);
  }
}

}  // namespace
}  // namespace tolma
