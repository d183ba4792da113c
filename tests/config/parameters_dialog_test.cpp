/*
 * Drives ParametersDialog through a headless dialog, pressing and typing into controls by number
 * as a user would. The procedure works on the fixture's own parameters, presets and selection, so
 * a test can check the shown texts and the stored values side by side. Records are filled before
 * Open, which shows them in the controls. Much of what is checked comes from edits being read back
 * after they are set: what an edit shows is what the parameter then holds, unless the current mode
 * makes that edit inactive.
 */
#include "config/parameters_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "config/edit_numbers.h"
#include "platform/headless/headless_dialog.h"
#include "resources/dialog_template.h"

namespace tolma::config {
namespace {

// The last byte of the name array holds the length, so a name must be shorter than the array.
// Clearing the array first removes the rest of a longer earlier name.
void Name(Preset& p, std::string_view name) {
  p.name = {};
  std::copy(name.begin(), name.end(), p.name.begin());
  p.name.back() = static_cast<char>(name.size());
}

class ParametersDialogTest : public ::testing::Test {
 protected:
  // Some tests call this again after changing params, to show the new values in the same dialog.
  void Open() { procedure.OnInitDialog(dialog); }
  const std::string& Text(int id) { return dialog.texts[id]; }
  bool Checked(int id) { return dialog.checks[id]; }

