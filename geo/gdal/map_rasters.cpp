/*
 * Makes the map rasters that the GeoTIFF writer takes. A satellite pass is resampled: its ground
 * limits are found first, then each map pixel looks up the picture pixel that saw it. A chart is
 * not resampled: PlaceChart projects its corners, and ChartMapRaster keeps the pixels as they are
 * and only adds the transform. Both reduce colour to one grey band.
 */
#include "geo/gdal/map_rasters.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace tolma::geo::gdal {
namespace {

// About an image word at nadir (4 km).
constexpr double kDegreesPerPixel = 0.036;
// Along a picture's edges, every this many pixels, to find the area it covers.
constexpr int kEdgeStep = 8;

constexpr const char* kGeographicWkt =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]";

MapRaster Grey(int width, int height) {
  MapRaster r;
  r.width = width;
  r.height = height;
  r.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return r;
}

// The weights add up to 100, so white stays 255 and a grey pixel keeps its value. The caller must
// keep x and y inside the picture.
uint8_t Level(const picture::RgbPicture& shown, int x, int y) {
  const uint8_t* p =
      shown.rgb.data() +
      (static_cast<size_t>(y) * static_cast<size_t>(shown.width) + static_cast<size_t>(x)) * 3;
  return static_cast<uint8_t>((p[0] * 30 + p[1] * 59 + p[2] * 11) / 100);
}

}  // namespace

std::optional<MapRaster> AptMapRaster(const picture::RgbPicture& shown, const AptPass& pass,
                                      std::string& error) {
  const PictureLayout& layout = pass.Layout();
  // The limits start inside out, so the first ground point sets all four; if none is found, north
  // stays below south, which is tested after the scan.
  double south = 90, north = -90, west = 180, east = -180;
  const auto widen = [&](double x, double y) {
    if (auto g = pass.GroundAt({x, y})) {
      south = std::min(south, g->latitude);
      north = std::max(north, g->latitude);
      west = std::min(west, g->longitude);
      east = std::max(east, g->longitude);
    }
  };
  for (int y = 0; y <= layout.rows; y += kEdgeStep) {
    // The scan covers the inside as well as the edges, in about 64 steps across. The max keeps the
    // step from being 0, and the loop from never ending, in a picture narrower than 64.
    for (int x = 0; x <= layout.width; x += std::max(1, layout.width / 64))
      widen(x + 0.5, std::min(y, layout.rows - 1) + 0.5);
  }
  if (north < south) {
    error = "the pass shows no ground";
    return std::nullopt;
  }
  if (east - west > 180) {
    error =
        "the pass spans more than 180 degrees of longitude (over a pole or across 180 degrees), "
        "which a latitude-longitude map cannot hold in one piece";
    return std::nullopt;
  }
  // Rounded up so the last partial pixel is kept: 10 degrees / 0.036 = 277.8 gives 278 pixels.
  const int width = TruncTo<int>(std::ceil((east - west) / kDegreesPerPixel));
  const int height = TruncTo<int>(std::ceil((north - south) / kDegreesPerPixel));
  MapRaster r = Grey(width, height);
  r.transform = {west, kDegreesPerPixel, 0, north, 0, -kDegreesPerPixel};
  r.wkt = kGeographicWkt;
  r.noData = 0;
  // Going from map to picture fills every map pixel that has a source; going the other way would
  // leave holes where picture pixels lie far apart.
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const Geodetic place{north - (j + 0.5) * kDegreesPerPixel,
                           west + (i + 0.5) * kDegreesPerPixel, 0};
      const auto p = pass.PictureOf(place, 0);
      if (!p) continue;
      const int x = TruncTo<int>(std::floor(p->x)), y = TruncTo<int>(std::floor(p->y));
      // Tested against the picture itself, not the layout, because Level reads without a bounds
      // check.
      if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) continue;
      // 0 is kept for no data.
      r.pixels[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] =
          std::max<uint8_t>(1, Level(shown, x, y));
    }
  }
  return r;
}

std::optional<PicturePoint> ChartPlacement::PictureOf(const MapPoint& place) const {
  const auto p = projection->Forward(place);
  if (!p) return std::nullopt;
  // Rows count downwards while northings grow upwards, hence the swapped subtraction. Both axes
  // share one scale because the pixels are square.
  return PicturePoint{(p->x - topLeft.x) / PixelWidth(), (topLeft.y - p->y) / PixelWidth()};
}

double ChartPlacement::PixelWidth() const {
  return (bottomRight.x - topLeft.x) / width;
}

std::optional<ChartPlacement> PlaceChart(const ChartArea& area, int width, std::string& error) {
  ChartPlacement c;
  c.projection = Projection::Make(area.projection, error);
  if (!c.projection) return std::nullopt;
  const auto topLeft = c.projection->Forward({area.topLatitude, area.leftLongitude});
  const auto bottomRight = c.projection->Forward({area.bottomLatitude, area.rightLongitude});
  // Equal x values would make the pixel width 0, and PictureOf divides by it.
  if (!topLeft || !bottomRight || topLeft->x == bottomRight->x || topLeft->y == bottomRight->y) {
    error = "the chart's corners span no area in its projection";
    return std::nullopt;
  }
  c.topLeft = *topLeft;
  c.bottomRight = *bottomRight;
  // Past this test the right corner lies east of the left in projected units, so a positive width
  // gives a positive PixelWidth.
  if (c.bottomRight.x < c.topLeft.x || c.bottomRight.y > c.topLeft.y) {
    error = "the first corner must be the chart's top left one, the second its bottom right";
    return std::nullopt;
  }
  c.width = width;
  return c;
}

// noData stays unset, since 0 is an ordinary black in a chart.
MapRaster ChartMapRaster(const picture::RgbPicture& shown, const ChartPlacement& placement) {
  MapRaster r = Grey(shown.width, shown.height);
  const double pixel = placement.PixelWidth();
  r.transform = {placement.topLeft.x, pixel, 0, placement.topLeft.y, 0, -pixel};
  r.wkt = placement.projection->Wkt();
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      r.pixels[static_cast<size_t>(y) * static_cast<size_t>(shown.width) + static_cast<size_t>(x)] =
          Level(shown, x, y);
    }
  }
  return r;
}

}  // namespace tolma::geo::gdal
