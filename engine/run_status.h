#pragma once

#include <cstdint>
#include <string>

namespace tolma::engine {

// Every run takes its audio in blocks of this many samples.
inline constexpr int kBlockSamples = 8192;

// The run-mode word: which run is active and what it does. 0 means idle.
enum RunMode : uint16_t {
  RunFile = 0x0001,
  RunLiveDecode = 0x0002,
  RunRecordWave = 0x0004,
  RunStandBy = 0x0008,
  RunAutoPicture = 0x0010,
  RunWaiting = 0x0020,
  RunStartSubcarrier = 0x0040,
  RunStartTone = 0x0080,
  RunLevelTest = 0x0400,
  RunFmTuning = 0x0800,
  RunActive = 0x1000,
  RunStopped = 0x2000,
};

// The stand-by detection as the status texts, SetUp and the commands see it.
struct StandByState {
  float detectLevel1 = 0;  // the two detector levels, "s" in the status text
  float detectLevel2 = 0;
  // Subcarrier or start-tone-1 counter while waiting, hold counter while an
  // automatic picture runs.
  int16_t detectCount1 = 0;
  int16_t detectCount2 = 0;  // start-tone-2 counter
  int16_t squelchOn = 0;     // the last start-tone evaluation was blocked by the guards
  // The automatic start was decided by the second start tone (675 Hz).
  int16_t secondStartTone = 0;
  int16_t standByTitleHold = 0;  // below 1: the stand-by text waits
  float toneLevelDivisor = 8000;
};

// What the decoder reads of the run that feeds it.
struct RunStatus {
  uint16_t runMode = 0;
  int32_t runCount = 0;       // blocks read in a file run
  int32_t waveDataBytes = 0;  // sample bytes of the input file
  uint16_t bytesPerSample = 1;
  std::string waveFileName;  // shown in the status texts
  float sampleScale = 128.0f;
  StandByState standBy;  // all 0 in file runs

  bool Has(uint16_t flags) const { return (runMode & flags) != 0; }
  void Clear(uint16_t flags) { runMode = static_cast<uint16_t>(runMode & ~flags); }
  // The whole blocks of a file run's input; 0 before its sample width is known.
  int32_t BlocksInFile() const {
    return bytesPerSample != 0 ? (waveDataBytes / kBlockSamples) / bytesPerSample : 0;
  }
};

}  // namespace tolma::engine
