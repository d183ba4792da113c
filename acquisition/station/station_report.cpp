/*
 * Appends the line to the station log when a path is set, then hands the same line to stationEvent
 * whether or not the log took it.
 */
#include "acquisition/station/station_report.h"

#include <cstring>

#include "acquisition/station/station_log.h"

namespace tolma::acquisition {

void TellStation(Program& program, const std::string& line) {
  const std::string& log = program.station.logPath;
  if (!log.empty()) {
    if (const int error = AppendToStationLog(log, line); error != 0) {
      program.run.outputFailed = true;
      program.window.SetTitle("Station log " + log + ": " + std::strerror(error));
    }
  }
  program.stationEvent(line);
}

}  // namespace tolma::acquisition
