// A station's files failing while it runs: each picture is told in the log,
// saved or failed with its reason, and the station goes on to the end of its
// input; a picture whose file failed is written once the folder is back. A
// sound card that stops delivering ends the run and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/sound_card_commands.h"
#include "acquisition/station/station_cycle.h"
#include "acquisition/station/unsaved_pictures.h"
#include "platform/wave_input.h"
#include "support/test_paths.h"

namespace tolma {
namespace {

constexpr uint64_t kSeed = 11;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Three passes, 24 lines each, with noise between.
std::vector<float> ThreePasses() {
  std::vector<float> day = test::TwoPasses(24, kSeed);
  test::Append(day, test::Noise(5, kSeed + 4));
  test::Append(day, test::AptPass(24));
  test::Append(day, test::Noise(3, kSeed + 3));
  return day;
}

TEST(StationFaults, EveryPictureIsToldAndTheStationRunsToTheEnd) {
  namespace fs = std::filesystem;
  struct Case {
    const char* fault;
    // Done once while the first picture runs, and once while the second runs;
    // the files of each are open by then.
    std::function<void()> duringFirst, duringSecond;
    // What each of the three pictures' log lines holds.
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> bmp, wav;  // on disk after
  };
  const std::string noSuchFolder = std::strerror(ENOENT);
  const Case cases[] = {
      {"bmp/ removed for good",
       [] { fs::remove_all("bmp"); },
       [] {},
       {{R"("end":"output-failed")", R"("failed":["bmp/05231430.bmp"])",
         R"("why":")" + noSuchFolder + R"(")", R"("outputs":["wav/05231430.wav"])"},
        {R"("end":"output-failed")", R"("failed":["bmp/05231430-2.bmp"])"},
        {R"("end":"output-failed")", R"("failed":["bmp/05231430-3.bmp"])"},
        {R"("event":"dropped")", R"("failed":["bmp/05231430.bmp"])", noSuchFolder},
        {R"("event":"dropped")", R"("failed":["bmp/05231430-2.bmp"])"},
        {R"("event":"dropped")", R"("failed":["bmp/05231430-3.bmp"])"}},
       {},
       {"05231430-2.wav", "05231430-3.wav", "05231430.wav"}},
      {"bmp/ removed, then made again",
       [] { fs::remove_all("bmp"); },
       [] { fs::create_directory("bmp"); },
       {{R"("end":"output-failed")", R"("failed":["bmp/05231430.bmp"])"},
        {R"("event":"saved-later")", R"("outputs":["bmp/05231430.bmp"])"},
        {R"("event":"picture")", R"("end":"signal-lost")", R"("bmp/05231430-2.bmp")"},
        {R"("event":"picture")", R"("end":"stop")", R"("bmp/05231430-3.bmp")"}},
       {"05231430-2.bmp", "05231430-3.bmp", "05231430.bmp"},
       {"05231430-2.wav", "05231430-3.wav", "05231430.wav"}},
      {"wav/ removed while recording",
       [] { fs::remove_all("wav"); },
       [] { fs::create_directory("wav"); },
       {{R"("end":"output-failed")", R"("failed":["wav/05231430.wav"])",
         R"("why":")" + noSuchFolder + R"(")", R"("outputs":["bmp/05231430.bmp"])"},
        {R"("end":"output-failed")", R"("failed":["wav/05231430-2.wav"])"},
        {R"("event":"picture")", R"("end":"stop")", R"("wav/05231430-3.wav")"}},
       {"05231430-2.bmp", "05231430-3.bmp", "05231430.bmp"},
       {"05231430-3.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    test::StationFolder folder(std::string("station-faults-") + std::to_string(&c - cases));
    test::WriteWave("day.wav", ThreePasses());
    test::LiveStation station(test::SubcarrierSettings(), "day.wav");
    std::vector<std::string> lines;
    station.program->stationEvent = [&lines](const std::string& line) { lines.push_back(line); };
    int starts = 0;
    bool wasRunning = false;
    station.beforeEach = [&](int) {
      const bool running = station.program->run.status.Has(engine::RunAutoPicture);
      if (running && !wasRunning && ++starts == 1) c.duringFirst();
      if (running && !wasRunning && starts == 2) c.duringSecond();
      wasRunning = running;
    };
    acquisition::StartAtSubcarrier(*station.program, {.bitmap = true, .wave = true});
    station.RunToEnd();

    EXPECT_EQ(station.program->run.status.runMode, 0);
    EXPECT_TRUE(station.window.messages.empty()) << station.window.messages[0].text;
    EXPECT_EQ(starts, 3);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      for (const std::string& part : c.lines[i]) EXPECT_TRUE(Has(lines[i], part)) << lines[i];
    }
    EXPECT_EQ(test::FilesIn("bmp"), c.bmp);
    EXPECT_EQ(test::FilesIn("wav"), c.wav);
    EXPECT_TRUE(station.program->run.outputFailed);
    EXPECT_TRUE(station.program->run.unsavedPictures.empty());
  }
}

// The oldest of the pictures kept in memory is dropped for a newer one.
TEST(StationFaults, OnlyTheNewestUnsavedPicturesAreKept) {
  const test::InTempFolder folder("station-unsaved");
  test::Harness h;
  acquisition::Program& p = *h.program;
  std::vector<std::string> lines;
  p.stationEvent = [&lines](const std::string& line) { lines.push_back(line); };
  test::WriteWave("pass.wav", test::AptPass(10));
  test::DecodeFile(p, "pass.wav");
  ASSERT_TRUE(p.picture.HasRows());
  const size_t kept = acquisition::kUnsavedPicturesKept;
  for (size_t i = 0; i <= kept; ++i) {
    EXPECT_EQ(acquisition::SaveStationBitmap(p, "bmp/" + std::to_string(i) + ".bmp"), ENOENT);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Has(lines[0], R"("event":"dropped","input":"","failed":["bmp/0.bmp"])")) << lines[0];
  std::filesystem::create_directory("bmp");
  acquisition::RetryUnsavedPictures(p, false);
  EXPECT_EQ(test::FilesIn("bmp"), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
  EXPECT_EQ(lines.size(), 1 + kept);
  EXPECT_EQ(test::ReadBytes("bmp/3.bmp"), test::SavedBitmap(p));
}

// The window's stand-by tries its folders and log before it arms: one box
// says why, and nothing runs.
TEST(StationFaults, StandByRefusesToArmWhenItCannotWrite) {
  const test::InTempFolder folder("station-refused");
  std::filesystem::create_directory("bmp");
  test::Harness h;
  acquisition::Program& p = *h.program;
  p.station.logPath = "station.log";
  acquisition::StartAtSubcarrier(p, {.bitmap = true, .wave = true});
  EXPECT_EQ(p.run.status.runMode, 0);
  ASSERT_EQ(h.window.messages.size(), 1u);
  EXPECT_EQ(h.window.messages[0].text,
            std::string("Stand-by cannot write wav/: ") + std::strerror(ENOENT));
  EXPECT_EQ(p.run.autoSaveWave, 0);
  EXPECT_EQ(test::FilesIn("."), (std::vector<std::string>{"bmp", "station.log"}));
}

// The replay as a sound card that is pulled out when told: from then on it
// says it stopped delivering, in ALSA's words.
class UnpluggedCard : public platform::WaveInput {
 public:
  explicit UnpluggedCard(platform::WaveInput& card) : card_(card) {}
  int DeviceCount() override { return card_.DeviceCount(); }
  int Open(uint16_t bytesPerSample, platform::WaveBufferSink& sink) override {
    return card_.Open(bytesPerSample, sink);
  }
  void AddBuffer(platform::WaveBuffer& buffer) override { card_.AddBuffer(buffer); }
  void Start() override { card_.Start(); }
  int Reset() override { return card_.Reset(); }
  int Close() override { return card_.Close(); }
  std::string ErrorText() const override { return unplugged ? kWhy : card_.ErrorText(); }
  bool StoppedDelivering() const override { return unplugged; }
  bool CanFallBehind() const override { return card_.CanFallBehind(); }

  static constexpr const char* kWhy =
      "ALSA capture device \"hw:1\" stopped delivering: No such device";
  bool unplugged = false;

 private:
  platform::WaveInput& card_;
};

// A card that stops delivering ends the run as Stop would: the picture keeps
// what came, the log and one box say why.
TEST(StationFaults, ASoundCardThatStopsDeliveringEndsTheRunAndSaysWhy) {
  using Start = void (*)(acquisition::Program&);
  struct Case {
    const char* when;
    Start start;
    int unplugAt;  // the notification before which it goes
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> bmp, wav;  // on disk after
  };
  const std::string why = std::string(R"("why":")") + R"(ALSA capture device \"hw:1\" )" +
                          R"(stopped delivering: No such device")";
  const Start standBy = [](acquisition::Program& p) {
    acquisition::StartAtSubcarrier(p, {.bitmap = true, .wave = true});
  };
  const Case cases[] = {
      {"while a picture runs",
       standBy,
       14,
       {{R"("event":"picture")", R"("end":"input-failed")", why,
         R"("outputs":["bmp/05231430.bmp","wav/05231430.wav"])"},
        {R"("event":"input-failed")", why}},
       {"05231430.bmp"},
       {"05231430.wav"}},
      {"while the station waits", standBy, 3, {{R"("event":"input-failed")", why}}, {}, {}},
      {"in a live picture", acquisition::LivePicture, 10, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    test::StationFolder folder(std::string("station-unplugged-") + std::to_string(&c - cases));
    test::WriteWave("day.wav", ThreePasses());
    test::LiveStation station(test::SubcarrierSettings(), "day.wav");
    UnpluggedCard card(station.device);
    station.program->waveInput = &card;
    std::vector<std::string> lines;
    station.program->stationEvent = [&lines](const std::string& line) { lines.push_back(line); };
    station.beforeEach = [&](int n) { card.unplugged = n >= c.unplugAt; };
    c.start(*station.program);
    station.RunToEnd();

    EXPECT_EQ(station.program->run.status.runMode, 0);
    EXPECT_EQ(station.Texts(), std::vector<std::string>{UnpluggedCard::kWhy});
    EXPECT_EQ(station.modes.size(), static_cast<size_t>(c.unplugAt)) << "nothing after it";
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      for (const std::string& part : c.lines[i]) EXPECT_TRUE(Has(lines[i], part)) << lines[i];
    }
    EXPECT_EQ(test::FilesIn("bmp"), c.bmp);
    EXPECT_EQ(test::FilesIn("wav"), c.wav);
    for (const std::string& wav : c.wav) EXPECT_TRUE(test::WaveFileComplete("wav/" + wav, 2));
    EXPECT_EQ(station.program->run.inputError, UnpluggedCard::kWhy);
  }
}

}  // namespace
}  // namespace tolma
