// The window procedure with a headless window: start-up, the commands that
// steer a file run, and the menu state in each mode.
#include <cstdlib>
#include <fstream>
#include <vector>

#include "acquisition/wave_header.h"
#include "resources/string_table.h"
#include "support/decode_harness.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

using platform::MessageAnswer;

class MainWindowTest : public UiFixture {};

TEST_F(MainWindowTest, WithoutConfigurationTheProgramSaysSoAndCloses) {
  dir_ = test::TempDir("ui-no-config");
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  window_ = std::make_unique<platform::headless::HeadlessWindow>();
  main_ = std::make_unique<MainWindow>(*window_);
  EXPECT_TRUE(main_->OnCreate());
  EXPECT_TRUE(window_->closeRequested);
  ASSERT_EQ(window_->messages.size(), 1u);
  EXPECT_EQ(window_->messages[0].text, resources::LoadString(23));
  EXPECT_EQ(main_->program(), nullptr);
  main_->OnCommand(20);  // nothing to act on, nothing breaks
}

TEST_F(MainWindowTest, FirstStartMarksTheFileAndAsksForRegistration) {
  StartIn("ui-first-start", Configuration("-1 1 1 1 0"));
  EXPECT_EQ(window_->title, "Tolma test");
  std::ifstream in(dir_ / "tolma.dat", std::ios::binary);
  EXPECT_EQ(in.get(), ' ');
  ASSERT_FALSE(window_->messages.empty());
  EXPECT_EQ(window_->messages[0].text, resources::LoadString(31));
  EXPECT_EQ(window_->messages[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(window_->messages[0].caption, std::optional<std::string>("Tolma"));
  EXPECT_EQ(window_->messages.size(), 1u) << "No was answered: nothing else is shown";
}

// Yes registers the program in a desktop menu of the test's own.
TEST_F(MainWindowTest, FirstStartWithYesRegistersTheProgram) {
  dir_ = test::TempDir("ui-first-start-yes");
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  std::ofstream(dir_ / "tolma.dat", std::ios::binary) << Configuration("-1 1 1 1 0");
  window_ = std::make_unique<platform::headless::HeadlessWindow>();
  window_->answers.push_back(MessageAnswer::Yes);
  main_ = std::make_unique<MainWindow>(*window_);
  ASSERT_TRUE(main_->OnCreate());
  EXPECT_EQ(window_->messages.back().text, resources::LoadString(43));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "applications" / "tolma.desktop"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MainWindowTest, IdleMenuAfterStartHasNoPictureCommands) {
  StartIn("ui-menu-idle", Configuration());
  auto& enabled = window_->menuEnabled;
  EXPECT_TRUE(enabled[5]);
  EXPECT_FALSE(enabled[20]) << "no input file yet";
  EXPECT_FALSE(enabled[6]);
  EXPECT_FALSE(enabled[11]);
  EXPECT_FALSE(enabled[55]);
  EXPECT_FALSE(window_->menuChecked[55]) << "the first menu state unchecks the probe";
  EXPECT_FALSE(enabled[40]);
  EXPECT_TRUE(enabled[7]);
  EXPECT_FALSE(enabled[65]);
  EXPECT_TRUE((window_->popupEnabled[{1, 5}])) << "AM: Start at Subcarrier is enabled";
}

TEST_F(MainWindowTest, RefusedInputKeepsStartProcessingGrayed) {
  StartIn("ui-refused-input", Configuration());
  const auto header = acquisition::BuildWaveHeader(1, 0);
  std::vector<uint8_t> bytes(header.begin(), header.end());
  bytes[24] = 0x22;  // 22050 Hz
  bytes[25] = 0x56;
  std::ofstream("wrong.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  window_->fileChoices.push_back("wrong.wav");
  main_->OnCommand(5);
  EXPECT_EQ(window_->messages.back().text, resources::LoadString(1));
  EXPECT_FALSE(window_->menuEnabled[20]);
  EXPECT_EQ(window_->fileRequests.back().title, "Open Wave Input");
}

class FileRunInWindow : public UiFixture {
 protected:
  void SetUp() override {
    if (!test::HaveShared()) GTEST_SKIP() << "../shared/golden is absent: no recording to decode";
    StartIn("ui-file-run", Configuration());
    window_->fileChoices.push_back((test::SharedDir() / "golden" / "apt-basic.wav").string());
    main_->OnCommand(5);
    ASSERT_TRUE(window_->menuEnabled[20]);
  }
};

TEST_F(FileRunInWindow, MenuDuringTheRunAllowsOnlyTheRunControls) {
  bool checked = false;
  window_->events.push_back([&] {
    EXPECT_TRUE(window_->menuEnabled[30]);
    EXPECT_FALSE(window_->menuEnabled[20]);
    EXPECT_FALSE((window_->popupEnabled[{1}]));
    EXPECT_FALSE((window_->popupEnabled[{3}]));
    // A command that is not a run control is ignored during the run.
    main_->OnCommand(5);
    EXPECT_TRUE(window_->fileChoices.empty() || window_->fileRequests.size() == 1);
    EXPECT_FALSE(main_->OnCloseRequest());
    EXPECT_EQ(window_->messages.back().text, resources::LoadString(12));
    checked = true;
  });
  main_->OnCommand(20);
  EXPECT_TRUE(checked);
  EXPECT_EQ(window_->fileRequests.size(), 1u);
  EXPECT_TRUE(window_->menuEnabled[6]) << "a picture: Save as is enabled";
  EXPECT_TRUE(main_->OnCloseRequest());
}

TEST_F(FileRunInWindow, StopKeepsTheRowsDecodedSoFar) {
  for (int i = 0; i < 10; ++i) window_->events.push_back([] {});
  window_->events.push_back([&] { main_->OnCommand(30); });
  main_->OnCommand(20);
  EXPECT_EQ(program().run.status.runCount, 11);
  EXPECT_EQ(program().picture.pictureValid, 1);
  EXPECT_GT(program().picture.linesInPicture, 0);
  EXPECT_LT(program().picture.linesInPicture, 58);
}

TEST_F(FileRunInWindow, AbortDiscardsThePictureAndTheInput) {
  for (int i = 0; i < 10; ++i) window_->events.push_back([] {});
  window_->events.push_back([&] { main_->OnCommand(98); });
  main_->OnCommand(20);
  EXPECT_EQ(program().picture.pictureValid, 0);
  EXPECT_EQ(program().run.waveInputReady, 0);
  EXPECT_FALSE(window_->menuEnabled[20]);
  EXPECT_FALSE(window_->menuEnabled[6]);
  EXPECT_NE(std::find(window_->titles.begin(), window_->titles.end(), "STOP"),
            window_->titles.end());
}

}  // namespace
}  // namespace tolma::ui
