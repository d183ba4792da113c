// What the station keeps: a start with no picture behind it leaves nothing
// (or its files in rejected/), and every picture that ended is told in the
// station log with why it ended.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/sound_card_commands.h"
#include "acquisition/station/station_log.h"
#include "acquisition/wave_fixture.h"
#include "engine/stand_by.h"

namespace tolma {
namespace {

using engine::kSubcarrierPicture;
using engine::kWaitingForSubcarrier;
using test::LiveStation;
using test::StationFolder;

// Synthesised audio is written to a wave file, replayed through a live station, and the result is
// judged by the modes it went through, the files left on disk and the event lines it told. The
// replay tests set any rules and the event callback first, then arm stand-by, then run the input
// to its end, since what they check has happened by then. The last test needs no station: it
// formats one event by hand and appends it to a log. Noise pieces within one recording take
// different offsets from the seed.
constexpr uint64_t kSeed = 13;

// An unmodulated subcarrier, as interference on the satellite's frequency
// gives: it starts the station, but no line sync follows.
std::vector<float> BareCarrier(double seconds) {
  // The cast drops any fraction of a sample. The tone keeps a constant amplitude of 0.4, so the
  // subcarrier detector has something to hold on to while the line sync has no edges to find.
  std::vector<float> samples(static_cast<size_t>(seconds * synth::kRecordingRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(
        0.4 * std::sin(2 * M_PI * 2400 * static_cast<double>(i) / synth::kRecordingRate));
  }
  return samples;
}

// A log that does not exist gives an empty list, not an error, so callers check the count before
// they index.
std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Plain substring match: the JSON fragments below must agree with the log in key order and spacing
// too.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The parameter is keepRejected: the same rejection is run once with the audio kept and once with
// it removed.
class StartWithoutSync : public ::testing::TestWithParam<bool> {};

TEST_P(StartWithoutSync, IsRejectedAndTheStationWaitsAgainAtOnce) {
  const bool keepRejected = GetParam();
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  StationFolder folder(keepRejected ? "station-keep" : "station-drop");
  std::vector<float> audio = test::Noise(2, kSeed);
  test::Append(audio, BareCarrier(10));
  test::Append(audio, test::Noise(6, kSeed + 1));
  test::WriteWave("carrier.wav", audio);
  LiveStation station(test::SubcarrierSettings(), "carrier.wav");
  acquisition::StationRules& rules = station.program->station;
  // The rules are set before StartAtSubcarrier because arming already tries the log and the output
  // folders.
  rules.confirmSeconds = 3;
  rules.keepRejected = keepRejected;
  rules.logPath = "station.log";
  std::vector<std::string> events;
  station.program->stationEvent = [&events](const std::string& line) { events.push_back(line); };
  acquisition::StartAtSubcarrier(*station.program, {.bitmap = true, .wave = true});
  station.RunToEnd();

  const int start = station.FirstWith(kSubcarrierPicture);
  // FirstWith gives a notification number counted from 1, and 0 when the mode was never seen.
  // Stopping here keeps the later searches and the titles index, which is the number less 1,
  // meaningful.
  ASSERT_GT(start, 0);
  // 3 s are 4.04 blocks: five are decoded, and the next notification gives up.
  const int rejected = station.FirstWith(kWaitingForSubcarrier, start);
  EXPECT_EQ(rejected, start + 6);
  EXPECT_EQ(station.titles[rejected - 1], "05231430 rejected: no phasing or line sync within 3 s");
  EXPECT_TRUE(test::FilesIn("bmp").empty());
  EXPECT_TRUE(test::FilesIn("wav").empty()) << "no temporary file is left either";
  if (keepRejected) {
    // The start block is not recorded; every one up to the rejection is.
    const std::string wav = "rejected/05231430.wav";
    EXPECT_TRUE(test::WaveFileComplete(wav, 2));
    // Six blocks of 16-bit samples follow the header, the same span as from start to start + 6
    // above.
    EXPECT_EQ(std::filesystem::file_size(wav),
              acquisition::kWaveHeaderBytes + 6 * 2 * engine::kBlockSamples);
  } else {
    EXPECT_FALSE(std::filesystem::exists("rejected"));
  }

  const std::vector<std::string> lines = LogLines("station.log");
  // The carrier lasts 10 s and the first start is given up soon after 3 s, so enough of it is left
  // to start the station a second time.
  ASSERT_GE(lines.size(), 2u) << "the carrier starts the station again";
  EXPECT_EQ(lines, events) << "the log and stationEvent tell the same";
  if (keepRejected) {
    // The clock is fixed, so repeated starts fall in the same minute and need distinct names; one
    // file for each log line shows that none was overwritten.
    EXPECT_EQ(test::FilesIn("rejected").size(), lines.size()) << "none replaces another";
  }
  const std::string& first = lines[0];
  EXPECT_TRUE(Has(first, R"("event":"rejected")")) << first;
  EXPECT_TRUE(Has(first, R"("end":"rejected-no-sync")")) << first;
  EXPECT_TRUE(Has(first, R"("why":"no phasing or line sync within 3 s")")) << first;
  EXPECT_TRUE(Has(first, R"("start":"subcarrier")")) << first;
  // Without sync no picture line is counted, though blocks were decoded.
  EXPECT_TRUE(Has(first, R"("lines":0)")) << first;
  // Where in the input its audio began and ended.
  EXPECT_TRUE(Has(first, "\"startSample\":" + std::to_string(start * engine::kBlockSamples) +
                             ",\"endSample\":" + std::to_string(rejected * engine::kBlockSamples)))
      << first;
  EXPECT_TRUE(
      Has(first, keepRejected ? R"("outputs":["rejected/05231430.wav"])" : R"("outputs":[])"))
      << first;
}

INSTANTIATE_TEST_SUITE_P(Station, StartWithoutSync, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Kept" : "Removed"; });

TEST(StationRules, PictureWithTooFewLinesIsRejectedAndAFullOneKept) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  StationFolder folder("station-lines");
  std::vector<float> audio = test::Noise(2, kSeed);
  test::Append(audio, test::AptPass(12));
  test::Append(audio, test::Noise(6, kSeed + 1));
  test::Append(audio, test::AptPass(40));
  test::Append(audio, test::Noise(6, kSeed + 2));
  test::WriteWave("two.wav", audio);
  LiveStation station(test::SubcarrierSettings(), "two.wav");
  // The limit lies between the two passes: 12 lines fall short of 20 and 40 exceed it. The noise
  // between them lets the first picture end before the second begins.
  station.program->station.minimumLines = 20;
  std::vector<std::string> events;
  station.program->stationEvent = [&events](const std::string& line) { events.push_back(line); };
  acquisition::StartAtSubcarrier(*station.program, {.bitmap = true, .wave = true});
  station.RunToEnd();

  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(Has(events[0], R"("end":"rejected-too-few-lines")")) << events[0];
  // Only the end of the reason is matched, so the exact number of decoded lines is left open.
  EXPECT_TRUE(Has(events[0], "lines, fewer than 20\"")) << events[0];
  EXPECT_TRUE(Has(events[1], R"("event":"picture")")) << events[1];
  EXPECT_TRUE(Has(events[1], R"("end":"signal-lost")")) << events[1];
  // The rejected start gave its name back: the kept picture takes it.
  EXPECT_TRUE(Has(events[1], R"("outputs":["bmp/05231430.bmp","wav/05231430.wav"])")) << events[1];
  EXPECT_EQ(test::FilesIn("bmp"), std::vector<std::string>{"05231430.bmp"});
  EXPECT_EQ(test::FilesIn("wav"), std::vector<std::string>{"05231430.wav"});
}

TEST(StationRules, StopBeforeAnySyncKeepsNothing) {
  StationFolder folder("station-stop");
  std::vector<float> audio = test::Noise(2, kSeed);
  test::Append(audio, BareCarrier(6));
  test::WriteWave("carrier.wav", audio);
  LiveStation station(test::SubcarrierSettings(), "carrier.wav");
  std::vector<std::string> events;
  station.program->stationEvent = [&events](const std::string& line) { events.push_back(line); };
  acquisition::StartAtSubcarrier(*station.program, {.bitmap = true, .wave = true});
  station.RunToEnd();  // Stop while the carrier still holds the picture open

  ASSERT_GT(station.FirstWith(kSubcarrierPicture), 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(Has(events[0], R"("end":"rejected-no-sync")")) << events[0];
  // The reason differs from the timed rejection: here the run ended before the time allowed for
  // sync was up, so no number of seconds is named.
  EXPECT_TRUE(Has(events[0], R"("why":"no phasing or line sync before it ended")")) << events[0];
  EXPECT_TRUE(test::FilesIn("bmp").empty());
  EXPECT_TRUE(test::FilesIn("wav").empty());
}

TEST(StationLog, LinesAreAppendedAndAnUnwritableLogIsAnError) {
  const test::InTempFolder folder("station-log");
  acquisition::StationRecord record;
  record.end = acquisition::PictureEnd::StopTone;
  record.start = acquisition::PictureStart::StartTone675;
  record.startLevel = 3.25f;
  record.startSample = 8192;
  // The fields are positional, so their order must follow the declaration of StationEvent. 819200
  // comes out as endSample, 220 as lines and 12000 as firstSyncSample.
  const acquisition::StationEvent event{
      record, "day \"1\".wav", {}, 819200, 220, "", "bmp/a.bmp", {}, {}, 12000, {}, {}};
  const std::string line = acquisition::StationEventLine(event);
  // This pins the whole format: quotes in the input name are escaped, the empty reason leaves no
  // "why" key, and an unset clock error is written as null. Times left at zero print as day 00 of
  // January 1900. The level 3.25 is exact in binary, so no rounding digits appear.
  EXPECT_EQ(line,
            R"({"event":"picture","input":"day \"1\".wav","outputs":["bmp/a.bmp"],"lines":220,)"
            R"("started":"1900-01-00T00:00:00","ended":"1900-01-00T00:00:00",)"
            R"("startSample":8192,"endSample":819200,)"
            R"("start":"start tone 675 Hz","level":3.25,"end":"stop-tone",)"
            R"("firstSyncSample":12000,"clockErrorPpm":null})");
  // Appending the same line twice must give two lines, which shows that the log is neither
  // truncated nor filtered for duplicates.
  EXPECT_EQ(acquisition::AppendToStationLog("station.log", line), 0);
  EXPECT_EQ(acquisition::AppendToStationLog("station.log", line), 0);
  EXPECT_EQ(LogLines("station.log"), (std::vector<std::string>{line, line}));
  // The error number is handed back to the caller, and the absent folder is not created.
  EXPECT_EQ(acquisition::AppendToStationLog("no-such-folder/station.log", line), ENOENT);
}

}  // namespace
}  // namespace tolma
