#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geo/apt_pass.h"
#include "geo/world_map.h"

namespace tolma::acquisition {

struct Program;

// Where the picture of the last run sits in time and in the APT line, when
// its first line sync came at firstSyncUnix (UTC seconds).
geo::PictureLayout PassLayout(const Program& program, double firstSyncUnix);

// When a recording's first sample was taken: the date and time in its name,
// else the end of its writing less its length. None for standard input.
std::optional<double> RecordingStartOf(const std::string& path, double recordingSeconds);

// The UTC of the last run's first line sync, for a recording that began at
// recordingStartUnix; none before a line sync.
std::optional<double> FirstSyncUnix(const Program& program, double recordingStartUnix);

// The coastlines and borders that come with the program at `program` (its
// executable), and a 10 degree graticule; why the map is missing, if it is.
std::vector<geo::MapLine> MapLinesFor(const std::string& program, std::string& missing);

}  // namespace tolma::acquisition
