#pragma once

#include <cstdint>
#include <optional>

#include "acquisition/program.h"
#include "base/json_object.h"

namespace tolma::acquisition {

// What the decoder of the last run found of the signal: the run's sample of
// the first line sync and the sample clock's error that the lock measured
// ((the period measured / nominal - 1) x 1e6). Neither before a line sync,
// and no clock error from a decoder that did not lock: nothing was measured.
// What the enhanced fax receiver found of the transmission's mode.
struct FaxModeFound {
  double lpm = 0;
  int ioc = 0;
  int polarity = 1;  // of the phasing: +1 "bk-wh", -1 "wh-bk"
  double offsetHz = 0;
  double deviationHz = 0;
  bool fromPicture = false;  // no phasing: the mode from the picture's own lines
};

struct SignalFound {
  std::optional<int64_t> firstSyncSample;
  std::optional<double> clockErrorPpm;
  std::optional<FaxModeFound> fax;
};

// "lpm", "ioc", "polarity" and "offsetHz" for decode --json and the station
// log, when there is a mode; nothing otherwise.
void AddFaxMode(JsonObject& json, const std::optional<FaxModeFound>& fax);

// From the enhanced receiver after an enhanced run, else from the exact decoder.
SignalFound FoundSignal(const Program& program);

}  // namespace tolma::acquisition
