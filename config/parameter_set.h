#pragma once

#include <array>
#include <cstdint>

namespace tolma::config {

// The active decoding parameters. Only the parameters dialog (or, in tolma-cli,
// --preset and --set) changes them; every run reads them at set-up.
struct ParameterSet {
  float basicAmplitude = 1.5f;   // AM input amplitude that maps to full scale
  float subcarrierHz = 2400.0f;  // AM subcarrier
  float burstHz = 1040.0f;       // line sync burst, with faxSyncMode 0
  float lineLength = 1200.0f;    // line duration in periods of subcarrierHz
  int16_t northToSouth = 1;      // 1 N-S, 0 S-N (picture turned by 180 degrees)
  int16_t fmMode = 0;            // 0 AM, non-zero FM
  float blackHz = 1500.0f;
  float shiftHz = 800.0f;  // white = blackHz + shiftHz
  int16_t channelCount = 1;
  int16_t genCalibValues = 0;
  int16_t lockMode = 0;       // 0 off, 1 lock, 2 lock with line-length correction
  int16_t syncDemod = 0;      // 0 envelope, 1 in-phase, 2 magnitude
  int16_t faxSyncMode = 0;    // 0 burst, 1 with phasing, 2 pulses only
  float syncPolarity = 1.0f;  // +1 bk-wh, -1 wh-bk
  int16_t pictureMode = 0;    // 0 grey, 1/2/3 colour, 4 one bit, 8 four bits
  float start1 = 0.0f;
  float start2 = 0.0f;
  float length1 = 1.0f;
  float length2 = 1.0f;
  float amplitude1 = 1.0f;
  float offset1 = 0.0f;
  float amplitude2 = 0.0f;
  float offset2 = 0.0f;
  float colorAmp = 1.0f;
  float characteristic = 0.25f;
  float pllGain = 0.98f;
  float afcGain = 0.00005f;
  float yCompression = 1.0f;
  float fastForwardSeconds = 0.0f;
  int16_t pixelsPerLine = 1000;
  int16_t audio16Bit = 0;
};

// Settings that only the configuration file sets. Flags hold 0 or -1.
struct StartupSettings {
  int32_t firstStartNumber = 0;
  int16_t halfWidthOnTone2 = -1;
  int16_t toneSquelch = -1;
  int16_t overrunCheck = -1;
  int16_t zoomMode = 1;
  int16_t bitmapKBytes = 1024;
  int16_t scrollMask = 0;
  float fsCorrection = 1.0f;
  float subcarrierStartLevel = 1.0f;
  int16_t subcarrierStartCount = 0;
  int16_t subcarrierHoldCount = 0;
  float startTone1Level = 1.0f;
  float startTone2Level = 1.0f;
  float stopToneLevel = 1.0f;
  int16_t startToneCount = 0;
  int16_t startToneHoldCount = 0;

  bool operator==(const StartupSettings&) const = default;
};

inline constexpr float kNominalSampleRate = 11025.0f;

inline constexpr int kPresetCount = 12;
inline constexpr int kPresetNameLength = 10;

// One named preset as read from the configuration file, before any clamping.
struct Preset {
  // Up to 10 characters, a terminating zero, and the character count in the last byte.
  std::array<char, 12> name{};
  float basicAmplitude = 0, subcarrierHz = 0, burstHz = 0, lineLength = 0;
  int16_t fmMode = 0;
  float blackHz = 0, shiftHz = 0, rpm = 0;
  int16_t northToSouth = 0, channelCount = 0, genCalibValues = 0;
  int16_t lockMode = 0, syncDemod = 0, faxSync = 0, pictureMode = 0;
  float start1 = 0, start2 = 0, length1 = 0, length2 = 0;
  float amplitude1 = 0, offset1 = 0, amplitude2 = 0, offset2 = 0;
  float colorAmp = 0, characteristic = 0;
  float pllGain = 0, afcGain = 0;
  float yCompression = 0, fastForwardSeconds = 0;
  int16_t pixelsPerLine = 0;

  int NameLength() const { return name[11]; }
  const char* NameText() const { return name.data(); }
};

using PresetTable = std::array<Preset, kPresetCount>;

// What the dialog keeps beside the record.
struct PresetSelection {
  int16_t currentPreset = -1;
  int16_t iocValue = 0;
};

void ApplyPreset(const PresetTable& presets, int index, ParameterSet& p, PresetSelection& sel);

// 144000 = 60 s x 2400 Hz: FM line lengths count periods of the 2400 Hz reference.
float RpmFromLineLength(float lineLength);
// Applied only above 1.0 lines per minute; otherwise the line length stays.
float LineLengthFromRpm(float rpm, float currentLineLength);

// Index of cooperation; keeps the previous value when length1 is 0.01 or less.
int16_t IocValue(const ParameterSet& p, int16_t previous);

int BitsPerPixelForMode(int16_t pictureMode);
int16_t MaxPictureLines(const ParameterSet& p, int16_t bitmapKBytes);

}  // namespace tolma::config
