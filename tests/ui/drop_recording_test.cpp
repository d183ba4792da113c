// A recording dropped on the window opens as Wave Input File does; one of
// another rate or format is converted in memory as decode --resample does.
#include <cstdlib>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli/cli_run.h"
#include "conversion/sound_files.h"
#include "resources/command_id.h"
#include "synth/apt_signal.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

class DropRecordingTest : public UiFixture {};

TEST_F(DropRecordingTest, A48kHzFileIsResampledAndDecodedAsTolmaCliDoes) {
  StartIn("ui-drop", Configuration());
  synth::AptOptions o;
  o.lines = 40;
  o.ppm = (48000 / synth::kRecordingRate - 1) * 1e6;
  const std::vector<float> pass = synth::SynthesiseApt(o).samples;
  ASSERT_TRUE(
      test::WriteSound(dir_ / "pass-48k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, pass));

  main_->OnDropFile("pass-48k.wav");
  EXPECT_TRUE(window_->messages.empty()) << window_->messages.front().text;
  EXPECT_TRUE(window_->menuEnabled[resources::kStartProcessing]);
  EXPECT_NE(window_->statusText.find("resampled from 48000 Hz to 11025 Hz mono"), std::string::npos)
      << window_->statusText;
  EXPECT_EQ(window_->menuText[resources::kRecentFile1], "pass-48k.wav");
  EXPECT_TRUE(window_->menuVisible[resources::kRecentFile1]);
  EXPECT_FALSE(window_->menuVisible[resources::kRecentFile2]);

  main_->OnCommand(resources::kStartProcessing);
  ASSERT_EQ(program().picture.pictureValid, 1);
  EXPECT_NE(window_->statusText.find(" lines decoded from pass-48k.wav"), std::string::npos)
      << window_->statusText;
  window_->fileChoices.push_back("window.bmp");
  main_->OnCommand(resources::kSaveAs);
  const std::string cli = "cd '" + dir_.string() + "' && '" + test::CliPath() +
                          "' decode pass-48k.wav --resample -o cli.bmp --quiet";
  ASSERT_EQ(std::system(cli.c_str()), 0);
  EXPECT_EQ(test::ReadBytes((dir_ / "window.bmp").string()),
            test::ReadBytes((dir_ / "cli.bmp").string()));

  // The recent list outlives the window: the next start offers it again.
  main_.reset();
  window_ = std::make_unique<platform::headless::HeadlessWindow>();
  main_ = std::make_unique<MainWindow>(*window_);
  ASSERT_TRUE(main_->OnCreate());
  EXPECT_EQ(window_->menuText[resources::kRecentFile1], "pass-48k.wav");
  main_->OnCommand(resources::kRecentFile1);
  EXPECT_TRUE(window_->menuEnabled[resources::kStartProcessing]);

  // An older entry chosen moves to the top; none is lost or doubled.
  test::WriteBytes(dir_ / "other.wav", test::ReadBytes((dir_ / "pass-48k.wav").string()));
  main_->OnDropFile("other.wav");
  ASSERT_EQ(window_->menuText[resources::kRecentFile2], "pass-48k.wav");
  main_->OnCommand(resources::kRecentFile2);
  EXPECT_EQ(program().run.status.waveFileName, "pass-48k.wav");
  EXPECT_EQ(window_->menuText[resources::kRecentFile1], "pass-48k.wav");
  EXPECT_EQ(window_->menuText[resources::kRecentFile2], "other.wav");
  EXPECT_FALSE(window_->menuVisible[resources::kRecentFile3]);
}

// A drop during a run opens nothing: the run's file stays the run's.
TEST_F(DropRecordingTest, ADropDuringARunIsRefusedInTheStatusBar) {
  StartIn("ui-drop-run", Configuration());
  program().run.status.runMode = engine::RunActive | engine::RunLiveDecode;
  main_->OnDropFile("other.wav");
  EXPECT_EQ(window_->statusText, "Stop the run first, then drop other.wav again");
  EXPECT_TRUE(program().run.status.waveFileName.empty());
  program().run.status.runMode = 0;
}

}  // namespace
}  // namespace tolma::ui
