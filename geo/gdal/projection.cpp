#include "geo/gdal/projection.h"

#include <proj.h>

#include <cmath>

namespace tolma::geo::gdal {

struct Projection::Handles {
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  ~Handles() {
    if (operation != nullptr) proj_destroy(operation);
    if (context != nullptr) proj_context_destroy(context);
  }
};

std::unique_ptr<Projection> Projection::Make(const std::string& definition, std::string& error) {
  std::unique_ptr<Projection> p(new Projection());
  p->handles_ = std::make_unique<Handles>();
  Handles& h = *p->handles_;
  h.context = proj_context_create();
  // Quiet: a refused definition is told once, in the program's words.
  proj_log_level(h.context, PJ_LOG_NONE);
  PJ* crs = proj_create(h.context, (definition + " +type=crs").c_str());
  if (crs == nullptr || proj_get_type(crs) != PJ_TYPE_PROJECTED_CRS) {
    if (crs != nullptr) proj_destroy(crs);
    error = "'" + definition + "' is not a map projection PROJ knows";
    return nullptr;
  }
  if (const char* wkt = proj_as_wkt(h.context, crs, PJ_WKT1_GDAL, nullptr)) p->wkt_ = wkt;
  PJ* geographic = proj_crs_get_geodetic_crs(h.context, crs);
  PJ* operation = proj_create_crs_to_crs_from_pj(h.context, geographic, crs, nullptr, nullptr);
  proj_destroy(geographic);
  proj_destroy(crs);
  if (operation == nullptr) {
    error = "PROJ cannot project onto '" + definition + "'";
    return nullptr;
  }
  // Longitude first, degrees, whatever the system's own axis order.
  h.operation = proj_normalize_for_visualization(h.context, operation);
  proj_destroy(operation);
  if (h.operation == nullptr) {
    error = "PROJ cannot project onto '" + definition + "'";
    return nullptr;
  }
  return p;
}

Projection::~Projection() = default;

std::optional<ProjectedPoint> Projection::Forward(const MapPoint& place) const {
  const PJ_COORD out =
      proj_trans(handles_->operation, PJ_FWD, proj_coord(place.longitude, place.latitude, 0, 0));
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return std::nullopt;
  return ProjectedPoint{out.xy.x, out.xy.y};
}

std::optional<MapPoint> Projection::Inverse(const ProjectedPoint& point) const {
  const PJ_COORD out = proj_trans(handles_->operation, PJ_INV, proj_coord(point.x, point.y, 0, 0));
  if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi)) return std::nullopt;
  return MapPoint{out.lp.phi, out.lp.lam};
}

}  // namespace tolma::geo::gdal
