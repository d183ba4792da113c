// A stretch of a fax station's day as a user replays it: broadcasts at both
// IOCs through HF channels, band noise with crashes and a carrier between,
// into the example tolma.dat as shipped. Every broadcast is one picture with
// nearly all of its lines and one recording; the noise leaves nothing.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/wave_fixture.h"
#include "acquisition/wave_header.h"
#include "cli_run.h"

namespace tolma {
namespace {

constexpr int kLines = 220;
const std::string kFaxStation = " --start-tone --config " + test::ExampleConfiguration() +
                                " --preset FAX120 --save-bitmap --save-wave";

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

// Broadcasts (two: one at each IOC; a third at 576) through HF channels,
// then a minute of band noise with crashes and a carrier: the day, as one
// WAV file.
std::string SynthesiseFaxDay(const test::CliFolder& f, int broadcasts = 2) {
  struct Piece {
    std::string options;
    int keepSeconds;
  };
  const std::string picture = "--lines " + std::to_string(kLines) + " --lead 60 --tail 0 ";
  const Piece pieces[] = {
      {picture + "--seed 1 --hf-channel moderate --snr-band 15 --crashes-per-minute 6", 0},
      {picture + "--seed 2 --ioc 288 --hf-channel poor --snr-band 12", 0},
      {picture + "--seed 4 --hf-channel moderate --snr-band 15", 0},
      // A minute of band noise alone, the lead of a broadcast cut before it.
      {"--lines 1 --lead 60 --seed 3 --hf-channel good --snr-band 10 --crashes-per-minute 20 "
       "--carrier-hz 1900 --carrier-db -6",
       60},
  };
  std::vector<std::pair<std::string, int>> files;
  for (size_t i = 0; i < std::size(pieces); ++i) {
    if (i >= static_cast<size_t>(broadcasts) && i + 1 < std::size(pieces)) continue;
    const std::string path = (f.io / ("piece" + std::to_string(i) + ".wav")).string();
    const test::CliResult s = f.Run("synth wefax " + pieces[i].options + " -o '" + path + "'");
    EXPECT_EQ(s.exitCode, 0) << s.err;
    files.emplace_back(path, pieces[i].keepSeconds);
  }
  const std::string day = (f.io / "day.wav").string();
  test::WriteBytes(day, JoinWaves(files));
  return day;
}

TEST(CliStation, FaxBroadcastsThroughTheHfChannelAreOnePictureEachAndNoiseIsNothing) {
  const test::CliFolder f("cli-station-fax-day");
  const std::string day = SynthesiseFaxDay(f);
  const test::CliResult r = f.Run("standby --input '" + day + "'" + kFaxStation + " --json");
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

// The folder of the pictures and recordings on a 6 MB disk of its own: two
// broadcasts fill it, the third runs out of room. All three reach the log,
// saved or failed with the reason, and the station runs to the end of the
// day.
TEST(CliStation, AFullDiskFailsABroadcastAndTheStationRunsToTheEnd) {
  const test::CliFolder f("cli-station-fax-full");
  if (mount("tmpfs", f.dir.c_str(), "tmpfs", 0, "size=6m") != 0) {
    GTEST_SKIP() << "no tmpfs of 6 MB can be mounted here (" << std::strerror(errno)
                 << "); CliStandBy.FullDiskFailsOnePictureAndTheStationGoesOn stands in";
  }
  struct Unmount {
    std::string dir;
    ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
  } unmount{f.dir.string()};
  const std::string day = SynthesiseFaxDay(f, 3);
  const std::string log = (f.io / "station.jsonl").string();
  const test::CliResult r =
      f.Run("standby --input '" + day + "'" + kFaxStation + " --log '" + log + "'");
  EXPECT_EQ(r.exitCode, 4) << r.err;
  EXPECT_FALSE(r.SanitizerSpoke()) << r.err;
  const std::vector<uint8_t> bytes = test::ReadBytes(log);
  const std::string lines(bytes.begin(), bytes.end());
  EXPECT_EQ(Count(lines, R"("event":"picture")"), 3) << lines;
  EXPECT_EQ(Count(lines, R"("end":"stop-tone")") + Count(lines, R"("end":"output-failed")"), 3)
      << lines;
  EXPECT_GE(Count(lines, R"("end":"output-failed")"), 1) << lines;
  // A picture kept in memory for a later try is given up at the end.
  EXPECT_EQ(Count(lines, R"("end":"output-failed")") + Count(lines, R"("event":"dropped")"),
            Count(lines, R"("why":"No space left on device")"))
      << lines;
  // The stop sequence ran at the end of the day, not before.
  EXPECT_TRUE(r.err.ends_with("Recording stopped\n")) << r.err.substr(r.err.size() - 300);
  for (const std::string& stamp : test::Stamps(f, "wav")) {
    EXPECT_TRUE(test::WaveFileComplete(f.dir / "wav" / (stamp + ".wav"), 2)) << stamp;
  }
  for (const char* folder : {"wav", "bmp"}) {
    for (const std::string& name : test::FilesIn(f.dir / folder)) {
      EXPECT_EQ(name.find(".tolma-"), std::string::npos) << folder << "/" << name;
    }
  }
}

}  // namespace
}  // namespace tolma
