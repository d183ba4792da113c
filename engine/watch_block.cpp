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
    for (int i = 0; i < kBlockSamples; ++i) {
      DcBlocker(hfData[i]);
      if (subcarrierWatch) {
        const float y = front_.subcarrier.Output(subcarrierResonator_, front_.acSample);
        front_.carrierOut = y;
        SubcarrierWatch(i, run);
        front_.subcarrier.Shift(y);
      }
      if (stopToneWatch) {
        if (cfg_.fm) {
          DemodulateFm();
        } else {
          DemodulateEnvelope();
        }
        StopToneWatch(i, run);
      }
      if (peaks) CalibrationPeaks(run);
    }
  }
  samplesBefore_ += kBlockSamples;
}

}  // namespace tolma::engine
