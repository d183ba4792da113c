#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "geo/apt_pass.h"
#include "geo/world_map.h"
#include "picture/picture_store.h"
#include "picture/rgb_picture.h"

namespace tolma::geo {

// The lines of latitude and longitude every step degrees, as map lines with
// a point every quarter degree.
std::vector<MapLine> Graticule(double stepDegrees);

// The picture as it is shown (rows top-down), in colour, from its colour
// table: the ground the overlay is drawn on.
picture::RgbPicture ShownPicture(const picture::PictureStore& store);

// Colours that stand out on grey: coasts yellow, borders orange, the
// graticule cyan.
inline constexpr std::array<uint8_t, 3> kCoastColour{255, 224, 0};
inline constexpr std::array<uint8_t, 3> kBorderColour{255, 112, 32};
inline constexpr std::array<uint8_t, 3> kGraticuleColour{0, 200, 255};

// Where a place appears in a picture, if it does.
using PicturePlacer = std::function<std::optional<PicturePoint>(const MapPoint&)>;

// The colour of a kind of line.
const std::array<uint8_t, 3>& ColourOf(MapLine::Kind kind);

// Each piece of the map's lines between two neighbouring points that the
// placer puts in the picture, leaving gaps where a line leaves it.
using Stroke = std::function<void(MapLine::Kind, PicturePoint, PicturePoint)>;
void ForEachStroke(const std::vector<MapLine>& lines, const PicturePlacer& place,
                   const Stroke& stroke);

// Draws the map's lines one pixel wide where the placer puts their points.
void DrawMapLines(picture::RgbPicture& picture, const std::vector<MapLine>& lines,
                  const PicturePlacer& place);

// Draws the map's lines into both channels' images of an APT picture.
void DrawAptOverlay(picture::RgbPicture& picture, const AptPass& pass,
                    const std::vector<MapLine>& lines);

}  // namespace tolma::geo
