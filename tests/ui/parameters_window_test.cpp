// The Decoding Parameters dialog as the window opens it: a tip on every
// field, Cancel that puts the parameters back, no button for an empty preset.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "resources/command_id.h"
#include "resources/dialog_template.h"
#include "ui/ui_fixture.h"

namespace tolma::ui {
namespace {

using resources::DialogControl;

// Each test calls StartIn itself, because the tolma.dat it needs differs.
class ParametersWindowTest : public UiFixture {};

TEST_F(ParametersWindowTest, EveryFieldHasATipWithItsName) {
  for (const DialogControl& c : resources::ParametersDialogTemplate().controls) {
    // Push buttons 101 to 112, the presets, are left out; higher ids count, so button 130 needs a
    // tip and button 112 does not.
    const bool field = c.kind == DialogControl::Kind::Edit ||
                       c.kind == DialogControl::Kind::CheckBox ||
                       c.kind == DialogControl::Kind::CheckBoxTextLeft ||
                       (c.kind == DialogControl::Kind::PushButton && c.id > 112) ||
                       c.kind == DialogControl::Kind::DefaultPushButton;
    if (!field) continue;
    EXPECT_FALSE(c.tip.empty()) << "control " << c.id << " \"" << c.text << "\"";
  }
}

TEST_F(ParametersWindowTest, CancelPutsBackWhatTheDialogChanged) {
  StartIn("ui-parameters-cancel", Configuration());
  const config::ParameterSet before = program().parameters;
  // The script runs inside the OnCommand call that opens the dialog, so it has to be set first.
  window_->dialogScript = [](platform::headless::HeadlessDialog& d) {
    d.Type(351, "2080");
    d.Press(130);  // FM
    d.Press(1);
  };
  main_->OnCommand(resources::kParameters);
  EXPECT_EQ(program().parameters.pixelsPerLine, before.pixelsPerLine);
  EXPECT_EQ(program().parameters.fmMode, 0);
  // The second pair of parentheses keeps the comma of {1, 5} from splitting the macro's argument.
  EXPECT_TRUE((window_->popupEnabled[{1, 5}])) << "AM again: Start at Subcarrier is back";

  window_->dialogScript = [](platform::headless::HeadlessDialog& d) { d.Type(351, "2080"); };
  main_->OnCommand(resources::kParameters);
  EXPECT_EQ(program().parameters.pixelsPerLine, 2080) << "OK keeps the change";
}

// The example fills nine of the twelve presets: the other three buttons go.
TEST_F(ParametersWindowTest, EmptyPresetsGetNoButton) {
  std::ifstream example(std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat");
  std::stringstream text;
  text << example.rdbuf();
  // StartIn writes the example's text as the tolma.dat of the test's own folder, so the window
  // starts with its presets.
  StartIn("ui-parameters-presets", text.str());
  std::map<int, bool> shown;
  window_->dialogScript = [&shown](platform::headless::HeadlessDialog& d) { shown = d.shown; };
  main_->OnCommand(resources::kParameters);
  for (int id = 101; id <= 112; ++id) {
    // Ids count from 101 and presets from 0: 101 is preset 0, 112 is preset 11.
    const char* name = program().presets[static_cast<size_t>(id - 101)].NameText();
    EXPECT_EQ(shown[id], name[0] != '\0') << id;
  }
  // Fixed ends, because the loop alone would also pass with no names and no buttons at all.
  EXPECT_TRUE(shown[101]);
  EXPECT_FALSE(shown[112]);
}

}  // namespace
}  // namespace tolma::ui
