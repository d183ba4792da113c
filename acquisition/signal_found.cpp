#include "acquisition/signal_found.h"

#include <cmath>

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
    if (status.lpm > 0) {
      found.fax = FaxModeFound{status.lpm,         status.ioc,
                               status.polarity,    status.tuningOffsetHz,
                               status.deviationHz, status.modeFromPicture};
    }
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

void AddFaxMode(JsonObject& json, const std::optional<FaxModeFound>& fax) {
  if (!fax) return;
  // As the Values show them: more digits would only be noise.
  json.Add("lpm", std::round(fax->lpm * 10) / 10).Add("ioc", static_cast<int64_t>(fax->ioc));
  // Without phasing there is no polarity, and the mode came from the picture.
  if (fax->fromPicture)
    json.Add("found", "picture");
  else
    json.Add("polarity", fax->polarity > 0 ? "bk-wh" : "wh-bk");
  json.Add("offsetHz", std::round(fax->offsetHz * 10) / 10);
}

}  // namespace tolma::acquisition
