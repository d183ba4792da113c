/*
 * Writes the station's log, one JSON object a line. The line functions only build text, each for
 * one kind of event: a picture kept or rejected, a late save, a failed input, a leftover file.
 * AppendToStationLog adds the newline and does the writing, and returns an errno value so that the
 * caller decides what a failed log means.
 */
#include "acquisition/station/station_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/station/chart_names.h"
#include "base/json_object.h"

namespace tolma::acquisition {
namespace {

// The Z is added only on request, since `t` carries no sign of whether it is UTC or local time.
std::string IsoTime(const std::tm& t, bool utc = false) {
  char text[32];
  std::strftime(text, sizeof text, utc ? "%Y-%m-%dT%H:%M:%SZ" : "%Y-%m-%dT%H:%M:%S", &t);
  return text;
}

}  // namespace

std::string FailureReasons(const std::vector<OutputFailure>& failures) {
  std::vector<std::string> reasons;
  for (const OutputFailure& f : failures) {
    // Copied at once, because a later strerror call may overwrite the text it returned. Equal
    // reasons are told once, in order of first appearance: two files on a full disk and one
    // without permission give two reasons joined by "; ".
    const std::string reason = std::strerror(f.error);
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
      reasons.push_back(reason);
  }
  std::string text;
  for (const std::string& reason : reasons) text += (text.empty() ? "" : "; ") + reason;
  return text;
}

std::string StationEventLine(const StationEvent& event) {
  const StationRecord& r = event.record;
  std::vector<std::string> outputs;
  if (event.png) outputs.push_back(*event.png);
  outputs.insert(outputs.end(), event.maps.begin(), event.maps.end());
  if (event.bitmap) outputs.push_back(*event.bitmap);
  if (event.wave) outputs.push_back(*event.wave);
  JsonObject json;
  const bool failed = !event.failures.empty();
  // The event name follows the picture's own end, while a failed output shows only in "end" below.
  // A good picture that could not be written is thus a "picture" whose end is "output-failed".
  json.Add("event", IsRejection(r.end) ? "rejected" : "picture")
      .Add("input", event.input)
      .Add("outputs", outputs)
      .Add("lines", static_cast<int64_t>(event.lines))
      .Add("started", IsoTime(r.startTime, event.utc))
      .Add("ended", IsoTime(event.endTime, event.utc))
      .Add("startSample", r.startSample)
      .Add("endSample", event.endSample)
      .Add("start", StartText(r.start))
      // As the status texts show it: more digits would only be float noise.
      .Add("level", std::round(static_cast<double>(r.startLevel) * 1000) / 1000)
      .Add("end", failed ? "output-failed" : EndName(r.end));
  json.Add("firstSyncSample", event.firstSyncSample).Add("clockErrorPpm", event.clockErrorPpm);
  if (r.chart) {
    std::optional<std::string> scheduled;
    // Stays empty for a picture taken outside the schedule; the key is added either way.
    if (r.chart->scheduled) scheduled = Rfc3339(*r.chart->scheduled);
    json.Add("chart", r.chart->chart)
        .Add("scheduled", scheduled)
        .Add("frequencyHz", r.chart->frequencyHz);
    // A mode the receiver found is told with the rest of what it found.
    if (!event.fax) json.Add("lpm", event.lpm).Add("ioc", event.ioc);
  }
  AddFaxMode(json, event.fax);
  // Output failures take the "why" for themselves, so event.why is told only when every output
  // went well.
  if (failed) {
    std::vector<std::string> paths;
    for (const OutputFailure& f : event.failures) paths.push_back(f.path);
    json.Add("failed", paths).Add("why", FailureReasons(event.failures));
  } else if (!event.why.empty()) {
    json.Add("why", event.why);
  }
  return json.Text();
}

std::string UnsavedPictureLine(const UnsavedPicture& picture, const std::string& input,
                               const std::tm& time, int error, bool utc) {
  JsonObject json;
  // An error of 0 means the retry worked: the path is then listed under "outputs", else under
  // "failed" with the reason.
  json.Add("event", error == 0 ? "saved-later" : "dropped").Add("input", input);
  json.Add(error == 0 ? "outputs" : "failed", std::vector<std::string>{picture.path});
  json.Add("ended", IsoTime(time, utc));
  if (error != 0) json.Add("why", std::strerror(error));
  return json.Text();
}

std::string InputFailedLine(const std::string& input, const std::tm& time, const std::string& why,
                            bool utc) {
  JsonObject json;
  json.Add("event", "input-failed").Add("input", input).Add("ended", IsoTime(time, utc));
  json.Add("why", why);
  return json.Text();
}

int AppendToStationLog(const std::string& path, const std::string& line) {
  // O_APPEND puts each write at the current end of the file, even when another process has added
  // lines since the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const std::string text = line + "\n";
  // One write, so that lines of two stations sharing a log never interleave.
  const ssize_t written = ::write(fd, text.data(), text.size());
  int error = written < 0 ? errno : 0;
  // A short write sets no errno, so it is reported as a full disk.
  if (error == 0 && static_cast<size_t>(written) != text.size()) error = ENOSPC;
  // Closing can bring up a write error of its own, but it does not replace an earlier one.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

std::string LeftoverLine(const Leftover& leftover, const std::string& input, const std::tm& time,
                         bool utc) {
  using Outcome = Leftover::Outcome;
  const Outcome outcome = leftover.outcome;
  JsonObject json;
  json.Add("event", outcome == Outcome::Recovered ? "recovered"
                    : outcome == Outcome::Removed ? "removed"
                                                  : "left")
      .Add("input", input);
  // A recovered file has a new path to tell and needs no reason; the other outcomes give a reason
  // and no output.
  if (outcome == Outcome::Recovered) json.Add("outputs", std::vector<std::string>{leftover.path});
  json.Add("from", leftover.from).Add("ended", IsoTime(time, utc));
  if (outcome != Outcome::Recovered) json.Add("why", leftover.why);
  return json.Text();
}

}  // namespace tolma::acquisition
