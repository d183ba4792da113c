#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "acquisition/program.h"
#include "cli/decode_result.h"
#include "cli/map_options.h"
#include "geo/sgp4.h"

namespace tolma::cli {

// The orbit and the recording's time, made ready before the decode so that
// refused elements leave nothing written.
struct MapSetUp {
  geo::Sgp4Model model;
  double recordingStartUnix = 0;  // UTC of the recording's first sample
};

// Reads the element sets and picks the satellite, finds the recording's
// time and checks that the orbit can be used then; tells err why not, with
// the way the decode ends. recordingSeconds is the recording's length.
// --tle places APT passes, --chart-area fax charts: told before the decode
// when the parameters are set for the other signal.
std::optional<DecodeEnd> MapFitsSignal(const MapOptions& map, bool fax, std::FILE* err);

std::optional<DecodeEnd> PrepareMap(const MapOptions& map, const std::string& input,
                                    double recordingSeconds, std::FILE* err,
                                    std::optional<MapSetUp>& setUp);

// After the picture was written: the overlay and GeoTIFF the options ask
// for, of the APT pass setUp places (with its track and corners for --json)
// or of the fax chart --chart-area places.
std::optional<DecodeEnd> WriteMapOutputs(const MapOptions& map, const MapSetUp* setUp,
                                         const acquisition::Program& program, DecodeResult& result,
                                         std::FILE* err);

}  // namespace tolma::cli