  ParameterSet params;
  PresetTable presets{};
  PresetSelection selection;
  // Stays empty until the callback runs, so a missing call can be told from a call with false.
  std::optional<bool> subcarrierStartEnabled;
  // Members are built in the order of declaration: the records must come before the procedure that
  // refers to them, and the procedure before the dialog that takes it. 1024 is the bitmap size in
  // kBytes behind the 1048 lines expected in edit 353.
  ParametersDialog procedure{params, presets, selection, 1024,
                             [this](bool enabled) { subcarrierStartEnabled = enabled; }};
  platform::headless::HeadlessDialog dialog{resources::ParametersDialogTemplate(), procedure};
};

TEST_F(ParametersDialogTest, PresetButtonAppliesItsPresetAndMarksIt) {
  Name(presets[0], "NOAA");
  Name(presets[2], "METEOSAT");
  presets[2].burstHz = 1600.0f;
  presets[2].pixelsPerLine = 800;
  Open();
  EXPECT_EQ(Text(101), "NOAA");
  EXPECT_EQ(Text(104), "");  // a preset the file never reached
  dialog.Press(101);
  EXPECT_EQ(Text(101), "*NOAA*");

  // Buttons count from 101, so 103 stands for index 2. The asterisks must move along, leaving the
  // earlier button with its plain name.
  dialog.Press(103);
  EXPECT_EQ(selection.currentPreset, 2);
  EXPECT_EQ(Text(103), "*METEOSAT*");
  EXPECT_EQ(Text(101), "NOAA");
  EXPECT_EQ(params.burstHz, 1600.0f);
  EXPECT_EQ(Text(240), "1600.0");
  EXPECT_EQ(Text(351), "800");
}

TEST_F(ParametersDialogTest, ShownValuesTakeThePrecisionOfTheirFormat) {
  presets[0].amplitude1 = 1.234f;
  presets[0].basicAmplitude = 2.567f;
  presets[0].afcGain = 0.0000123f;
  // The lock has to be on, or edit 225 would show "N/A" and afcGain would not be read back from
  // it.
  presets[0].lockMode = 1;
  presets[0].pixelsPerLine = 1000;
  Open();
  dialog.Press(101);
  EXPECT_EQ(Text(262), "1.23");
  // 1.234 is shown as "1.23" and read back, so the parameter loses the digits that the format
  // drops.
  EXPECT_EQ(params.amplitude1, 1.23f);
  EXPECT_EQ(params.basicAmplitude, 2.57f);
  EXPECT_EQ(Text(225), "0.00001");
  EXPECT_EQ(params.afcGain, 0.00001f);
}

// Edit 150 serves two parameters: basicAmplitude in AM and blackHz in FM. Each must keep its value
// while the edit shows the other.
TEST_F(ParametersDialogTest, FmReadsEdit150AsBlackAndGraysSubcarrierStart) {
  params.lockMode = 2;
  params.syncDemod = 1;
  params.blackHz = 1500.27f;
  Open();
  EXPECT_EQ(subcarrierStartEnabled, true);
  EXPECT_TRUE(Checked(201));

  dialog.Press(130);
  EXPECT_EQ(Text(130), "FM");
  EXPECT_EQ(Text(151), "Hz Black ");
  EXPECT_EQ(Text(150), "1500.3");
  // 1500.27 is shown with one decimal and read back as 1500.3.
  EXPECT_EQ(params.blackHz, 1500.3f);
  EXPECT_EQ(params.basicAmplitude, 1.5f);
  EXPECT_EQ(params.lockMode, 0);
  EXPECT_EQ(params.syncDemod, 0);
  EXPECT_FALSE(Checked(200));
  EXPECT_FALSE(Checked(201));
  EXPECT_EQ(Text(220), "N/A");
  EXPECT_EQ(subcarrierStartEnabled, false);
  // Edit 180 shows 144000 / lineLength in FM, here 144000 / 1200.
  EXPECT_EQ(Text(180), "120.000");
  dialog.Type(150, "1600");
  EXPECT_EQ(params.blackHz, 1600.0f);
  EXPECT_EQ(params.basicAmplitude, 1.5f);

  dialog.Press(130);
  EXPECT_EQ(Text(130), "AM");
  EXPECT_EQ(Text(150), "1.50");
  EXPECT_EQ(subcarrierStartEnabled, true);
  // Going back to AM does not bring back the lock and syncDemod that FM cleared.
  EXPECT_EQ(params.lockMode, 0);
  EXPECT_EQ(params.syncDemod, 0);
}

TEST_F(ParametersDialogTest, FmEdit180TakesLinesPerMinuteAboveOne) {
  params.fmMode = 1;
  params.lineLength = 1000.0f;
  Open();
  EXPECT_EQ(Text(180), "144.000");
  // Opening must not shift the value: 144000 / 1000 is shown as 144.000, which reads back as 1000.
  EXPECT_EQ(params.lineLength, 1000.0f);
  struct Case {
    const char* typed;
    float lineLength;
  };
  // The cases run in order on the same dialog. "1" and "0" are ignored and keep the 1200 set by
  // "120", and the empty text keeps the 1600 set by "90".
  for (const Case& c : {Case{"120", 1200.0f}, Case{"1", 1200.0f}, Case{"0", 1200.0f},
                        Case{"90", 1600.0f}, Case{"", 1600.0f}}) {
    dialog.Type(180, c.typed);
    EXPECT_EQ(params.lineLength, c.lineLength) << c.typed;
  }
}

// A line length of 1 or less has no rate to show; a number there would be read
// back as a rate and replace the line length.
TEST_F(ParametersDialogTest, FmWithoutLineLengthShowsNoRateAndKeepsIt) {
  params.fmMode = 1;
  params.lineLength = 0.0f;
  Open();
  EXPECT_EQ(Text(180), "N/A");
  EXPECT_EQ(params.lineLength, 0.0f);
}

TEST_F(ParametersDialogTest, SyncDemodAndLineLengthCorrectionNeedTheLock) {
  Open();
  // Without the lock these presses have no effect, and the boxes must be clear again afterwards.
  dialog.Press(210);
  EXPECT_FALSE(Checked(210));
  EXPECT_EQ(params.syncDemod, 0);
  dialog.Press(201);
  EXPECT_EQ(params.lockMode, 0);
  EXPECT_FALSE(Checked(201));

  dialog.Press(200);
  EXPECT_EQ(params.lockMode, 1);
  EXPECT_EQ(Text(220), "0.98000");
  // Box 200 switches lockMode between 0 and 1, and box 201 raises 1 to 2. Turning off 200 from 2
  // therefore clears 201 as well, and takes syncDemod with it.
  dialog.Press(201);
  EXPECT_EQ(params.lockMode, 2);
  EXPECT_TRUE(Checked(201));
  dialog.Press(210);
  EXPECT_EQ(params.syncDemod, 1);
  EXPECT_TRUE(Checked(210));

  dialog.Press(200);
  EXPECT_EQ(params.lockMode, 0);
  EXPECT_FALSE(Checked(201));
  EXPECT_EQ(params.syncDemod, 0);
  EXPECT_FALSE(Checked(210));
  EXPECT_EQ(Text(220), "N/A");
  EXPECT_EQ(Text(225), "N/A");
}

// Box 210 stands for the value 1 alone, so 2 shows as clear. Pressing it then gives 1 and not 0;
// the lock in the preset is needed for that 1 to be kept.
TEST_F(ParametersDialogTest, MagnitudeSyncDemodShowsClearAndPressingMakesOne) {
  presets[0].lockMode = 1;
  presets[0].syncDemod = 2;
  Open();
  dialog.Press(101);
  EXPECT_EQ(params.syncDemod, 2);
  EXPECT_FALSE(Checked(210));
  dialog.Press(210);
  EXPECT_EQ(params.syncDemod, 1);
  EXPECT_TRUE(Checked(210));
}

TEST_F(ParametersDialogTest, FaxSyncModesExcludeEachOtherAndOwnThePolarity) {
  Open();
  EXPECT_EQ(Text(232), " ");
  // With no fax sync mode the polarity button does nothing and its label is blank.
  dialog.Press(232);
  EXPECT_EQ(params.syncPolarity, 1.0f);
  EXPECT_EQ(Text(232), " ");

  dialog.Press(230);
  EXPECT_EQ(params.faxSyncMode, 1);
  EXPECT_TRUE(Checked(230));
  EXPECT_EQ(Text(240), "N/A");
  EXPECT_EQ(Text(232), "bk-wh");
  // Edit 240 is inactive while a fax sync mode is on, so the typed number must not reach burstHz.
  dialog.Type(240, "2000");
  EXPECT_EQ(params.burstHz, 1040.0f);
  dialog.Press(232);
  EXPECT_EQ(params.syncPolarity, -1.0f);
  EXPECT_EQ(Text(232), "wh-bk");

  // Choosing the other mode clears the first box but keeps the polarity chosen before.
  dialog.Press(231);
  EXPECT_EQ(params.faxSyncMode, 2);
  EXPECT_FALSE(Checked(230));
  EXPECT_TRUE(Checked(231));
  EXPECT_EQ(Text(232), "wh-bk");

  dialog.Press(231);
  EXPECT_EQ(params.faxSyncMode, 0);
  EXPECT_FALSE(Checked(231));
  EXPECT_EQ(Text(232), " ");
  EXPECT_EQ(Text(240), "1040.0");
  dialog.Press(232);
  // The polarity of -1 outlasts the mode, though the blank label no longer shows it.
  EXPECT_EQ(params.syncPolarity, -1.0f);
  EXPECT_EQ(Text(232), " ");
}

TEST_F(ParametersDialogTest, PixelsPerLineIsClampedButTheEditKeepsTheText) {
  Open();
  EXPECT_EQ(Text(352), "318");
  EXPECT_EQ(Text(353), "1048");
  dialog.Type(351, "5");
  EXPECT_EQ(params.pixelsPerLine, 10);
  // Writing 10 back into the edit would disturb typing: the first digit of 500 would already be
  // replaced.
  EXPECT_EQ(Text(351), "5");
  // The other two figures follow the clamped width of 10: 10 / pi is 3.18, and rows of 12 bytes
  // would fit far more than the cap of 8000 lines.
  EXPECT_EQ(Text(352), "3");
  EXPECT_EQ(Text(353), "8000");

  struct Case {
    const char* typed;
    int16_t pixels;
  };
  // As a 16-bit atoi: 66536 wraps to 1000.
  for (const Case& c : {Case{"4001", 4000}, Case{" 2080x", 2080}, Case{"abc", 10},
                        Case{"66536", 1000}, Case{"-3", 10}}) {
    dialog.Type(351, c.typed);
    EXPECT_EQ(params.pixelsPerLine, c.pixels) << c.typed;
  }
}

TEST_F(ParametersDialogTest, OneBitRaisesMaxLinesToTheCap) {
  Open();
  EXPECT_EQ(Text(353), "1048");
  // Mode 4 packs eight pixels to a byte: 1000 pixels need 125 bytes, rounded up to 128. 1048576 /
  // 128 is 8192 rows, capped at 8000.
  dialog.Press(271);
  EXPECT_EQ(params.pictureMode, 4);
  EXPECT_TRUE(Checked(271));
  EXPECT_EQ(Text(353), "8000");
  dialog.Press(271);
  EXPECT_EQ(Text(353), "1048");
}

TEST_F(ParametersDialogTest, IocKeepsItsTextWhileLength1IsZero) {
  Open();
  dialog.Type(252, "0");
  EXPECT_EQ(params.length1, 0.0f);
  // With a length of 0 there is nothing to divide by, so a change of compression must leave the
  // last value, 318, in place.
  dialog.Type(350, "2");
  EXPECT_EQ(Text(352), "318");
  EXPECT_EQ(selection.iocValue, 318);
  dialog.Type(252, "0.5");
  dialog.Type(350, "1");
  // 1000 / (pi * 0.5) is 636.6, cut to 636.
  EXPECT_EQ(Text(352), "636");
}

TEST_F(ParametersDialogTest, EmptyOrWordyEditsReadAsAtofDoes) {
  Open();
  dialog.Type(170, "");
  EXPECT_EQ(params.subcarrierHz, 0.0f);
  struct Case {
    const char* typed;
    float value;
  };
  // The longest leading number counts and the rest is ignored, so "1,5" gives 1; a text without
  // one gives 0. SetNamedValue is stricter and refuses such texts.
  for (const Case& c : {Case{"  2400.5Hz", 2400.5f}, Case{"x1", 0.0f}, Case{"-.5e1", -5.0f},
                        Case{"1,5", 1.0f}, Case{"+7.", 7.0f}}) {
    dialog.Type(170, c.typed);
    EXPECT_EQ(params.subcarrierHz, c.value) << c.typed;
  }
}

// Edits 220, 225 and 290 ignore texts that begin with a letter, "N/A" above all.
TEST_F(ParametersDialogTest, ColorAmpTakesOnlyTextsThatStartLikeANumber) {
  // Edit 290 is active only with a nonzero pictureMode; in mode 0 it shows "N/A".
  params.pictureMode = 1;
  params.colorAmp = 3.0f;
  Open();
  struct Case {
    const char* typed;
    float colorAmp;
  };
  // An empty text isn't ignored: it reads as 0. The first two cases leave the starting 3.0 in
  // place.
  for (const Case& c : {Case{"N/A", 3.0f}, Case{"a2", 3.0f}, Case{" 2", 2.0f}, Case{"-1", -1.0f},
                        Case{".5", 0.5f}, Case{"", 0.0f}}) {
    dialog.Type(290, c.typed);
    EXPECT_EQ(params.colorAmp, c.colorAmp) << c.typed;
  }
}

// Each guarded edit: typing counts only while its guard holds, and the press
// flips the guard.
TEST_F(ParametersDialogTest, GuardedEditsFollowTheirMode) {
  struct Case {
    int edit;
    float ParameterSet::*value;
    int press;
    bool activeBefore;
  };
  const Case cases[] = {
      {160, &ParameterSet::shiftHz, 130, false},    {170, &ParameterSet::subcarrierHz, 130, true},
      {220, &ParameterSet::pllGain, 200, false},    {225, &ParameterSet::afcGain, 200, false},
      {240, &ParameterSet::burstHz, 230, true},     {253, &ParameterSet::start2, 250, false},
      {254, &ParameterSet::length2, 250, false},    {263, &ParameterSet::offset2, 270, false},
      {264, &ParameterSet::amplitude2, 250, false}, {290, &ParameterSet::colorAmp, 270, false},
  };
  for (const Case& c : cases) {
    // The press in the case before has changed a mode, so each case starts again from the
    // defaults.
    params = {};
    Open();
    dialog.Type(c.edit, "7");
    EXPECT_EQ(params.*c.value == 7.0f, c.activeBefore) << c.edit;
    dialog.Press(c.press);
    // A second number, 8, is typed so that a 7 stored before the press can't pass for a new value.
    dialog.Type(c.edit, "8");
    EXPECT_EQ(params.*c.value == 8.0f, !c.activeBefore) << c.edit;
  }
}

TEST_F(ParametersDialogTest, RoutingDiagramShowsHowChannelsFeedThePicture) {
  struct Case {
    int16_t channels, pictureMode;
    const char *bars310, *backslashes330, *bars320, *slashes300;
  };
  // The bars 310 need two channels and the bars 320 a nonzero pictureMode. The diagonals show the
  // uneven pairs: backslashes for one channel with such a mode, slashes for two channels with mode
  // 0. Controls come in pairs with equal text, such as 310 and 311.
  const Case cases[] = {
      {1, 0, " ", " ", " ", " "},
      {2, 0, "|", " ", " ", "/"},
      {1, 2, " ", "\\", "|", " "},
      {2, 1, "|", " ", "|", " "},
  };
  for (const Case& c : cases) {
    params.channelCount = c.channels;
    params.pictureMode = c.pictureMode;
    Open();
    const std::string label = std::to_string(c.channels) + "/" + std::to_string(c.pictureMode);
    EXPECT_EQ(Text(310), c.bars310) << label;
    EXPECT_EQ(Text(311), c.bars310) << label;
    EXPECT_EQ(Text(330), c.backslashes330) << label;
    EXPECT_EQ(Text(331), c.backslashes330) << label;
    EXPECT_EQ(Text(320), c.bars320) << label;
    EXPECT_EQ(Text(321), c.bars320) << label;
    EXPECT_EQ(Text(300), c.slashes300) << label;
    EXPECT_EQ(Text(301), c.slashes300) << label;
    // Edit 264 is in use as soon as either a second channel or a nonzero pictureMode calls for it,
    // whereas 290 depends on pictureMode alone.
    const bool second = c.channels == 2 || c.pictureMode != 0;
    EXPECT_EQ(Text(264) == "N/A", !second) << label;
    EXPECT_EQ(Text(290) == "N/A", c.pictureMode == 0) << label;
  }
}

TEST_F(ParametersDialogTest, OkEndsTheDialogWithResultZero) {
  Open();
  dialog.Press(2);
  EXPECT_TRUE(dialog.ended);
  EXPECT_EQ(dialog.result, 0);
}

TEST(EditNumbers, FormatAsTheCLocaleDoes) {
  EXPECT_EQ(FixedText(1.234f, 2), "1.23");
  EXPECT_EQ(FixedText(0.00005f, 5), "0.00005");
  EXPECT_EQ(FixedText(-2400.0f, 3), "-2400.000");
  // The largest floats need room: 39 digits, the point and one decimal make 41 characters.
  EXPECT_EQ(FixedText(3.4e38f, 1).size(), 41u);
  EXPECT_EQ(IntegerText(-32768), "-32768");
}

}  // namespace
}  // namespace tolma::config
