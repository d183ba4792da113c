#include "acquisition/signal_found.h"

#include "acquisition/values_text.h"
#include "config/parameter_codes.h"

namespace tolma::acquisition {

SignalFound FoundSignal(const Program& program) {
  SignalFound found;
  const enhanced::Receiver* receiver = program.enhancedDecoder.receiver();
  if (program.decoding == &program.enhancedDecoder && receiver != nullptr) {
    const enhanced::ReceiverStatus status = receiver->Status();
    if (!status.synced) return found;
    found.firstSyncSample = status.firstSyncSample;
    found.clockErrorPpm = status.clockErrorPpm;
    return found;
  }
  const int64_t first = program.decoder.lineSync().firstLineSyncSample;
  if (first < 0) return found;
  found.firstSyncSample = first;
  // Without the lock the clock stays at its nominal rate.
  if (config::LockModeOf(program.parameters) != config::LockMode::Off)
    found.clockErrorPpm = (FsCorrectionFound(program) - 1) * 1e6;
  return found;
}

}  // namespace tolma::acquisition
