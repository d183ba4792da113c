#include "engine/decoder.h"

namespace tolma::engine {

// The same front end as ProcessBlock's, run only as far as the watches and
// the peaks need it: the stop-tone watch listens to the demodulated signal,
// the subcarrier watch to the resonator.
void Decoder::WatchBlock(const float* hfData, RunStatus& run) {
  if (sync_.lineSynced == 1 && run.Has(RunFile)) ShowProgress(run);

  const bool subcarrierWatch = run.Has(RunStartSubcarrier);
  const bool stopToneWatch = run.Has(RunStartTone);
  const bool peaks = cfg_.calib && sync_.lineSynced == 1;
  if (subcarrierWatch || stopToneWatch || peaks) {
    const FmScale fmScale{fsEff_, cfg_.blackHz, cfg_.shiftHz};
    FrontEnd& f = front_;
    for (int i = 0; i < kBlockSamples; ++i) {
      BlockDc<kFrontEndDcBlocker>(hfData[i], f.previousInput, f.acSample);
      if (subcarrierWatch) {
        const float y = f.subcarrier.Output(subcarrierResonator_, f.acSample);
        f.carrierOut = y;
        SubcarrierWatch(i, f.carrierOut, f.acSample, run);
        f.subcarrier.Shift(y);
      }
      if (stopToneWatch) {
        f.demodOut = cfg_.fm
                         ? FmFrontEnd(demod_, f.acSample, fmScale)
                         : EnvelopeDemodulator(f.acSample, envelopeFilter_, demod_.productHistory);
        StopToneWatch(i, f.demodOut, run);
      }
      if (peaks) CalibrationPeaks(f.acSample, run);
    }
  }
  samplesBefore_ += kBlockSamples;
}

}  // namespace tolma::engine
