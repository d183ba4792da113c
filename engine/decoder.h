#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "config/parameter_codes.h"
#include "config/parameter_set.h"
#include "engine/column_map.h"
#include "engine/decoder_state.h"
#include "engine/decoder_trace.h"
#include "engine/filter_design.h"
#include "engine/front_end.h"
#include "engine/row_scratch.h"
#include "engine/run_status.h"
#include "engine/stand_by.h"
#include "picture/picture_kind.h"
#include "picture/picture_store.h"
#include "picture/view.h"
#include "platform/decoder_output.h"

namespace tolma::engine {

// Everything outside the decoder that a decoding run reads or writes.
struct DecoderContext {
  const config::ParameterSet& parameters;
  const config::StartupSettings& settings;
  picture::PictureStore& picture;
  picture::ViewState& view;
  platform::DecoderOutput& output;
};

// The decoder: turns blocks of 8192 float samples into picture rows. Its state
// lives on from run to run where a run does not reset it, starting at 0.
class Decoder {
 public:
  explicit Decoder(const DecoderContext& context);

  // Prepares a run from the active parameters. `openOutputFiles` is the
  // stand-by step that names and opens the run's output files; a non-zero
  // result from it fails the set-up. Returns 0, or -1 when the run cannot start.
  int16_t SetUp(RunStatus& run, const std::function<int16_t()>& openOutputFiles = {});
  // Returns 0, or -1 right after the row that fills the picture. In stand-by
  // its end-of-picture watches update run.standBy and may end the picture
  // (runMode).
  int16_t ProcessBlock(const float* hfData, RunStatus& run);
  int16_t FinishPicture();
  // Forces line sync at the next sample.
  void ManualSync() { sync_.syncState = sync_.syncConfirmCount; }

  void SetTrace(DecoderTrace* trace) { trace_ = trace; }

  // Stand-by (see engine/stand_by.h). Arming designs the detector filters
  // from the active parameters and sets run.sampleScale and the tone divisor.
  void ArmStandBy(bool startTone, RunStatus& run);
  // Start detection over one block; 0, or the run mode of the automatic start.
  uint16_t SubcarrierStartDetector(const float* block, RunStatus& run);
  uint16_t StartToneDetector(const float* block, RunStatus& run);

  // The FM tuning display's signal path: the decoder's DC blocker and FM
  // front end, with the active parameters, over one block of 8192 samples;
  // levels[i] is the smoothed level (0 at blackHz, 1 at blackHz + shiftHz).
  void FmTuningLevels(const float* block, float* levels);

  // The enhanced path (acquisition/enhanced_decoder.h) decodes with a
  // receiver of its own and uses the decoder for the rest of a run.
  //
  // What ProcessBlock does besides demodulating into lines, over one block:
  // the progress title, the stand-by watches and the calibration peaks.
  void WatchBlock(const float* hfData, RunStatus& run);
  // One placed line (levels 0 black .. 1 white, spread evenly over one line
  // period) into the line buffer, then written as the exact path writes its
  // lines. False once the picture is full; the first line declares line sync.
  bool PlaceLine(const float* levels, int32_t count, const RunStatus& run);

  const FrontEnd& frontEnd() const { return front_; }
  const LineSync& lineSync() const { return sync_; }
  const PictureProgress& progress() const { return progress_; }
  PictureProgress& progress() { return progress_; }
  const PictureMapping& mapping() const { return mapping_; }
  const Calibration& calibration() const { return calibration_; }
  const std::array<float, kLineBufferSize>& lineBuffer() const { return lineBuffer_; }
  int32_t lineFill() const { return lineFill_; }
  int16_t lastPercentShown() const { return lastPercentShown_; }
  double effectiveSampleRate() const { return fsEff_; }

 private:
  // The run's view of the parameters, taken at set-up; no run changes them.
  struct RunConfig {
    bool fm = false;
    config::LockMode lock = config::LockMode::Off;
    config::SyncDemodulation syncDemod = config::SyncDemodulation::Envelope;
    config::FaxSync faxSync = config::FaxSync::Burst;
    float syncPolarity = 1;
    float lineLength = 0;
    float subcarrierHz = 0;
    float yCompression = 1;
    float characteristic = 0;
    float blackHz = 0, shiftHz = 0;
    int16_t channelCount = 1;
    bool calib = false;
    bool northToSouth = true;
    picture::PictureKind kind = picture::PictureKind::Grey;
    int16_t bitsPerPixel = 8;
    int16_t scrollMask = 0;
  };

  void ResetRunState();
  void SetMappingConstants();
  void SetOrientation();
  void ShowTitle(const char* text);
  void ShowSyncStatus(const RunStatus& run);
  void ShowProgress(const RunStatus& run);

  FmScale ActiveFmScale() const;

  enum class Demodulation { Envelope, InPhase, Magnitude, Fm };
  template <Demodulation kDemod>
  int16_t DecodeBlock(const float* hfData, RunStatus& run);
  template <Demodulation kDemod, bool kLock>
  int16_t SampleLoop(const float* hfData, RunStatus& run);
  // kFused: the resonator's first sum as a fused multiply-add (the same bits).
  template <Demodulation kDemod, bool kLock, bool kFused>
  int16_t LineLoop(const float* hfData);
  template <Demodulation kDemod, bool kLock, bool kFused>
  int RunToLineEnd(const float* hfData, int from);
  void Acquire(int64_t sample, const RunStatus& run);
  void SyncSignalAndDetector();
  void PhasingLine(int64_t sample);
  void MissingPulse(int64_t sample, const RunStatus& run);
  void PulseDecision(int64_t sample, const RunStatus& run);
  void DeclareLineSync(int64_t sample, const RunStatus& run);
  void AnnounceLineSync(const RunStatus& run);
  int32_t PlacedLineReach() const;
  void CalibrationPeaks(float acSample, const RunStatus& run);
  void SubcarrierWatch(int i, float carrierOut, float acSample, RunStatus& run);
  void StopToneWatch(int i, float demodOut, RunStatus& run);
  void EndAutomaticPicture(RunStatus& run);
  bool ToneStandsOut(double sumA, double sumB, double sumC, double sumD) const;
  // At the sample where linePosition reaches lineLength. False when the
  // picture became full and the block must end.
  bool EndOfLine(int64_t sample);
  bool PictureLineOutput();
  void WriteRow();
  void RequestViewUpdate();

  DecoderContext ctx_;
  DecoderTrace* trace_ = nullptr;
  RunConfig cfg_;
  double fsEff_ = 0;  // fs' = fsCorrection x nominalSampleRate

  Resonator subcarrierResonator_;
  Resonator burstResonator_;
  EnvelopeFilterTaps envelopeFilter_;
  ToneResonators toneResonators_;
  StandByFilters standBy_;

  FrontEnd front_;
  Demodulators demod_;
  LineSync sync_;
  PictureMapping mapping_;
  PictureProgress progress_;
  Calibration calibration_;
  AheadSamples ahead_;
  std::array<float, kLineBufferSize> lineBuffer_{};
  int32_t lineFill_ = 0;
  ColumnMap columns1_;
  ColumnMap columns2_;
  RowScratch rowScratch_;

  int16_t lastPercentShown_ = 0;
  int64_t samplesBefore_ = 0;  // samples of the run before the current block
};

}  // namespace tolma::engine
