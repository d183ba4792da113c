#pragma once

#include <memory>
#include <optional>
#include <string>

#include "geo/world_map.h"

namespace tolma::geo::gdal {

struct ProjectedPoint {
  double x = 0;  // easting, m (or degrees for a geographic system)
  double y = 0;  // northing
};

// A map projection of the WGS-84 ellipsoid through PROJ.
class Projection {
 public:
  // None, and why in error, when the definition is not a projection.
  static std::unique_ptr<Projection> Make(const std::string& definition, std::string& error);
  ~Projection();
  Projection(const Projection&) = delete;
  Projection& operator=(const Projection&) = delete;

  std::optional<ProjectedPoint> Forward(const MapPoint& place) const;
  std::optional<MapPoint> Inverse(const ProjectedPoint& point) const;
  // The coordinate system as GeoTIFF files name it.
  const std::string& Wkt() const { return wkt_; }

 private:
  Projection() = default;
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string wkt_;
};

}  // namespace tolma::geo::gdal
