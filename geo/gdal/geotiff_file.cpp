/*
 * Hands a raster to the map module after checking that the buffer holds width x height x bands
 * bytes, since the module gets only a bare pointer.
 */
#include "geo/gdal/geotiff_file.h"

#include "geo/gdal/map_io.h"

namespace tolma::geo::gdal {

std::optional<std::string> WriteGeoTiff(const std::string& path, const MapRaster& r) {
  if (r.width <= 0 || r.height <= 0 ||
      r.pixels.size() != static_cast<size_t>(r.width) * r.height * r.bands)
    return "the map has no pixels";
  std::string error;
  const TolmaMapIo* io = MapIo(error);
  if (io == nullptr) return error;
  char why[512] = "";
  // -1 is no byte value, so it stands for no noData value.
  if (io->writeGeoTiff(path.c_str(), r.width, r.height, r.bands, r.pixels.data(),
                       r.transform.data(), r.wkt.c_str(), r.noData ? *r.noData : -1, why,
                       sizeof why) != 0)
    return std::string(why);
  return std::nullopt;
}

}  // namespace tolma::geo::gdal
