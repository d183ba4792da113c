#include "geo/land_and_sea.h"

#include <algorithm>
#include <cmath>

#include "geo/apt_pass.h"
#include "geo/land_mask.h"

namespace tolma::geo {
namespace {

// About a kilometre: a quarter of an image word at nadir.
constexpr double kMaskStep = 0.01;
constexpr double kMostCells = 4e7;
constexpr int kWordsPerLine = 2080;
constexpr int kImageStart = 86;

}  // namespace

std::vector<uint8_t> LandAndSeaImage(const Sgp4Model& model, double firstLineUnix, int lines,
                                     const WorldMap& map, uint8_t land, uint8_t sea) {
  std::vector<uint8_t> image(static_cast<size_t>(std::max(0, lines)) * kAptImageWords, sea);
  PictureLayout layout;
  layout.width = kWordsPerLine;
  layout.rows = lines;
  layout.northToSouth = true;
  layout.firstLineUnix = firstLineUnix;
  const AptPass pass(model, layout, 0);
  std::vector<Geodetic> ground(image.size());
  std::vector<uint8_t> seen(image.size(), 0);
  double south = 90, north = -90, west = 180, east = -180;
  for (int k = 0; k < lines; ++k) {
    for (int u = 0; u < kAptImageWords; ++u) {
      const auto g = pass.GroundAt({kImageStart + u + 0.5, k + 0.5});
      if (!g) continue;
      const size_t i = static_cast<size_t>(k) * kAptImageWords + static_cast<size_t>(u);
      ground[i] = *g;
      seen[i] = 1;
      south = std::min(south, g->latitude);
      north = std::max(north, g->latitude);
      west = std::min(west, g->longitude);
      east = std::max(east, g->longitude);
    }
  }
  // A pass across 180 degrees of longitude takes the whole circle.
  if (east - west > 180) {
    west = -180;
    east = 180;
  }
  // A pass over a pole spans every longitude: a coarser grid keeps the mask
  // to some tens of megabytes.
  const double cells = (north - south + 2) * (east - west + 2) / (kMaskStep * kMaskStep);
  const double step = cells > kMostCells ? kMaskStep * std::sqrt(cells / kMostCells) : kMaskStep;
  const LandMask mask(map, south - 1, north + 1, west - 1, east + 1, step);
  for (size_t i = 0; i < image.size(); ++i) {
    if (seen[i] && mask.IsLand(ground[i].latitude, ground[i].longitude)) image[i] = land;
  }
  return image;
}

}  // namespace tolma::geo
