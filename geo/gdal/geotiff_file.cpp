#include "geo/gdal/geotiff_file.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <mutex>

namespace tolma::geo::gdal {

std::optional<std::string> WriteGeoTiff(const std::string& path, const MapRaster& r) {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  if (driver == nullptr) return "GDAL has no GeoTIFF driver";
  if (r.width <= 0 || r.height <= 0 ||
      r.pixels.size() != static_cast<size_t>(r.width) * r.height * r.bands)
    return "the map has no pixels";
  CPLErrorReset();
  char* options[] = {const_cast<char*>("TFW=YES"), const_cast<char*>("COMPRESS=DEFLATE"), nullptr};
  GDALDatasetH dataset =
      GDALCreate(driver, path.c_str(), r.width, r.height, r.bands, GDT_Byte, options);
  if (dataset == nullptr) return CPLGetLastErrorMsg();
  std::array<double, 6> transform = r.transform;
  bool ok = GDALSetGeoTransform(dataset, transform.data()) == CE_None &&
            GDALSetProjection(dataset, r.wkt.c_str()) == CE_None;
  for (int band = 1; ok && band <= r.bands; ++band) {
    GDALRasterBandH b = GDALGetRasterBand(dataset, band);
    if (r.noData) GDALSetRasterNoDataValue(b, *r.noData);
    ok = GDALRasterIO(b, GF_Write, 0, 0, r.width, r.height,
                      const_cast<uint8_t*>(r.pixels.data()) + (band - 1), r.width, r.height,
                      GDT_Byte, r.bands, r.width * r.bands) == CE_None;
  }
  std::string error = ok ? "" : CPLGetLastErrorMsg();
  GDALClose(dataset);
  if (ok && CPLGetLastErrorType() >= CE_Failure) error = CPLGetLastErrorMsg();
  if (!error.empty()) return error;
  return std::nullopt;
}

}  // namespace tolma::geo::gdal
