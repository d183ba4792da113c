// Stand-by through the window procedure, as the desktop program runs it: the
// menu command arms it and the window's buffer-full events drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/live_station.h"
#include "acquisition/station/station_words.h"
#include "acquisition/wave_fixture.h"
#include "engine/stand_by.h"
#include "resources/command_id.h"
#include "ui/main_window.h"

namespace tolma {
namespace {

constexpr uint64_t kSeed = 11;

// 16-bit audio; stand-by starts after a count of 2 and holds for 5.
constexpr const char* kConfiguration =
    "1 -1 -1 -1 1\r\nTolma test\r\n1 1024 1 1.0\r\n1.0 2 5 1.0 1.0 1.0 3 5\r\n";

TEST(StandByWindow, SaveBitmapAndWaveSavesEachPass) {
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  test::InTempFolder folder("standby-window");
  std::ofstream("tolma.dat", std::ios::binary) << kConfiguration;
  std::filesystem::create_directory("wav");
  std::filesystem::create_directory("bmp");
  test::WriteWave("two.wav", test::TwoPasses(24, kSeed));

  platform::headless::HeadlessWindow window;
  test::StreamSettings s;
  s.path = "two.wav";
  s.pacing = test::StreamSettings::Pacing::AsFastAsTaken;
  platform::stream::StreamWaveInput device(s);
  ui::MainWindow main(window, &device);
  ASSERT_TRUE(main.OnCreate());
  acquisition::Program& p = *main.program();
  p.now = test::FixedClock;
  p.run.nameStamp = acquisition::StartupNameStamp(test::FixedClock());
  p.station.minimumLines = 5;  // the passes are short
  window.SetHandler(&main);

  main.OnCommand(633);
  ASSERT_EQ(p.run.status.runMode, engine::kWaitingForSubcarrier);
  EXPECT_TRUE(window.menuEnabled[resources::kActive]);
  EXPECT_FALSE(window.menuEnabled[resources::kStandBy]);
  // As tolma-cli does at the end of its input: Stop, then the device hands
  // back its buffers, whose events run the stop sequence.
  for (int quiet = 0; quiet < 50 && !device.InputEnded();) {
    if (!window.WaitAndDispatchBufferFull(std::chrono::milliseconds(200))) ++quiet;
  }
  while (window.WaitAndDispatchBufferFull(std::chrono::milliseconds(200))) {
  }
  ASSERT_TRUE(device.InputEnded());
  main.OnCommand(29);
  device.Reset();
  while (p.run.status.runMode != 0 &&
         window.WaitAndDispatchBufferFull(std::chrono::milliseconds(2000))) {
  }
  EXPECT_EQ(p.run.status.runMode, 0);
  EXPECT_EQ(test::FilesIn("bmp"), (std::vector<std::string>{"05231430-2.bmp", "05231430.bmp"}));
  EXPECT_EQ(test::FilesIn("wav"), (std::vector<std::string>{"05231430-2.wav", "05231430.wav"}));
  for (const char* wav : {"wav/05231430.wav", "wav/05231430-2.wav"}) {
    EXPECT_TRUE(test::WaveFileComplete(wav, 2));
  }
  // The window keeps its station log beside the folders.
  std::ifstream log("station.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"outputs\":[\"bmp/05231430.bmp\",\"wav/05231430.wav\"]"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("\"outputs\":[\"bmp/05231430-2.bmp\",\"wav/05231430-2.wav\"]"),
            std::string::npos)
      << lines[1];
  EXPECT_TRUE(window.messages.empty());

  // The status bar in plain words: waiting with the level, receiving with the
  // line, and each saved picture kept beside the next waiting.
  const auto shown = [&window](const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& t : window.statusTexts)
      if (t.rfind(start, 0) == 0) found.push_back(t);
    return found;
  };
  const std::string dash = " \xE2\x80\x94 ";
  EXPECT_FALSE(shown("Waiting for a satellite's subcarrier" + dash + "level ").empty());
  EXPECT_FALSE(shown("Receiving APT" + dash + "line ").empty());
  const std::vector<std::string> saved =
      shown("Saved bmp/05231430.bmp and wav/05231430.wav" + dash);
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(saved.front().find(" lines, "), std::string::npos) << saved.front();
  EXPECT_FALSE(shown(saved.front() + ". Waiting for a satellite's subcarrier").empty())
      << "the saved picture stays in view until the next start";
  EXPECT_FALSE(shown("Saved bmp/05231430-2.bmp and wav/05231430-2.wav" + dash).empty());
  EXPECT_EQ(window.statusText.rfind("Saved bmp/05231430-2.bmp", 0), 0u) << window.statusText;
  EXPECT_TRUE(window.statusText.ends_with(". Stand-by stopped")) << window.statusText;
  // The titles stay the detector figures they were.
  EXPECT_NE(std::find_if(window.titles.begin(), window.titles.end(),
                         [](const std::string& t) { return t.rfind("Stand-By Toggle=", 0) == 0; }),
            window.titles.end());
}

// The signal as the status bar names it, from the parameters.
TEST(StandByWindow, SignalWordsNameTheFaxByItsSpeedAndIoc) {
  struct Case {
    int16_t fmMode;
    float lineLength;
    int16_t pixelsPerLine;
    const char* words;
  };
  for (const Case c : {Case{0, 1200, 2080, "APT"}, Case{1, 1200, 1810, "fax 120/576"},
                       Case{1, 2400, 905, "fax 60/288"}}) {
    config::ParameterSet p;
    p.fmMode = c.fmMode;
    p.lineLength = c.lineLength;
    p.pixelsPerLine = c.pixelsPerLine;
    EXPECT_EQ(acquisition::SignalWords(p), c.words);
  }
}

}  // namespace
}  // namespace tolma
