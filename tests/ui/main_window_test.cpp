// The window procedure with a headless window: start-up, the commands that
// steer a file run, and the menu state in each mode.
#include <cstdlib>
#include <fstream>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "acquisition/wave_header.h"
#include "resources/command_id.h"
#include "resources/string_table.h"
#include "support/decode_harness.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"
#include "ui/no_line_hint.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

using platform::MessageAnswer;

// Replies are queued in the headless window before the command that asks for them: fileChoices for
// file dialogs, answers for questions. In these tests command 5 chooses the input file, 20 runs
// it, 30 stops and 98 aborts the run, and 82 switches enhanced decoding.
class MainWindowTest : public UiFixture {};

// Without tolma.dat the example that comes with the program is offered; the
// program goes on only with the copy.
TEST_F(MainWindowTest, WithoutConfigurationTheExampleIsOfferedForCopying) {
  const std::filesystem::path example = std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat";
  struct Case {
    const char* name;
    bool haveExample;
    MessageAnswer answer;
  };
  // Taken before the loop, as each round changes the working directory; taken inside, it would
  // hold the folder of an earlier round.
  previous_ = std::filesystem::current_path();
  // The first case carries No although its message has only an Ok button, so that copied below
  // comes out false for it.
  for (const Case c :
       {Case{"no-example", false, MessageAnswer::No}, Case{"declined", true, MessageAnswer::No},
        Case{"copied", true, MessageAnswer::Yes}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::current_path(test::TempDir(std::string("ui-no-config-") + c.name));
    platform::headless::HeadlessWindow window;
    window.answers.push_back(c.answer);
    // An empty path means that there is no example to offer.
    MainWindow main(window, nullptr, c.haveExample ? example : std::filesystem::path());
    // Creation succeeds even when the user declines. The refusal shows in closeRequested and in
    // the missing program, not in the return value.
    EXPECT_TRUE(main.OnCreate());
    ASSERT_FALSE(window.messages.empty());
    const auto& first = window.messages.front();
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the string.
    EXPECT_EQ(first.text.rfind(resources::LoadString(23), 0), 0u) << first.text;
    EXPECT_NE(first.text.find(std::filesystem::current_path().string()), std::string::npos)
        << "says where tolma.dat is looked for: " << first.text;
    const bool copied = c.answer == MessageAnswer::Yes;
    EXPECT_EQ(first.buttons,
              c.haveExample ? platform::MessageButtons::YesNo : platform::MessageButtons::Ok);
    if (c.haveExample) {
      EXPECT_NE(first.text.find(example.string()), std::string::npos) << first.text;
    }
    EXPECT_EQ(window.closeRequested, !copied);
    EXPECT_EQ(main.program() != nullptr, copied);
    // The relative name refers to the folder of this round, which is why every case gets a folder
    // of its own.
    EXPECT_EQ(std::filesystem::exists("tolma.dat"), copied);
    if (copied) {
      // The question is the only message: a successful copy is not announced, and start-up goes on
      // in the same call.
      EXPECT_EQ(window.messages.size(), 1u);
      EXPECT_EQ(test::ReadBytes("tolma.dat"), test::ReadBytes(example.string()));
      EXPECT_TRUE(std::filesystem::is_directory("wav"));
      EXPECT_TRUE(std::filesystem::is_directory("bmp"));
      EXPECT_EQ(window.title, "Tolma Wettersatelliten-Dekodierung");
    } else {
      EXPECT_EQ(window.messages.back().icon, platform::MessageIcon::Stop);
      main.OnCommand(20);  // nothing to act on, nothing breaks
    }
  }
}

// The question about the desktop menu waits until the window is on the screen.
TEST_F(MainWindowTest, FirstStartMarksTheFileAndAsksForRegistrationOnceShown) {
  StartIn("ui-first-start", Configuration("-1 1 1 1 0"));
  EXPECT_EQ(window_->title, "Tolma test");
  std::ifstream in(dir_ / "tolma.dat", std::ios::binary);
  // Start-up has changed the file on disk, and its first byte must now be a blank. get() returns
  // that byte as it is, where the >> operator would skip white space.
  EXPECT_EQ(in.get(), ' ');
  EXPECT_TRUE(window_->messages.empty()) << "nothing is asked before the window is up";
  // Called twice in this test: the first call asks, the second must add no message.
  main_->OnShown();
  ASSERT_EQ(window_->messages.size(), 1u) << "No was answered: nothing else is shown";
  EXPECT_EQ(window_->messages[0].text, resources::LoadString(31));
  EXPECT_EQ(window_->messages[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(window_->messages[0].caption, std::optional<std::string>("Tolma"));
  main_->OnShown();
  EXPECT_EQ(window_->messages.size(), 1u) << "asked once";
}

// Yes registers the program in a desktop menu of the test's own.
TEST_F(MainWindowTest, FirstStartWithYesRegistersTheProgram) {
  dir_ = test::TempDir("ui-first-start-yes");
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  // Both variables are set before the window exists and point into the test folder, so the
  // registration writes there and not into the menu of the user running the tests.
  setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  std::ofstream(dir_ / "tolma.dat", std::ios::binary) << Configuration("-1 1 1 1 0");
  window_ = std::make_unique<platform::headless::HeadlessWindow>();
  // The answer has to be waiting before OnShown, which asks the question.
  window_->answers.push_back(MessageAnswer::Yes);
  main_ = std::make_unique<MainWindow>(*window_);
  ASSERT_TRUE(main_->OnCreate());
  main_->OnShown();
  EXPECT_EQ(window_->messages.back().text, resources::LoadString(43));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "applications" / "tolma.desktop"));
  // The environment belongs to the whole process, so the variables are removed for the tests that
  // follow.
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MainWindowTest, IdleMenuAfterStartHasNoPictureCommands) {
  StartIn("ui-menu-idle", Configuration());
  // A reference, so the checks read the window's own state and not a copy.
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
  // The key is a path through the menu, here entry 5 of popup 1. The extra parentheses keep the
  // preprocessor from splitting the macro argument at the comma inside the braces.
  EXPECT_TRUE((window_->popupEnabled[{1, 5}])) << "AM: Start at Subcarrier is enabled";
}

// What is no recording at all is refused with the program's message, and
// the status bar says what the converter found.
TEST_F(MainWindowTest, RefusedInputKeepsStartProcessingGrayed) {
  StartIn("ui-refused-input", Configuration());
  std::ofstream("notes.wav", std::ios::binary) << std::string(200, 'x');
  window_->fileChoices.push_back("notes.wav");
  main_->OnCommand(5);
  EXPECT_EQ(window_->messages.back().text, resources::LoadString(1));
  EXPECT_FALSE(window_->menuEnabled[20]);
  EXPECT_EQ(window_->fileRequests.back().title, "Open Wave Input");
  EXPECT_EQ(window_->statusText.rfind("notes.wav: ", 0), 0u) << window_->statusText;
  EXPECT_FALSE(window_->menuVisible[resources::kRecentFile1]) << "only what opened is recent";
}

// Silence decodes no line: the window says so and what to try, with the
// recording's name as the caption of the run's result.
TEST_F(MainWindowTest, AFileRunWithoutALineSaysWhyAndWhatToTry) {
  StartIn("ui-no-line", Configuration());
  const int32_t dataBytes = 4 * 8192;
  const auto header = acquisition::BuildWaveHeader(1, dataBytes);
  std::vector<uint8_t> bytes(header.begin(), header.end());
  bytes.resize(bytes.size() + dataBytes, 128);
  test::WriteBytes("silence.wav", bytes);
  window_->fileChoices.push_back("silence.wav");
  main_->OnCommand(5);
  const size_t before = window_->messages.size();
  main_->OnCommand(20);
  EXPECT_EQ(program().picture.pictureValid, 0);
  ASSERT_EQ(window_->messages.size(), before + 1);
  const auto& hint = window_->messages.back();
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(hint.text, NoLineText("silence.wav", folder, false));
  EXPECT_EQ(hint.caption, std::optional<std::string>("silence.wav"));
  EXPECT_EQ(hint.icon, platform::MessageIcon::Exclamation);
  for (const std::string& advice :
       {std::string("Recording \xE2\x96\xB8 Manual Sync"),
        "cd " + folder + " &&\n    tolma --input silence.wav --realtime\n",
        std::string("Edit \xE2\x96\xB8 Enhanced Decoding")}) {
    EXPECT_NE(hint.text.find(advice), std::string::npos) << advice;
  }
  // The replay command pastes into a shell whatever the names hold.
  EXPECT_NE(NoLineText("it's here.wav", "/tmp/a b", false)
                .find("cd '/tmp/a b' &&\n    tolma --input 'it'\\''s here.wav' --realtime\n"),
            std::string::npos);
  // With Enhanced Decoding on, it is not offered again.
  const std::string enhanced = NoLineText("silence.wav", folder, true);
  EXPECT_EQ(enhanced.find("then Start Processing again"), std::string::npos) << enhanced;
  EXPECT_NE(enhanced.find("Enhanced Decoding was on"), std::string::npos) << enhanced;
}

// Edit > Enhanced Decoding is a checked item; the file runs set up while it
// is checked decode a pass too weak for the exact decoder.
TEST_F(MainWindowTest, EnhancedDecodingChoosesTheDecoderOfTheFileRuns) {
  StartIn("ui-enhanced", Configuration());
  synth::AptOptions o;
  o.lines = 30;
  o.snrDb = 0;
  o.seed = 4;
  o.leadSeconds = o.tailSeconds = 1;
  test::WriteBytes("weak.wav", *synth::EncodeWave(synth::SynthesiseApt(o).samples, 8));
  EXPECT_FALSE(window_->menuChecked[82]);
  for (const bool enhanced : {false, true, false}) {
    SCOPED_TRACE(enhanced ? "enhanced" : "exact");
    if (program().enhancedDecoding != enhanced) main_->OnCommand(82);
    EXPECT_EQ(window_->menuChecked[82], enhanced);
    window_->fileChoices.push_back("weak.wav");
    main_->OnCommand(5);
    main_->OnCommand(20);
    EXPECT_EQ(program().picture.pictureValid, enhanced ? 1 : 0);
    if (enhanced) {
      EXPECT_GE(program().picture.linesInPicture, o.lines - 1);
    }
  }
}

// Edit > Automatic Fax Mode is a checked item; a file run set up while it
// is checked takes a broadcast as stations send it, whatever the parameters
// (here APT's), at the width of its IOC.
TEST_F(MainWindowTest, AutomaticFaxModeDecodesABroadcastOfAnyMode) {
  StartIn("ui-automatic-fax", Configuration());
  synth::WefaxOptions o;
  o.ioc = 288;
  o.lpm = 60;
  o.lines = 20;
  o.phasingLines = 15;
  o.pattern = synth::Pattern::Checker;
  test::WriteBytes("fax.wav", *synth::EncodeWave(synth::SynthesiseWefax(o).samples, 16));
  EXPECT_FALSE(window_->menuChecked[83]);
  main_->OnCommand(83);
  EXPECT_TRUE(window_->menuChecked[83]);
  window_->fileChoices.push_back("fax.wav");
  main_->OnCommand(5);
  main_->OnCommand(20);
  ASSERT_EQ(program().picture.pictureValid, 1);
  EXPECT_EQ(program().picture.pictureWidth, 905);
  EXPECT_NEAR(program().picture.linesInPicture, o.lines, 1);
}

class FileRunInWindow : public UiFixture {
 protected:
  void SetUp() override {
    TOLMA_NEED_SHARED("golden/apt-basic.wav");
    StartIn("ui-file-run", Configuration());
    window_->fileChoices.push_back((test::SharedDir() / "golden" / "apt-basic.wav").string());
    main_->OnCommand(5);
    ASSERT_TRUE(window_->menuEnabled[20]);
  }
};

TEST_F(FileRunInWindow, MenuDuringTheRunAllowsOnlyTheRunControls) {
  // Proves that the callback ran; otherwise its expectations could be passed over without a
  // failure.
  bool checked = false;
  window_->events.push_back([&] {
    EXPECT_TRUE(window_->menuEnabled[30]);
    EXPECT_FALSE(window_->menuEnabled[20]);
    EXPECT_FALSE((window_->popupEnabled[{1}]));
    EXPECT_FALSE((window_->popupEnabled[{3}]));
    // A command that is not a run control is ignored during the run.
    main_->OnCommand(5);
    EXPECT_TRUE(window_->fileChoices.empty() || window_->fileRequests.size() == 1);
    // Closing is refused with a message during the run, and the same call succeeds once the run
    // has ended.
    EXPECT_FALSE(main_->OnCloseRequest());
    EXPECT_EQ(window_->messages.back().text, resources::LoadString(12));
    checked = true;
  });
  main_->OnCommand(20);
  EXPECT_TRUE(checked);
  // This is still the request from SetUp, so command 5 during the run opened no second dialog.
  EXPECT_EQ(window_->fileRequests.size(), 1u);
  EXPECT_TRUE(window_->menuEnabled[6]) << "a picture: Save as is enabled";
  EXPECT_TRUE(main_->OnCloseRequest());
}

TEST_F(FileRunInWindow, StopKeepsTheRowsDecodedSoFar) {
  // Ten empty callbacks let the run advance before the eleventh stops it, which agrees with the
  // runCount of 11 below.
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
  // Abort also drops the chosen input, so the start command stays disabled, whereas a stop keeps
  // the picture made so far.
  EXPECT_EQ(program().run.waveInputReady, 0);
  EXPECT_FALSE(window_->menuEnabled[20]);
  EXPECT_FALSE(window_->menuEnabled[6]);
  // The whole history of titles is searched, since a later title may have replaced this one by the
  // time the run returns.
  EXPECT_NE(std::find(window_->titles.begin(), window_->titles.end(), "STOP"),
            window_->titles.end());
  EXPECT_TRUE(window_->messages.empty()) << "a run stopped by hand needs no hint";
}

}  // namespace
}  // namespace tolma::ui

namespace tolma::ui {
namespace {

// The edit tools say in the status bar what the next click does, and the
// hint goes when the tool is laid down.
TEST_F(MainWindowTest, ToolsSayWhatTheNextClickDoes) {
  StartIn("ui-tool-hints", Configuration());
  program().picture.pictureValid = 1;
  main_->OnCommand(resources::kCorrectX);
  EXPECT_EQ(window_->statusText.rfind("Correct x: click the column", 0), 0u) << window_->statusText;
  main_->OnCommand(resources::kCorrectX);
  EXPECT_EQ(window_->statusText, "");
  main_->OnCommand(resources::kSubstituteLine);
  EXPECT_EQ(window_->statusText, "Substitute Line: click the damaged row");
  main_->OnLeftButtonUp(10, 10);
  EXPECT_EQ(window_->statusText, "Substitute Line: now click the row to copy over it");
  main_->OnCommand(resources::kSubstituteLine);
  EXPECT_EQ(window_->statusText, "");
}

}  // namespace
}  // namespace tolma::ui
