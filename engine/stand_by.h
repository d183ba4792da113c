#pragma once

#include <cstdint>

#include "engine/filter_design.h"
#include "engine/run_status.h"
#include "platform/decoder_output.h"

namespace tolma::engine {

// The run-mode values of the stand-by cycle.
inline constexpr uint16_t kWaitingForSubcarrier = 0x1068;
inline constexpr uint16_t kSubcarrierPicture = 0x1058;
inline constexpr uint16_t kSubcarrierPictureEnded = 0x1048;
inline constexpr uint16_t kWaitingForStartTone = 0x10A8;
inline constexpr uint16_t kStartTonePicture = 0x1098;
inline constexpr uint16_t kStartTonePictureEnded = 0x1088;

// The title hold after a saved picture: the saving's own title stays for five
// notifications before the stand-by text returns.
inline constexpr int16_t kSavedPictureTitleHold = -5;

// Coefficients designed when stand-by is armed. The subcarrier resonator and
// the envelope filter are the decoder's own (SetUp designs them again).
struct ToneResonators {
  Resonator startTone1;  // 300 Hz / 20 Hz
  Resonator startTone2;  // 675 Hz / 30 Hz
  Resonator stopTone;    // 450 Hz / 25 Hz
  Resonator guard200;    // 200 Hz / 20 Hz, FM only
  Resonator guard1000;   // 1000 Hz / 30 Hz, FM only
  // Peak gains of the whole chains (two stages of tone 1, three of tone 2),
  // so that the squelch compares what each band holds, not how loud its
  // filter is.
  double startTone1Gain = 1;
  double startTone2Gain = 1;
  double guard200Gain = 1;
  double guard1000Gain = 1;
};

// The squelch lets the counting on only while the stronger start-tone band
// holds this many times what the stronger guard band holds. A clean start
// tone gives about 12, one at 0 dB SNR about 2, noise, phasing lines and
// pictures below 1.
inline constexpr double kToneOverGuard = 1.5;

// Filter histories of the detectors and watches. They carry over from block
// to block and are not reset when stand-by is armed. The FM front end (delay
// line, half period, fmLevel, level history) is not here: the start-tone
// detector runs the decoder's own, on the decoder's own variables.
struct StandByFilters {
  // DC blocker of the start detectors (not the decoder's: its coefficients
  // and flush differ, and SetUp clears only the decoder's).
  float previousInput = 0;
  float blocked = 0;
  // Subcarrier start detector, one stage.
  ResonatorState subcarrier;
  // AM envelope of the start-tone detector: the two previous squares.
  std::array<float, 2> squares{};
  // DC removal after the FM front end; SetUp clears it at every start.
  float removed = 0;
  float previousLevel = 0;
  ResonatorState startTone1[2];
  ResonatorState startTone2[3];
  ResonatorState guard200;
  ResonatorState guard1000;
  ResonatorState stopTone[2];
  // Sums of the subcarrier detector and of the two watches between evaluations.
  float sum1 = 0, sum2 = 0;
};

// ->Active (65): the larger counter becomes 100, so the next start detection
// starts at once, a start-tone start with the tone of that counter.
void ForceActive(StandByState& standBy);
// ->Stand-By (66): the next evaluation of the running watch ends the picture.
void ForceStandBy(StandByState& standBy);

// The stand-by status text, at the end of every start detection (also in the
// notification that made a start, after the start). Counts the title hold up;
// shows "Stand-By Toggle=..." once it is above 0.
void ShowStandByStatus(StandByState& standBy, int16_t toggle, platform::DecoderOutput& output);

// Decoder methods of stand-by (engine/decoder.h):
//
//   void ArmStandBy(bool startTone, RunStatus& run);
//     Commands 63 and 64: designs the subcarrier resonator and the envelope
//     filter at subcarrierHz and, for the start tone, the five tone
//     resonators; sets run.sampleScale and standBy.toneLevelDivisor (8000 AM,
//     16000 FM); sets detectLevel1, detectLevel2, secondStartTone and
//     standByTitleHold to 0. Counters and filter histories are left alone.
//
//   uint16_t SubcarrierStartDetector(const float* block, RunStatus& run);
//   uint16_t StartToneDetector(const float* block, RunStatus& run);
//     The start detection over the 8192 samples of the block. Return 0, or the
//     run-mode value of the automatic start (kSubcarrierPicture,
//     kStartTonePicture); the caller then does the automatic start (SetUp,
//     runMode, runCount 0, menu items 65 and 66). They set no title and do not
//     change runMode themselves.
//
//   ProcessBlock runs the subcarrier-loss watch (RunStartSubcarrier) and the
//   stop-tone watch (RunStartTone); they may set runMode to
//   kSubcarrierPictureEnded or kStartTonePictureEnded and then enable item 65
//   and gray item 66.

}  // namespace tolma::engine
