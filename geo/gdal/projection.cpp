/*
 * Wraps the map module's C functions in an object that owns one projection. Make stores the
 * function table and the projection together, so Forward and Inverse use both without checks and
 * the destructor frees through the same table.
 */
#include "geo/gdal/projection.h"

#include "geo/gdal/map_io.h"

namespace tolma::geo::gdal {

struct Projection::Handles {
  const TolmaMapIo* io = nullptr;
  void* projection = nullptr;
  ~Handles() {
    if (projection != nullptr) io->freeProjection(projection);
  }
};

std::unique_ptr<Projection> Projection::Make(const std::string& definition, std::string& error) {
  const TolmaMapIo* io = MapIo(error);
  if (io == nullptr) return nullptr;
  char why[512] = "";
  void* made = io->makeProjection(definition.c_str(), why, sizeof why);
  if (made == nullptr) {
    error = why;
    return nullptr;
  }
  std::unique_ptr<Projection> p(new Projection());
  p->handles_ = std::make_unique<Handles>();
  p->handles_->io = io;
  p->handles_->projection = made;
  // Copied into a string, so Wkt needs no further call to the module.
  p->wkt_ = io->projectionWkt(made);
  return p;
}

// Defaulted here because unique_ptr needs the complete Handles to delete it.
Projection::~Projection() = default;

std::optional<ProjectedPoint> Projection::Forward(const MapPoint& place) const {
  ProjectedPoint out;
  // The module takes x first, so longitude goes before latitude, the reverse of MapPoint's order.
  if (handles_->io->project(handles_->projection, 0, place.longitude, place.latitude, &out.x,
                            &out.y) != 0)
    return std::nullopt;
  return out;
}

std::optional<MapPoint> Projection::Inverse(const ProjectedPoint& point) const {
  double longitude = 0, latitude = 0;
  if (handles_->io->project(handles_->projection, 1, point.x, point.y, &longitude, &latitude) != 0)
    return std::nullopt;
  return MapPoint{latitude, longitude};
}

}  // namespace tolma::geo::gdal
