// The window's file run and tolma-cli decode draw the same picture of a
// recording: one block rule and one decoder below both.
#include <cstdlib>
#include <string>
#include <vector>

#include "acquisition/wave_fixture.h"
#include "cli/cli_run.h"
#include "resources/command_id.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

class SamePictureTest : public UiFixture {};

// A 15-minute pass holds more rows than the 1024 KB block of the window's
// tolma.dat: both programs grow the block to the whole recording.
TEST_F(SamePictureTest, AFifteenMinutePassGivesTheBmpOfTolmaCli) {
  StartIn("ui-same-picture", Configuration());
  synth::AptOptions o;
  o.lines = 1800;
  o.snrDb = 30;
  o.seed = 5;
  const std::vector<uint8_t> wave = *synth::EncodeWave(synth::SynthesiseApt(o).samples, 8);
  test::WriteBytes(dir_ / "pass.wav", wave);

  window_->fileChoices.push_back("pass.wav");
  main_->OnCommand(resources::kWaveInputFile);
  main_->OnCommand(resources::kStartProcessing);
  window_->fileChoices.push_back("window.bmp");
  main_->OnCommand(resources::kSaveAs);
  const std::vector<uint8_t> fromWindow = test::ReadBytes((dir_ / "window.bmp").string());
  ASSERT_FALSE(fromWindow.empty());
  EXPECT_GT(test::Bmp{fromWindow}.Height(), 1700) << "the whole pass, not the first 1048 rows";

  // tolma-cli beside the same tolma.dat, and in a folder without one.
  const std::string here =
      "cd '" + dir_.string() + "' && '" + test::CliPath() + "' decode pass.wav -o cli.bmp --quiet";
  ASSERT_EQ(std::system(here.c_str()), 0);
  EXPECT_EQ(test::ReadBytes((dir_ / "cli.bmp").string()), fromWindow);
  const test::CliFolder bare("ui-same-picture-bare");
  test::WriteBytes(bare.dir / "pass.wav", wave);
  ASSERT_EQ(bare.Run("decode pass.wav -o cli.bmp --quiet").exitCode, 0);
  EXPECT_EQ(test::ReadBytes((bare.dir / "cli.bmp").string()), fromWindow);
}

}  // namespace
}  // namespace tolma::ui
