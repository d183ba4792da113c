#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolma::cli {

// Where a decoded APT pass lies on the Earth (its orbit, its time and the
// last corrections) or a fax chart (its map area), and the map outputs.
struct MapOptions {
  std::optional<std::string> tleFile;
  std::optional<std::string> satellite;
  std::optional<std::string> start;  // UTC of the recording's first sample
  double timeOffsetSeconds = 0;
  double yawDegrees = 0;
  std::optional<std::string> chartArea;  // a fax chart's projection and corners
  std::optional<std::string> overlayOutput;
  std::optional<std::string> mapOutput;  // GeoTIFF
  bool Wanted() const { return tleFile || chartArea; }
};

// Takes args[i] (and its value) when it is a map option, moving i past it;
// false when it is none. error says what is wrong with one that is.
bool TakeMapOption(const std::vector<std::string>& args, size_t& i, MapOptions& map,
                   std::optional<std::string>& error);

// The options that need others, and those that name one file.
std::optional<std::string> CheckMapOptions(const MapOptions& map, size_t inputs);

}  // namespace tolma::cli
