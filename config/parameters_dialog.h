#pragma once

#include <cstdint>
#include <functional>

#include "config/parameter_set.h"
#include "platform/dialog.h"

namespace tolma::config {

// The Decoding Parameters dialog. Every entry changes the active record at
// once; the dialog keeps nothing of its own beyond the preset selection and
// the last IOC. Writing an edit makes the platform send that edit's command
// back here, so a value shown is read back from its text and takes the
// precision of its format.
class ParametersDialog : public platform::DialogProcedure {
 public:
  // The dialog's result when Cancel ended it: the caller puts back the
  // parameters it had before.
  static constexpr int kCancelled = 1;

  // enableSubcarrierStart enables (AM) or grays (FM) "Start at Sub&carrier";
  // it must be callable.
  ParametersDialog(ParameterSet& parameters, const PresetTable& presets, PresetSelection& selection,
                   int16_t bitmapKBytes, std::function<void(bool enabled)> enableSubcarrierStart);

  void OnInitDialog(platform::DialogControls& controls) override;
  void OnCommand(platform::DialogControls& controls, int id) override;

  // Every control from the current values, ending with RefreshDerived.
  void RefreshDialog(platform::DialogControls& controls);
  // The controls that follow from the channel count, picture mode, length1,
  // yCompression, pixelsPerLine and the bitmap size.
  void RefreshDerived(platform::DialogControls& controls);

 private:
  void ShowPresetCaptions(platform::DialogControls& controls);
  void ShowModeControls(platform::DialogControls& controls);
  void ShowLockControls(platform::DialogControls& controls);
  void ShowSyncControls(platform::DialogControls& controls);
  void ShowRouting(platform::DialogControls& controls);

  bool ReadRealEdit(platform::DialogControls& controls, int id);
  void ReadAmplitudeOrBlack(platform::DialogControls& controls);
  void ReadLineLength(platform::DialogControls& controls);
  void ReadPixelsPerLine(platform::DialogControls& controls);
  void ToggleLock(platform::DialogControls& controls);
  void ToggleLineLengthCorrection(platform::DialogControls& controls);
  void ToggleSyncDemod(platform::DialogControls& controls);
  void ToggleFaxSync(platform::DialogControls& controls, int16_t mode);
  void TogglePolarity(platform::DialogControls& controls);
  void ToggleDirection(platform::DialogControls& controls);
  void SetPictureMode(platform::DialogControls& controls, int16_t mode);

  ParameterSet& p_;
  const PresetTable& presets_;
  PresetSelection& selection_;
  int16_t bitmapKBytes_;
  std::function<void(bool enabled)> enableSubcarrierStart_;
};

}  // namespace tolma::config
