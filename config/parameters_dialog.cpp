/*
 * Shows the active parameter record in the dialog's controls and writes each entry straight back
 * into it. OnCommand is the way in for input: a preset button replaces many values through
 * ApplyPreset, an edit is looked up in a table or read by its own method, and buttons toggle one
 * field. The Show methods carry the record to the controls, and since a written edit sends its
 * command back, they re-enter OnCommand while still running. So the guard that stops an edit from
 * being read has to agree with the condition under which "N/A" or a blank is shown in it.
 */
#include "config/parameters_dialog.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "config/edit_numbers.h"
#include "config/parameters_dialog_controls.h"
#include "resources/string_table.h"

namespace tolma::config {
namespace {

using enum dialog::Control;
using platform::DialogControls;

// Parses as 0, so it may be written only to an edit whose read is guarded or ignores 0.
constexpr std::string_view kNotApplicable = "N/A";
constexpr std::string_view kBlank = " ";

bool IsFm(const ParameterSet& p) {
  return p.fmMode != 0;
}
bool IsAm(const ParameterSet& p) {
  return p.fmMode == 0;
}
bool IsLocked(const ParameterSet& p) {
  return p.lockMode != 0;
}
bool IsBurstSync(const ParameterSet& p) {
  return p.faxSyncMode == 0;
}
bool IsDual(const ParameterSet& p) {
  return p.channelCount == 2;
}
// Modes 1, 2 and 3 have one of the two low bits set; 4 (one bit) and 8 (four bits) have neither
// and count as not colour.
bool IsColour(const ParameterSet& p) {
  return (p.pictureMode & 3) != 0;
}
bool IsDualOrColour(const ParameterSet& p) {
  return IsDual(p) || IsColour(p);
}
bool Always(const ParameterSet&) {
  return true;
}

// The result is 0 or 1 whatever came in, so a flag of -1 turns to 0 and then to 1.
int16_t Toggled(int16_t flag) {
  return flag != 0 ? 0 : 1;
}

// Keeps "N/A" and other words out of a value while letting digits, signs, a
// point or a blank through (the at sign is 0x40).
bool StartsLikeNumber(std::string_view text) {
  // Empty text passes and is later read as 0. The cast matters where char is signed: bytes from
  // 0x80 up would otherwise be negative and pass as below 0x40.
  return text.empty() || static_cast<unsigned char>(text.front()) < 0x40;
}

// An edit whose command reads a real into the record when its guard holds.
struct RealEdit {
  int id;
  float ParameterSet::*value;
  // Asked at the moment of the read, against the record as it then is. When it fails, the text is
  // ignored and the value stays.
  bool (*applies)(const ParameterSet&);
  // Text such as "abc" then leaves the value alone; without this flag it would be stored as 0.
  bool numericStartOnly;
  bool refreshesDerived;
};

// Edits that need more than a plain store are absent: amplitude or black level and line length
// change meaning with the mode, and pixels per line is a clamped integer.
constexpr RealEdit kRealEdits[] = {
    {kFastForward, &ParameterSet::fastForwardSeconds, Always, false, false},
    {kShift, &ParameterSet::shiftHz, IsFm, false, false},
    {kSubcarrier, &ParameterSet::subcarrierHz, IsAm, false, false},
    {kPll, &ParameterSet::pllGain, IsLocked, true, false},
    {kAfc, &ParameterSet::afcGain, IsLocked, true, false},
    {kBurst, &ParameterSet::burstHz, IsBurstSync, false, false},
    {kStart1, &ParameterSet::start1, Always, false, false},
    {kLength1, &ParameterSet::length1, Always, false, false},
    {kStart2, &ParameterSet::start2, IsDual, false, false},
    {kLength2, &ParameterSet::length2, IsDual, false, false},
    {kOffset1, &ParameterSet::offset1, Always, false, false},
    {kAmplitude1, &ParameterSet::amplitude1, Always, false, false},
    {kOffset2, &ParameterSet::offset2, IsDualOrColour, false, false},
    {kAmplitude2, &ParameterSet::amplitude2, IsDualOrColour, false, false},
    {kCharacteristic, &ParameterSet::characteristic, Always, false, false},
    {kColorAmp, &ParameterSet::colorAmp, IsColour, true, false},
    {kYCompression, &ParameterSet::yCompression, Always, false, true},
};

// The read-back rounds the record too: with two decimals 0.256 is shown as "0.26" and the record
// then holds 0.26.
void ShowFixed(DialogControls& c, int id, float value, int decimals) {
  c.SetText(id, FixedText(value, decimals));
}

// The condition passed here has to match the edit's guard in kRealEdits. If it were narrower, the
// "N/A" written would come back as 0 and wipe the stored value.
void ShowFixedOrNotApplicable(DialogControls& c, int id, bool applies, float value) {
  if (applies) {
    ShowFixed(c, id, value, 2);
  } else {
    c.SetText(id, kNotApplicable);
  }
}

void ShowString(DialogControls& c, int id, int stringId) {
  c.SetText(id, resources::LoadString(stringId));
}

}  // namespace

// The record, the presets and the selection are held by reference and have to outlive the dialog.
ParametersDialog::ParametersDialog(ParameterSet& parameters, const PresetTable& presets,
                                   PresetSelection& selection, int16_t bitmapKBytes,
                                   std::function<void(bool enabled)> enableSubcarrierStart)
    : p_(parameters),
      presets_(presets),
      selection_(selection),
      bitmapKBytes_(bitmapKBytes),
      enableSubcarrierStart_(std::move(enableSubcarrierStart)) {}

void ParametersDialog::OnInitDialog(DialogControls& controls) {
  RefreshDialog(controls);
}

// The order of the writes matters: each edit written reads itself back at
// once, and later steps see the value as read back.
void ParametersDialog::RefreshDialog(DialogControls& c) {
  ShowPresetCaptions(c);
  ShowFixed(c, kFastForward, p_.fastForwardSeconds, 1);
  c.SetCheck(kAudio16Bit, p_.audio16Bit != 0);
  // Comes before the lock controls because FM clears lockMode and syncDemod in here, and the
  // checks below have to show the cleared values.
  ShowModeControls(c);
  c.SetCheck(kGenCalib, p_.genCalibValues != 0);
  c.SetCheck(kLock, p_.lockMode != 0);
  c.SetCheck(kCorrLineLen, p_.lockMode == 2);
  ShowLockControls(c);
  // Tested by bits, so a record with mode 3 ticks both boxes, while a click on either leaves just
  // that one mode.
  c.SetCheck(kFaxSync1, (p_.faxSyncMode & 1) != 0);
  c.SetCheck(kFaxSync2, (p_.faxSyncMode & 2) != 0);
  ShowSyncControls(c);
  c.SetCheck(kDual, IsDual(p_));
  ShowFixed(c, kStart1, p_.start1, 2);
  ShowFixed(c, kLength1, p_.length1, 2);
  ShowFixedOrNotApplicable(c, kStart2, IsDual(p_), p_.start2);
  ShowFixedOrNotApplicable(c, kLength2, IsDual(p_), p_.length2);
  ShowFixed(c, kAmplitude1, p_.amplitude1, 2);
  ShowFixed(c, kOffset1, p_.offset1, 2);
  ShowFixed(c, kCharacteristic, p_.characteristic, 2);
  c.SetText(kDirection, p_.northToSouth != 0 ? "N-S" : "S-N");
  ShowFixed(c, kYCompression, p_.yCompression, 2);
  c.SetText(kPixelsPerLine, IntegerText(p_.pixelsPerLine));
  // Last, so that the IOC and the line limit are computed from values already rounded by their
  // read-back.
  RefreshDerived(c);
}

// Also runs nested, when yCompression or pixelsPerLine is read back during a refresh. The real
// edits written here must keep refreshesDerived false, or each write would start this method again
// without end.
void ParametersDialog::RefreshDerived(DialogControls& c) {
  const bool dualOrColour = IsDualOrColour(p_);
  ShowFixedOrNotApplicable(c, kAmplitude2, dualOrColour, p_.amplitude2);
  ShowFixedOrNotApplicable(c, kOffset2, dualOrColour, p_.offset2);
  ShowRouting(c);
  c.SetCheck(kColor, IsColour(p_));
  c.SetCheck(kOneBit, (p_.pictureMode & 4) != 0);
  c.SetCheck(kFourBits, (p_.pictureMode & 8) != 0);
  ShowFixedOrNotApplicable(c, kColorAmp, IsColour(p_), p_.colorAmp);
  // The last IOC goes in as the fallback for a length1 of 0.01 or less, so the display holds its
  // number instead of following a useless length.
  selection_.iocValue = IocValue(p_, selection_.iocValue);
  c.SetText(kIoc, IntegerText(selection_.iocValue));
  c.SetText(kMaxLines, IntegerText(MaxPictureLines(p_, bitmapKBytes_)));
}

void ParametersDialog::ShowPresetCaptions(DialogControls& c) {
  for (int i = 0; i < kPresetCount; ++i) {
    const char* name = presets_[static_cast<size_t>(i)].NameText();
    // The search is bounded by the name length, so a name of all ten characters is taken whole and
    // the count byte at the end of the array is not reached.
    const std::string_view plain(name, std::find(name, name + kPresetNameLength, '\0') - name);
    // A preset the file does not fill gets no button.
    c.ShowControl(kFirstPresetButton + i, !plain.empty());
    // A currentPreset of -1 matches no button, so no caption gets the asterisks.
    if (i == selection_.currentPreset) {
      c.SetText(kFirstPresetButton + i, "*" + std::string(plain) + "*");
    } else {
      c.SetText(kFirstPresetButton + i, plain);
    }
  }
}

// A field with nothing to enter in this mode is not shown at all.
void ParametersDialog::ShowModeControls(DialogControls& c) {
  c.ShowControl(kShift, IsFm(p_));
  c.ShowControl(kSubcarrier, IsAm(p_));
  if (IsAm(p_)) {
    c.SetText(kMode, "AM");
    // ReadAmplitudeOrBlack picks its target from fmMode, so the mode has to be settled in the
    // record before this edit is written.
    ShowFixed(c, kAmplitudeOrBlack, p_.basicAmplitude, 2);
    ShowString(c, kAmplitudeOrBlackLabel, 203);
    c.SetText(kShift, kBlank);
    c.SetText(kShiftLabel, kBlank);
    ShowFixed(c, kSubcarrier, p_.subcarrierHz, 3);
    ShowString(c, kSubcarrierLabel, 204);
    ShowFixed(c, kLineLength, p_.lineLength, 3);
    ShowString(c, kLineLengthLabel, 205);
    enableSubcarrierStart_(true);
    return;
  }
  c.SetText(kMode, "FM");
  ShowFixed(c, kAmplitudeOrBlack, p_.blackHz, 1);
  ShowString(c, kAmplitudeOrBlackLabel, 206);
  ShowFixed(c, kShift, p_.shiftHz, 1);
  c.SetText(kShiftLabel, " Hz Shift");
  c.SetText(kSubcarrier, kBlank);
  c.SetText(kSubcarrierLabel, kBlank);
  // Lines per minute exist only for a line length above 1. Showing any number
  // here would be read back as lines per minute and replace the line length,
  // so "N/A" leaves it as it is until the user types a rate.
  if (p_.lineLength > 1.0f) {
    // A line length of 1200 shows as 144000 / 1200 = 120.000 and is converted back to 1200; the
    // three decimals limit how exactly other lengths return.
    ShowFixed(c, kLineLength, RpmFromLineLength(p_.lineLength), 3);
  } else {
    c.SetText(kLineLength, kNotApplicable);
  }
  ShowString(c, kLineLengthLabel, 207);
  // This changes the record, not just the display: going from AM to FM and back leaves the lock
  // and synchronous demodulation off.
  p_.lockMode = 0;
  p_.syncDemod = 0;
  enableSubcarrierStart_(false);
}

// Synchronous demodulation needs the lock; the magnitude form (2) comes only
// from a preset and stays.
void ParametersDialog::ShowLockControls(DialogControls& c) {
  if (IsLocked(p_)) {
    // Five decimals keep a gain of 0.00005, but one below 0.000005 is shown as zero and read back
    // as zero.
    ShowFixed(c, kPll, p_.pllGain, 5);
    ShowFixed(c, kAfc, p_.afcGain, 5);
  } else {
    if (p_.syncDemod == 1) p_.syncDemod = 0;
    c.SetText(kPll, kNotApplicable);
    c.SetText(kAfc, kNotApplicable);
  }
  // The magnitude form, 2, has bit 0 clear and so leaves this box unticked.
  c.SetCheck(kSyncDem, (p_.syncDemod & 1) != 0);
}

void ParametersDialog::ShowSyncControls(DialogControls& c) {
  c.ShowControl(kPolarity, p_.faxSyncMode != 0);
  if (p_.faxSyncMode != 0) {
    ShowString(c, kPolarity, p_.syncPolarity > 0.0f ? 201 : 202);
    c.SetText(kBurst, kNotApplicable);
  } else {
    c.SetText(kPolarity, kBlank);
    ShowFixed(c, kBurst, p_.burstHz, 1);
  }
}

// Channel 1 always feeds brightness. Channel 2, when there is one, runs down
// the right column: into brightness without colour (slashes), as the colour
// component with it. One channel with colour feeds the right column itself
// (backslashes).
void ParametersDialog::ShowRouting(DialogControls& c) {
  // One grey channel blanks all four pairs; one channel with colour shows the backslashes and the
  // colour bars; two grey channels show the channel 2 bars and the slashes.
  const bool dual = IsDual(p_);
  const bool colour = IsColour(p_);
  const auto show = [&c](int first, int second, bool shown, std::string_view mark) {
    c.SetText(first, shown ? mark : kBlank);
    c.SetText(second, shown ? mark : kBlank);
  };
  show(kChannel2Bar1, kChannel2Bar2, dual, "|");
  show(kSplitBackslash1, kSplitBackslash2, colour && !dual, "\\");
  show(kColourBar1, kColourBar2, colour, "|");
  show(kJoinSlash1, kJoinSlash2, dual && !colour, "/");
}

void ParametersDialog::OnCommand(DialogControls& c, int id) {
  // Relies on the twelve preset buttons having consecutive ids, in the order of the table.
  if (id >= kFirstPresetButton && id < kFirstPresetButton + kPresetCount) {
    ApplyPreset(presets_, id - kFirstPresetButton, p_, selection_);
    RefreshDialog(c);
    return;
  }
  if (ReadRealEdit(c, id)) return;
  switch (id) {
    case kOk:
      c.EndDialog(0);
      return;
    case kCancel:
      // Nothing is undone here, since the entries are already in the record; the result tells the
      // caller to restore it.
      c.EndDialog(kCancelled);
      return;
    case kAudio16Bit:
      p_.audio16Bit = Toggled(p_.audio16Bit);
      c.SetCheck(kAudio16Bit, p_.audio16Bit != 0);
      return;
    case kMode:
      p_.fmMode = Toggled(p_.fmMode);
      RefreshDialog(c);
      return;
    case kGenCalib:
      p_.genCalibValues = Toggled(p_.genCalibValues);
      c.SetCheck(kGenCalib, p_.genCalibValues != 0);
      return;
    case kAmplitudeOrBlack:
      ReadAmplitudeOrBlack(c);
      return;
    case kLineLength:
      ReadLineLength(c);
      return;
    case kLock:
      ToggleLock(c);
      return;
    case kCorrLineLen:
      ToggleLineLengthCorrection(c);
      return;
    case kSyncDem:
      ToggleSyncDemod(c);
      return;
    case kFaxSync1:
      ToggleFaxSync(c, 1);
      return;
    case kFaxSync2:
      ToggleFaxSync(c, 2);
      return;
    case kPolarity:
      TogglePolarity(c);
      return;
    case kDual:
      // The count switches between 1 and 2, and anything other than 2 becomes 2. The full refresh
      // is needed because the second channel's edits change between numbers and "N/A".
      p_.channelCount = IsDual(p_) ? 1 : 2;
      c.SetCheck(kDual, IsDual(p_));
      RefreshDialog(c);
      return;
    case kColor:
      SetPictureMode(c, 1);
      return;
    case kOneBit:
      SetPictureMode(c, 4);
      return;
    case kFourBits:
      SetPictureMode(c, 8);
      return;
    case kDirection:
      ToggleDirection(c);
      return;
    case kPixelsPerLine:
      ReadPixelsPerLine(c);
      return;
    default:
      RefreshDialog(c);
  }
}

bool ParametersDialog::ReadRealEdit(DialogControls& c, int id) {
  const auto* edit = std::find_if(std::begin(kRealEdits), std::end(kRealEdits),
                                  [id](const RealEdit& e) { return e.id == id; });
  if (edit == std::end(kRealEdits)) return false;
  // Still counts as handled. Returning false would send the command to the default case, whose
  // refresh writes this edit again and so would repeat without end.
  if (!edit->applies(p_)) return true;
  const std::string text = c.GetText(id);
  if (edit->numericStartOnly && !StartsLikeNumber(text)) return true;
  p_.*(edit->value) = RealFromText(text);
  if (edit->refreshesDerived) RefreshDerived(c);
  return true;
}

void ParametersDialog::ReadAmplitudeOrBlack(DialogControls& c) {
  float& value = IsFm(p_) ? p_.blackHz : p_.basicAmplitude;
  value = RealFromText(c.GetText(kAmplitudeOrBlack));
}

void ParametersDialog::ReadLineLength(DialogControls& c) {
  const float value = RealFromText(c.GetText(kLineLength));
  // In FM, 120 lines per minute become 144000 / 120 = 1200 periods, while a rate of 1 or less, or
  // "N/A" read as 0, keeps the old length. In AM the number is stored as it is, 0 included.
  p_.lineLength = IsFm(p_) ? LineLengthFromRpm(value, p_.lineLength) : value;
}

// The edit keeps what was typed; only the record is clamped.
void ParametersDialog::ReadPixelsPerLine(DialogControls& c) {
  // The 16-bit wrap comes before the clamp: 5000 gives 4000, but 66000 wraps to 464 and stays 464,
  // and 40000 wraps to a negative number and gives 10. Empty text also gives 10.
  p_.pixelsPerLine = std::clamp<int16_t>(Int16FromText(c.GetText(kPixelsPerLine)), 10, 4000);
  RefreshDerived(c);
}

void ParametersDialog::ToggleLock(DialogControls& c) {
  // FM forces 0. In AM any lock, with line-length correction or without, goes to 0, and only 0
  // goes to 1.
  p_.lockMode = IsFm(p_) || IsLocked(p_) ? 0 : 1;
  c.SetCheck(kLock, IsLocked(p_));
  c.SetCheck(kCorrLineLen, p_.lockMode == 2);
  ShowLockControls(c);
}

void ParametersDialog::ToggleLineLengthCorrection(DialogControls& c) {
  // Without the lock neither branch applies and the mode stays 0; the check is still written so
  // that the box agrees with the record.
  if (p_.lockMode == 1) {
    p_.lockMode = 2;
  } else if (p_.lockMode == 2) {
    p_.lockMode = 1;
  }
  c.SetCheck(kCorrLineLen, p_.lockMode == 2);
}

void ParametersDialog::ToggleSyncDemod(DialogControls& c) {
  p_.syncDemod = p_.syncDemod == 1 ? 0 : 1;
  // Overrides the toggle: without the lock the result is 0, even from 2. With the lock, 2 becomes
  // 1.
  if (!IsLocked(p_)) p_.syncDemod = 0;
  c.SetCheck(kSyncDem, (p_.syncDemod & 1) != 0);
}

void ParametersDialog::ToggleFaxSync(DialogControls& c, int16_t mode) {
  p_.faxSyncMode = p_.faxSyncMode == mode ? 0 : mode;
  c.SetCheck(kFaxSync1, p_.faxSyncMode == 1);
  c.SetCheck(kFaxSync2, p_.faxSyncMode == 2);
  ShowSyncControls(c);
}

void ParametersDialog::TogglePolarity(DialogControls& c) {
  if (p_.faxSyncMode == 0) return;
  // Keeps only the sign, so the result is exactly 1 or -1; a stored 0 counts as not positive and
  // becomes 1.
  p_.syncPolarity = p_.syncPolarity > 0.0f ? -1.0f : 1.0f;
  ShowString(c, kPolarity, p_.syncPolarity > 0.0f ? 201 : 202);
}

void ParametersDialog::ToggleDirection(DialogControls& c) {
  p_.northToSouth = Toggled(p_.northToSouth);
  c.SetText(kDirection, p_.northToSouth != 0 ? "N-S" : "S-N");
}

void ParametersDialog::SetPictureMode(DialogControls& c, int16_t mode) {
  // The modes exclude each other: choosing 8 while 4 is set replaces it, and choosing 8 again
  // returns to grey. The colour button passes 1, so from mode 2 or 3 the first click gives 1 and
  // the next gives 0.
  p_.pictureMode = p_.pictureMode == mode ? 0 : mode;
  RefreshDerived(c);
}

}  // namespace tolma::config
