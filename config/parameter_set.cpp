/*
 * Fills the active decoding parameters from a preset and computes figures that depend on them.
 * ApplyPreset overwrites the record field by field, taking FM line lengths through
 * LineLengthFromRpm and settling combinations that do not go together. The other functions change
 * nothing and return a fallback where a divisor is too small.
 */
#include "config/parameter_set.h"

#include <algorithm>

#include "base/numeric.h"
#include "base/row_stride.h"

namespace tolma::config {

void ApplyPreset(const PresetTable& presets, int index, ParameterSet& p, PresetSelection& sel) {
  // The index is not checked here; it must lie in 0..kPresetCount - 1.
  const Preset& preset = presets[static_cast<size_t>(index)];
  sel.currentPreset = static_cast<int16_t>(index);
  p.burstHz = preset.burstHz;
  p.northToSouth = preset.northToSouth;
  p.channelCount = preset.channelCount;
  p.genCalibValues = preset.genCalibValues;
  p.fmMode = preset.fmMode;
  if (p.fmMode != 0) {
    p.basicAmplitude = 1.0f;
    p.subcarrierHz = 2400.0f;
    // A rate of 120 gives 144000 / 120 = 1200. At 1 or below, the line length from before the
    // preset remains.
    p.lineLength = LineLengthFromRpm(preset.rpm, p.lineLength);
    p.lockMode = 0;
    p.syncDemod = 0;
    p.blackHz = preset.blackHz;
    p.shiftHz = preset.shiftHz;
  } else {
    p.basicAmplitude = preset.basicAmplitude;
    p.subcarrierHz = preset.subcarrierHz;
    p.lineLength = preset.lineLength;
    p.lockMode = preset.lockMode;
    p.syncDemod = preset.syncDemod;
  }
  // Synchronous demodulation needs the lock; the magnitude form (2) stays.
  if (p.lockMode == 0 && p.syncDemod == 1) p.syncDemod = 0;
  p.faxSyncMode = preset.faxSync;
  p.syncPolarity = 1.0f;
  // The sign carries the polarity: -2 means mode 2 with polarity -1.
  if (preset.faxSync < 0) {
    p.faxSyncMode = static_cast<int16_t>(-preset.faxSync);
    p.syncPolarity = -1.0f;
  }
  p.pictureMode = preset.pictureMode;
  p.start1 = preset.start1;
  p.start2 = preset.start2;
  p.length1 = preset.length1;
  p.length2 = preset.length2;
  p.amplitude1 = preset.amplitude1;
  p.offset1 = preset.offset1;
  p.amplitude2 = preset.amplitude2;
  p.offset2 = preset.offset2;
  p.colorAmp = preset.colorAmp;
  p.characteristic = preset.characteristic;
  p.pllGain = preset.pllGain;
  p.afcGain = preset.afcGain;
  p.yCompression = preset.yCompression;
  p.fastForwardSeconds = preset.fastForwardSeconds;
  p.pixelsPerLine = std::clamp<int16_t>(preset.pixelsPerLine, 10, 4000);
}

float RpmFromLineLength(float lineLength) {
  return F(144000.0 / lineLength);
}

float LineLengthFromRpm(float rpm, float currentLineLength) {
  if (rpm > 1.0f) return F(144000.0 / rpm);
  return currentLineLength;
}

int16_t IocValue(const ParameterSet& p, int16_t previous) {
  // Written as a negation so that a NaN length1 also keeps the previous value.
  if (!(p.length1 > 0.01f)) return previous;
  return TruncInt16(p.pixelsPerLine / (kPiSingle * p.length1) * p.yCompression);
}

int BitsPerPixelForMode(int16_t pictureMode) {
  if (pictureMode == 4) return 1;
  if (pictureMode == 8) return 4;
  return 8;
}

int16_t MaxPictureLines(const ParameterSet& p, int16_t bitmapKBytes) {
  const auto stride =
      static_cast<int32_t>(RowStride(BitsPerPixelForMode(p.pictureMode), p.pixelsPerLine));
  if (stride <= 0) return 0;
  // 1024 KB with a stride of 1000 bytes gives 1048576 / 1000 = 1048 lines; the cap at 8000 keeps
  // large results within 16 bits.
  const int32_t lines = (static_cast<int32_t>(bitmapKBytes) * 1024) / stride;
  return static_cast<int16_t>(std::min<int32_t>(lines, 8000));
}

}  // namespace tolma::config
