#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/signal_found.h"
#include "acquisition/station/station_record.h"

namespace tolma::acquisition {

// One picture as the station log and tolma-cli standby's standard output
// tell it.
struct StationEvent {
  const StationRecord& record;
  std::string input;  // what the station listens to
  std::tm endTime;
  int64_t endSample = 0;  // the input's sample after the picture's audio
  int32_t lines = 0;
  std::string why;  // for a rejected picture
  std::optional<std::string> bitmap;
  std::optional<std::string> wave;
  // The files that could not be written: the end is "output-failed" then.
  std::vector<OutputFailure> failures;
  // As decode --json gives them: the input's sample of the first line sync,
  // and the clock error the lock measured.
  std::optional<int64_t> firstSyncSample;
  std::optional<double> clockErrorPpm;
  std::optional<FaxModeFound> fax;
  // A chart's (a station by a schedule): its PNG, and its lines a minute
  // and index of cooperation as decoded.
  std::optional<std::string> png{};
  std::vector<std::string> maps{};  // the chart placed on its area
  std::optional<int> lpm{};
  std::optional<int> ioc{};
  bool utc = false;  // the times are UTC
};

// The event as one line of JSON, without the line end.
std::string StationEventLine(const StationEvent& event);

// A leftover of a killed run, "recovered" (its name in outputs), "removed"
// or "left" (with why), as one line.
// `utc`: the time is UTC (a station by a schedule).
std::string LeftoverLine(const Leftover& leftover, const std::string& input, const std::tm& time,
                         bool utc = false);

// "No space left on device", or for several failures each reason once,
// joined by "; ".
std::string FailureReasons(const std::vector<OutputFailure>& failures);

// A picture kept in memory after its file failed, written at last
// ("saved-later", error 0) or given up ("dropped", with why), as one line.
std::string UnsavedPictureLine(const UnsavedPicture& picture, const std::string& input,
                               const std::tm& time, int error, bool utc = false);

// The sound card stopped delivering, which ends the station: "input-failed",
// with why, as one line.
std::string InputFailedLine(const std::string& input, const std::tm& time, const std::string& why,
                            bool utc = false);

// Appends the line and a line end to the log at `path`, creating it.
// Returns 0, or the errno of the step that failed.
int AppendToStationLog(const std::string& path, const std::string& line);

}  // namespace tolma::acquisition
