#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geo/apt_pass.h"
#include "picture/rgb_picture.h"

namespace tolma::geo {

// The space views of the two channels turn over for a few lines once a
// minute of the spacecraft's clock, which its operators keep within a small
// fraction of a second of UTC: a marker's first line begins on a whole minute.
struct MinuteMarkers {
  std::vector<int> lines;   // the first line of each whole marker, in time order
  bool spaceShown = false;  // the picture holds both channels' space views
};

// The whole markers of a picture laid out as layout says (shown rows).
MinuteMarkers FindMinuteMarkers(const picture::RgbPicture& shown, const PictureLayout& layout);

// How far the markers say the layout's line times are off (seconds to add),
// or why they cannot say: none seen, spacings that are no whole minutes, a
// move too large to trust.
struct MinuteShift {
  std::optional<double> seconds;
  std::string why;            // when there is no shift
  bool contradicted = false;  // markers seen but refused: worth a warning
};
MinuteShift ShiftToMinuteMarkers(const MinuteMarkers& markers, const PictureLayout& layout);

}  // namespace tolma::geo
