#pragma once

#include <array>
#include <cstdint>

#include "engine/filter_design.h"
#include "engine/history_ring.h"
#include "engine/run_status.h"

namespace tolma::engine {

// The line buffer holds 11100 floats; the decoder writes below 11090 and the
// pixel sampling reads up to three past it.
inline constexpr int kLineBufferSize = 11100;
inline constexpr int kLineBufferLimit = 11090;

// DC blocker, subcarrier clock and its phase lock.
struct FrontEnd {
  float acSample = 0;
  float previousInput = 0;
  float carrierPhase = 0;  // half-cycles in [-1, 1)
  float nominalPhaseStep = 0;
  float phaseStep = 0;
  float linePosition = 0;  // subcarrier periods into the current input line
  float pllCoefficient = 0;
  float afcCoefficient = 0;
  float carrierOut = 0;
  ResonatorState subcarrier;
  float demodOut = 0;
};

// The line loop's DC blocker and subcarrier resonator, which run kLead
// samples ahead of the rest: their outputs for the block's sample i at
// i + kHistory, the entries before them those of the samples before the
// block. The outputs are also the filters' state: after sample i it is
// ac[i + kHistory], carrier[i + kHistory] and the one before, and input i.
struct AheadSamples {
  static constexpr size_t kHistory = 2;
  static constexpr int kLead = 32;
  std::array<float, kBlockSamples + kHistory> ac{};
  std::array<float, kBlockSamples + kHistory> carrier{};
};

struct Demodulators {
  // Shared by the envelope and in-phase paths; [0] is also the FM pre-smoother
  // of the sync signal (AM and FM never run together).
  std::array<float, 2> productHistory{};
  std::array<float, 2> quadratureHistory{};  // not reset between runs
  HistoryRing<8> fmDelay;                    // not reset
  float halfPeriod = 0;                      // not reset
  float fmLevel = 0;                         // not reset
  // Previous fmLevel values; also the AM smoothing history of the sync signal.
  std::array<float, 2> levelHistory{};
};

struct LineSync {
  float syncSignal = 0;
  // Third smoother of the step detector; the second burst stage output too.
  float slow = 0;
  HistoryRing<40> stepHistory;  // not reset
  ResonatorState burstStage1;
  ResonatorState burstStage2;
  float syncDetector = 0;
  float syncPeak = 0.01f;
  float syncHitValue = 0;  // not reset
  int16_t syncBlocked = 1;
  int16_t syncState = 0;
  int16_t syncConfirmCount = 5;
  int16_t lineSynced = 0;
  float phasingLevel = 0;  // not reset
  float samplesPerLine = 0;
  float inputLineCount = 0;
  int64_t firstLineSyncSample = -1;  // the run's sample of the first line sync; -1: none
};

// Values fixed by set-up for the mapping of a line to picture pixels.
struct PictureMapping {
  float pixelSpan1 = 0, pixelSpan2 = 0;
  float pixelStep1 = 0, pixelStep2 = 0;
  float channelOffset1 = 0, channelOffset2 = 0;
  float levelScale = 0;
  float gain1 = 0, gain2 = 0;
  float bias1 = 0, bias2 = 0;
  int16_t brightnessScale = 200, brightnessMax = 199;
  int16_t colourScale = 0, colourMax = 0;
  int16_t brightnessMultiplier = 1;
};

struct PictureProgress {
  int16_t pictureLineCount = 0;
  float consumedLines = 0;
  int32_t rowPointer = 0;  // byte offset of pixel 0 of the next row in the block
  int32_t rowAdvance = 0;
  int16_t pixelDirection = 1;
  int16_t pixelBitOffset = 0;
};

// Gathered only with genCalibValues.
struct Calibration {
  static constexpr int kBins = 500;
  std::array<float, 4 * kBins> histograms{};  // level 1, level 2, brightness, colour
  int16_t pixelMin = 16;
  int16_t pixelMax = 0;
  float peakMax = 0;
  float peakMin = 0;

  float* LevelHistogram1() { return histograms.data(); }
  float* LevelHistogram2() { return histograms.data() + kBins; }
  float* BrightnessHistogram() { return histograms.data() + 2 * kBins; }
  float* ColourHistogram() { return histograms.data() + 3 * kBins; }
};

}  // namespace tolma::engine
