#pragma once

#include <optional>
#include <string>

#include "acquisition/station/station_record.h"

namespace tolma::acquisition {

// What a station must be able to write before it reads any audio: the log
// (opened for appending, and created when missing) and the folders its
// pictures go to. None when all can be written, else one line naming the
// path and the reason ("wav/: Permission denied").
std::optional<std::string> CheckStationFiles(const StationRules& rules, bool saveBitmap,
                                             bool saveWave);

}  // namespace tolma::acquisition
