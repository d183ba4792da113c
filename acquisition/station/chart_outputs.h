#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "acquisition/program.h"
#include "acquisition/station/station_log.h"

namespace tolma::acquisition {

// The set-up step of an automatic picture of a station that runs by a
// schedule: asks which chart it is and names its files from the chart's stem
// (the PNG always, BMP and WAV as asked). Returns 0, or -1 when the WAV file
// cannot be created.
int16_t OpenChartOutputs(Program& program);

// The lines a minute and index of cooperation of the picture just decoded:
// the schedule's, else what the decoder ran with.
struct FaxMode {
  std::optional<int> lpm;
  std::optional<int> ioc;
};
FaxMode DecodedFaxMode(const Program& program);

// Saves a kept chart as `base`.png with its text chunks, and, unless it was
// rejected, its thumbnail in thumbs/ beside it. False when the PNG could not
// be written (the message is shown).
bool SaveChartPng(Program& program, StationEvent& event, const std::string& base);

}  // namespace tolma::acquisition
