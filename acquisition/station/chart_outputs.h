#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "acquisition/program.h"
#include "acquisition/signal_found.h"
#include "acquisition/station/station_log.h"

namespace tolma::acquisition {

// The set-up step of an automatic picture of a station that runs by a
// schedule: asks which chart it is and names its files from the chart's stem
// (the PNG always, BMP and WAV as asked). A WAV file that cannot be created
// is kept in recordingError, as stand-by's.
void OpenChartOutputs(Program& program);

// The lines a minute and index of cooperation of the picture just decoded:
// what the automatic fax mode found when it ran, else the schedule's, else
// what the decoder ran with (the IOC from the picture's width).
struct FaxMode {
  std::optional<int> lpm;
  std::optional<int> ioc;
};
FaxMode DecodedFaxMode(const Program& program, const std::optional<FaxModeFound>& found);

// Saves a kept chart as `base`.png with its text chunks, and, unless it was
// rejected, its thumbnail in thumbs/ beside it. 0, or the errno with which
// the PNG could not be written.
int SaveChartPng(const Program& program, StationEvent& event, const std::string& base);

}  // namespace tolma::acquisition
