/*
 * Draws coastlines, borders and a graticule over a picture. ShownPicture makes the colour image to
 * draw on; map lines, from Graticule or elsewhere, then go through a placer, which turns a point
 * into picture coordinates or nothing. ForEachStroke joins neighbouring placed points, and
 * DrawMapLines rasterises these strokes through DrawStroke and Plot.
 */
#include "geo/map_overlay.h"

#include <cmath>
#include <cstdlib>

#include "base/numeric.h"

namespace tolma::geo {
namespace {

constexpr double kGraticulePointStep = 0.25;
// Two neighbouring points of a map line further apart than this in the
// picture lie on either side of a gap (a line leaving and entering the
// swath), not on one stretch.
constexpr double kLongestStroke = 64;

// Clips to the picture, so strokes may run over its edges without the callers testing for it.
void Plot(picture::RgbPicture& picture, int x, int y, const std::array<uint8_t, 3>& colour) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3;
  for (size_t c = 0; c < 3; ++c) picture.rgb[at + c] = colour[c];
}

void DrawStroke(picture::RgbPicture& picture, PicturePoint a, PicturePoint b,
                const std::array<uint8_t, 3>& colour) {
  // One step per pixel along the longer axis leaves no holes: from (0, 0) to (4, 2) takes 4 steps,
  // at rows 0, 0, 1, 1 and 2. Coinciding ends give 0 steps and a single pixel.
  const double steps = std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
  for (int i = 0; i <= TruncTo<int>(steps); ++i) {
    const double t = steps > 0 ? i / steps : 0;
    // Floor sends -0.3 to -1, which Plot drops; truncation alone would pull it onto column 0.
    Plot(picture, TruncTo<int>(std::floor(a.x + (b.x - a.x) * t)),
         TruncTo<int>(std::floor(a.y + (b.y - a.y) * t)), colour);
  }
}

}  // namespace

const std::array<uint8_t, 3>& ColourOf(MapLine::Kind kind) {
  switch (kind) {
    case MapLine::Kind::Coast:
      return kCoastColour;
    case MapLine::Kind::Border:
      return kBorderColour;
    default:
      return kGraticuleColour;
  }
}

std::vector<MapLine> Graticule(double stepDegrees) {
  std::vector<MapLine> lines;
  // A step of zero or less would keep the loops below from ending.
  if (!(stepDegrees > 0)) return lines;
  // The poles are left out, being points, and the meridians stop short of 180, which is the same
  // line as -180: a step of 30 gives 5 parallels and 12 meridians.
  for (double lat = -90 + stepDegrees; lat < 90; lat += stepDegrees) {
    MapLine line{MapLine::Kind::Graticule, {}};
    for (double lon = -180; lon <= 180; lon += kGraticulePointStep)
      line.points.push_back({lat, lon});
    lines.push_back(std::move(line));
  }
  for (double lon = -180; lon < 180; lon += stepDegrees) {
    MapLine line{MapLine::Kind::Graticule, {}};
    for (double lat = -90; lat <= 90; lat += kGraticulePointStep) line.points.push_back({lat, lon});
    lines.push_back(std::move(line));
  }
  return lines;
}

picture::RgbPicture ShownPicture(const picture::PictureStore& store) {
  picture::RgbPicture out;
  if (!store.HasRows() || store.pictureWidth <= 0) return out;
  out.width = store.pictureWidth;
  // Both end rows count: firstRow 10 and lastRow 14 give 5 rows, and output row 0 below reads
  // stored row 14.
  out.height = store.lastRow - store.firstRow + 1;
  out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
  for (int r = 0; r < out.height; ++r) {
    // Bitmap rows count upward from the bottom.
    const int dibRow = store.firstRow + out.height - 1 - r;
    const uint8_t* row =
        store.bits.data() + store.bitsOffset + static_cast<size_t>(dibRow) * store.rowStride;
    for (int x = 0; x < out.width; ++x) {
      const picture::RgbQuad& q =
          store.colourTable[static_cast<size_t>(store.ColourIndexAt(row, x))];
      Plot(out, x, r, {q.red, q.green, q.blue});
    }
  }
  return out;
}

void ForEachStroke(const std::vector<MapLine>& lines, const PicturePlacer& place,
                   const Stroke& stroke) {
  for (const MapLine& line : lines) {
    std::optional<PicturePoint> previous;
    for (const MapPoint& point : line.points) {
      const auto here = place(point);
      if (here && previous && std::fabs(here->x - previous->x) < kLongestStroke &&
          std::fabs(here->y - previous->y) < kLongestStroke) {
        stroke(line.kind, *previous, *here);
      }
      // Kept even when empty, so a point outside the picture breaks the line instead of being
      // bridged.
      previous = here;
    }
  }
}

void DrawMapLines(picture::RgbPicture& picture, const std::vector<MapLine>& lines,
                  const PicturePlacer& place) {
  ForEachStroke(lines, place, [&](MapLine::Kind kind, PicturePoint a, PicturePoint b) {
    DrawStroke(picture, a, b, ColourOf(kind));
  });
}

void DrawAptOverlay(picture::RgbPicture& picture, const AptPass& pass,
                    const std::vector<MapLine>& lines) {
  for (int channel = 0; channel < 2; ++channel) {
    DrawMapLines(picture, lines, [&](const MapPoint& p) {
      return pass.PictureOf({p.latitude, p.longitude, 0}, channel);
    });
  }
}

}  // namespace tolma::geo
