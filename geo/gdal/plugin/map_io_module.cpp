// The map module: GeoTIFF files through GDAL and projections through PROJ,
// loaded by the programs only when a map is asked for.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "geo/gdal/map_io.h"

namespace {

// snprintf cuts a long message to the buffer and still ends it with a null.
void Tell(const std::string& text, char* why, size_t whySize) {
  if (whySize > 0) std::snprintf(why, whySize, "%s", text.c_str());
}

int WriteGeoTiff(const char* path, int width, int height, int bands, const uint8_t* pixels,
                 const double* transform, const char* wkt, int noData, char* why, size_t whySize) {
  static std::once_flag registered;
  // Drivers are registered for the whole process, so this is done once even when several threads
  // write maps.
  std::call_once(registered, [] { GDALAllRegister(); });
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  if (driver == nullptr) {
    Tell("GDAL has no GeoTIFF driver", why, whySize);
    return 1;
  }
  // Clears any earlier error, so that the checks below see only those of this file.
  CPLErrorReset();
  char* options[] = {const_cast<char*>("TFW=YES"), const_cast<char*>("COMPRESS=DEFLATE"), nullptr};
  GDALDatasetH dataset = GDALCreate(driver, path, width, height, bands, GDT_Byte, options);
  if (dataset == nullptr) {
    Tell(CPLGetLastErrorMsg(), why, whySize);
    return 1;
  }
  double affine[6];
  for (int i = 0; i < 6; ++i) affine[i] = transform[i];
  bool ok =
      GDALSetGeoTransform(dataset, affine) == CE_None && GDALSetProjection(dataset, wkt) == CE_None;
  for (int band = 1; ok && band <= bands; ++band) {
    GDALRasterBandH b = GDALGetRasterBand(dataset, band);
    if (noData >= 0) GDALSetRasterNoDataValue(b, noData);
    // Picks one band out of the interleaved pixels through the offset and spacings. For RGB 100
    // pixels wide, band 2 starts at byte 1, steps 3 bytes a pixel and 300 a row.
    ok = GDALRasterIO(b, GF_Write, 0, 0, width, height, const_cast<uint8_t*>(pixels) + (band - 1),
                      width, height, GDT_Byte, bands, width * bands) == CE_None;
  }
  // The message is copied before GDALClose, which may replace it.
  std::string error = ok ? "" : CPLGetLastErrorMsg();
  GDALClose(dataset);
  // Closing writes out cached blocks, so an error such as a full disk may first show here, after
  // every call above succeeded.
  if (ok && CPLGetLastErrorType() >= CE_Failure) error = CPLGetLastErrorMsg();
  if (error.empty()) return 0;
  Tell(error, why, whySize);
  return 1;
}

struct Projection {
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  std::string wkt;
  // The operation was made in the context, so it has to go first. Both tests let a half-built
  // object be deleted.
  ~Projection() {
    if (operation != nullptr) proj_destroy(operation);
    if (context != nullptr) proj_context_destroy(context);
  }
};

void* MakeProjection(const char* definition, char* why, size_t whySize) {
  auto* p = new Projection();
  p->context = proj_context_create();
  // Quiet: a refused definition is told once, in the program's words.
  proj_log_level(p->context, PJ_LOG_NONE);
  const std::string text = definition;
  // Without +type=crs PROJ would read a +proj string as a bare operation, not a coordinate system.
  PJ* crs = proj_create(p->context, (text + " +type=crs").c_str());
  // Geographic systems are refused too: only a projected one passes.
  if (crs == nullptr || proj_get_type(crs) != PJ_TYPE_PROJECTED_CRS) {
    if (crs != nullptr) proj_destroy(crs);
    delete p;
    Tell("'" + text + "' is not a map projection PROJ knows", why, whySize);
    return nullptr;
  }
  // The text belongs to crs, which is destroyed below, so it is copied.
  if (const char* wkt = proj_as_wkt(p->context, crs, PJ_WKT1_GDAL, nullptr)) p->wkt = wkt;
  PJ* geographic = proj_crs_get_geodetic_crs(p->context, crs);
  PJ* operation = proj_create_crs_to_crs_from_pj(p->context, geographic, crs, nullptr, nullptr);
  proj_destroy(geographic);
  proj_destroy(crs);
  // Longitude first, degrees, whatever the system's own axis order.
  if (operation != nullptr) {
    // This returns a new object, so the first operation is destroyed separately.
    p->operation = proj_normalize_for_visualization(p->context, operation);
    proj_destroy(operation);
  }
  if (p->operation == nullptr) {
    delete p;
    Tell("PROJ cannot project onto '" + text + "'", why, whySize);
    return nullptr;
  }
  return p;
}

void FreeProjection(void* projection) {
  delete static_cast<Projection*>(projection);
}

// The pointer leads into the projection's own string and is valid until FreeProjection.
const char* ProjectionWkt(void* projection) {
  return static_cast<Projection*>(projection)->wkt.c_str();
}

int Project(void* projection, int inverse, double inX, double inY, double* outX, double* outY) {
  const PJ_COORD out = proj_trans(static_cast<Projection*>(projection)->operation,
                                  inverse != 0 ? PJ_INV : PJ_FWD, proj_coord(inX, inY, 0, 0));
  // PROJ marks a failed point with infinite coordinates. The outputs are then left untouched.
  if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return 1;
  *outX = out.xy.x;
  *outY = out.xy.y;
  return 0;
}

// The order must match the members of TolmaMapIo.
constexpr TolmaMapIo kFunctions{WriteGeoTiff, MakeProjection, FreeProjection, ProjectionWkt,
                                Project};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TolmaMapIo* tolma_map_io() {
  return &kFunctions;
}
