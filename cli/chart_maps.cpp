/*
 * Places a decoded chart on its map area and writes the files asked for. The picture is first
 * begun at the chart's origin, then placed, and the overlay is written before the GeoTIFF. The
 * first of these steps that fails ends the work, and the result tells which it was.
 */
#include "cli/chart_maps.h"

#include <filesystem>

#include "acquisition/pass_on_map.h"
#include "geo/chart_origin.h"
#include "geo/gdal/geotiff_file.h"
#include "geo/gdal/map_rasters.h"
#include "geo/map_overlay.h"
#include "picture/png_file.h"

namespace tolma::cli {

std::vector<geo::MapLine> OverlayLines(std::FILE* err) {
  std::error_code error;
  std::string missing;
  // A link that cannot be read gives an empty path rather than an exception, because the error
  // code is passed.
  auto lines =
      acquisition::MapLinesFor(std::filesystem::read_symlink("/proc/self/exe", error), missing);
  if (!missing.empty())
    std::fprintf(err, "tolma-cli: warning: %s: the overlay has the graticule only\n",
                 missing.c_str());
  return lines;
}

ChartMapFiles WriteChartMaps(const picture::RgbPicture& decoded, const geo::ChartArea& area,
                             const std::optional<std::string>& tif,
                             const std::optional<std::string>& overlay, std::FILE* err) {
  ChartMapFiles files;
  // The area is the chart's: the phasing lines the decoder kept say where it begins.
  const picture::RgbPicture shown = geo::ChartFromOrigin(decoded, geo::FindChartOrigin(decoded));
  const auto placement = geo::gdal::PlaceChart(area, shown.width, files.why);
  if (!placement) {
    files.refused = files.why;
    return files;
  }
  // Records the outcome of one write: true means that it failed, with its path and reason kept in
  // the result.
  const auto failed = [&](const std::string& path, std::optional<std::string> why) {
    if (!why) {
      files.written.push_back(path);
      return false;
    }
    files.failedPath = path;
    files.why = *why;
    return true;
  };
  if (overlay) {
    // The lines go onto a copy, so that the GeoTIFF below holds the chart without them.
    picture::RgbPicture drawn = shown;
    geo::DrawMapLines(drawn, OverlayLines(err),
                      [&](const geo::MapPoint& p) { return placement->PictureOf(p); });
    if (failed(*overlay, picture::WriteRgbPngFile(*overlay, drawn))) return files;
  }
  if (tif)
    failed(*tif, geo::gdal::WriteGeoTiff(*tif, geo::gdal::ChartMapRaster(shown, *placement)));
  return files;
}

}  // namespace tolma::cli
