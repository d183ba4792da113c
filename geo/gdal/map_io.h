#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the maps need of GDAL and PROJ, in a module of its own that the
// programs load only when a map is asked for: linked in, the two libraries
// and the hundred others they bring would be loaded by every decode, a
// third of a small decode's time and most of its memory.

extern "C" {

// The functions of the module, as plain C so that any build of it fits.
// Each text result goes into `why` (of `whySize` bytes) when it fails.
struct TolmaMapIo {
  // 0 when the GeoTIFF and its world file were written.
  int (*writeGeoTiff)(const char* path, int width, int height, int bands, const uint8_t* pixels,
                      const double* transform, const char* wkt, int noData, char* why,
                      size_t whySize);
  // A projection from WGS-84 longitude and latitude; null when the
  // definition is not a projection.
  void* (*makeProjection)(const char* definition, char* why, size_t whySize);
  void (*freeProjection)(void* projection);
  // The coordinate system as GeoTIFF files name it.
  const char* (*projectionWkt)(void* projection);
  // 0 when the point has a place: forward (inverse 0) from degrees to the
  // projection's units, inverse (1) back.
  int (*project)(void* projection, int inverse, double inX, double inY, double* outX, double* outY);
};

// The one symbol the module exports.
const TolmaMapIo* tolma_map_io();
}

namespace tolma::geo::gdal {

// The module's functions, loaded on first use; null with the reason in
// `error` when it cannot be loaded.
const TolmaMapIo* MapIo(std::string& error);

}  // namespace tolma::geo::gdal
