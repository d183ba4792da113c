// UpdateMenuState by run mode and picture state, on a headless window.
#include <gtest/gtest.h>

#include "support/decode_harness.h"
#include "ui/menu_state.h"

namespace tolma::ui {
namespace {

// Checks the menu state that UpdateMenuState leaves on a headless window, first during a live
// decode run and then when idle. A test writes the run mode, picture, probe and parameter fields
// straight into the harness's program, calls Update, and reads the window's recorded flags. The
// same call also changes its inputs: it can clear the probe mode and the armed tools, so those are
// checked afterwards too.
class MenuStateTest : public ::testing::Test {
 protected:
  acquisition::Program& p() { return *h.program; }
  platform::headless::HeadlessWindow& w() { return h.window; }
  void Update() { UpdateMenuState(p(), tools); }
  test::Harness h;
  ToolState tools;
};

TEST_F(MenuStateTest, OtherRunLeavesOnlyTheRecordingMenu) {
  p().run.status.runMode = engine::RunActive | engine::RunLiveDecode;
  Update();
  EXPECT_FALSE((w().popupEnabled[{0}]));
  EXPECT_TRUE((w().popupEnabled[{1}]));
  for (int popup : {2, 3, 5, 6}) EXPECT_FALSE((w().popupEnabled[{popup}])) << popup;
  // The arriving picture can be zoomed and fitted; the run goes on as it is.
  EXPECT_TRUE((w().popupEnabled[{4}]));
  for (int id : {11, 12, 13, 14, 16, 18, 19}) EXPECT_TRUE(w().menuEnabled[id]) << id;
  for (int id : {9, 21, 22, 23, 24}) EXPECT_FALSE(w().menuEnabled[id]) << id;
  EXPECT_TRUE(w().menuEnabled[29]);
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
  EXPECT_FALSE((w().popupEnabled[{1, 5}]));
  EXPECT_FALSE((w().popupEnabled[{1, 6}]));
  EXPECT_FALSE(w().menuEnabled[65]);
  EXPECT_FALSE(w().menuEnabled[66]);
}

TEST_F(MenuStateTest, IdleFollowsThePictureTheProbeAndTheMode) {
  struct Case {
    int16_t pictureValid, probeMode, calibValid, fmMode;
  };
  // The last case leaves the probe on without a picture, so the update itself has to switch it
  // off.
  for (const Case c :
       {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{1, 1, 1, 0}, Case{1, 0, 1, 1}, Case{0, 1, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.pictureValid << c.probeMode << c.calibValid << c.fmMode);
    p().picture.pictureValid = c.pictureValid;
    p().view.probeMode = c.probeMode;
    p().picture.calibValid = c.calibValid;
    p().parameters.fmMode = c.fmMode;
    // Armed again for each case, because the previous update has already cleared both fields.
    tools.correctXMode = 1;
    tools.substituteStep = 2;
    Update();
    EXPECT_EQ(tools.correctXMode, 0) << "an armed tool is disarmed";
    EXPECT_EQ(tools.substituteStep, 0);
    for (int id : {6, 11, 12, 13, 14, 16, 17, 18, 19})
      EXPECT_EQ(w().menuEnabled[id], c.pictureValid != 0);
    EXPECT_EQ(w().menuEnabled[55], c.pictureValid != 0);
    // Worked out from the case, not from the view, whose probeMode the update may have reset: only
    // 1, 1, 1, 0 gives true.
    const bool probing = c.pictureValid != 0 && c.probeMode != 0;
    EXPECT_EQ(w().menuChecked[55], probing);
    EXPECT_EQ(p().view.probeMode != 0, probing) << "no picture: the probe goes off";
    EXPECT_EQ(w().menuEnabled[80], c.pictureValid != 0 && !probing);
    // With a picture they can be chosen: without values they say how to have them.
    EXPECT_EQ(w().menuEnabled[40], c.calibValid != 0 || c.pictureValid != 0);
    EXPECT_EQ(w().menuEnabled[50], c.calibValid != 0 || c.pictureValid != 0);
    EXPECT_EQ((w().popupEnabled[{1, 5}]), c.fmMode == 0) << "Start at Subcarrier is AM only";
    EXPECT_TRUE(w().menuEnabled[7]);
    // Holds in the probing case too, where the probe stays on.
    EXPECT_EQ(p().view.cursorState, 0);
  }
}

}  // namespace
}  // namespace tolma::ui
