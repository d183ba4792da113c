/*
 * Pairs each place's brightness in channel A with that in channel B and turns the two into one
 * colour. FalseColour works out once which two picture columns feed each output column, then walks
 * the rows, reads both brightnesses through the colour table and hands them to FalseColourOf. That
 * function keeps no state and blends water, land and cloud by smooth weights, so each pixel stands
 * alone.
 */
#include "enhanced/false_colour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "enhanced/apt/apt_format.h"

namespace tolma::enhanced {
namespace {

// Rises from 0 at edge0 to 1 at edge1, level at both ends; the edges must differ, as their
// distance divides.
double SmoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Mix(double a, double b, double t) {
  return a + (b - a) * t;
}

// Brightness 0..1 of a colour-table entry, as the eye weighs it.
double Luminance(const picture::RgbQuad& q) {
  return (0.3 * q.red + 0.59 * q.green + 0.11 * q.blue) / 255.0;
}

}  // namespace

std::array<uint8_t, 3> FalseColourOf(double visible, double infrared) {
  const double v = std::clamp(visible, 0.0, 1.0);
  const double t = std::clamp(infrared, 0.0, 1.0);
  // Ground: water below about 0.18, then vegetation turning to bare land.
  const double land = SmoothStep(0.14, 0.22, v);
  const double dry = SmoothStep(0.2, 0.6, v);
  const double sand = SmoothStep(0.6, 1.0, v);
  // The water side's blue would pass 1 above v = 0.5, but land is 1 from 0.22 on, so only the
  // inner mix counts there.
  const double ground[3] = {
      Mix(0.04 + 0.3 * v, Mix(Mix(0.2, 0.7, dry), 0.9, sand), land),
      Mix(0.1 + 0.8 * v, Mix(Mix(0.42, 0.6, dry), 0.82, sand), land),
      Mix(0.3 + 1.4 * v, Mix(Mix(0.14, 0.38, dry), 0.62, sand), land),
  };
  // Bright but warm ground stays ground: v = 0.9, t = 0.2 gives 0 in both terms. Cold alone
  // suffices at t = 0.9: v = 0.1 still gives 1.
  const double cloud =
      std::max(SmoothStep(0.4, 0.75, v) * SmoothStep(0.3, 0.6, t), SmoothStep(0.6, 0.9, t));
  const double white = 0.55 + 0.45 * std::max(v, t);
  std::array<uint8_t, 3> rgb{};
  for (int c = 0; c < 3; ++c) {
    const double level = std::clamp(Mix(ground[c], white, cloud), 0.0, 1.0);
    rgb[static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(255 * level));
  }
  return rgb;
}

picture::RgbPicture FalseColour(const picture::PictureStore& store, bool northToSouth) {
  picture::RgbPicture out;
  if (!store.HasRows() || store.pictureWidth <= 0) return out;
  const int width = store.pictureWidth;
  out.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(apt::kImageWords) *
                                                       width / apt::kWordsPerLine)));
  out.height = store.lastRow - store.firstRow + 1;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  // The picture column of a word of the line, in the order the picture shows.
  auto column = [&](double word) {
    const int x = std::min(width - 1, static_cast<int>(word * width / apt::kWordsPerLine));
    return northToSouth ? x : width - 1 - x;
  };
  std::vector<int> columnA(static_cast<size_t>(out.width));
  std::vector<int> columnB(static_cast<size_t>(out.width));
  for (int j = 0; j < out.width; ++j) {
    // Mirrored here and again in column(), so a turned picture's left edge stays on the left.
    const int q = northToSouth ? j : out.width - 1 - j;
    const double word = apt::kImageStart + (q + 0.5) * apt::kImageWords / out.width;
    columnA[static_cast<size_t>(j)] = column(word);
    columnB[static_cast<size_t>(j)] = column(word + apt::kChannelWords);
  }
  // With firstRow 10 and lastRow 19, r = 0 reads row 19 and r = 9 row 10: the output runs top
  // down.
  for (int r = 0; r < out.height; ++r) {
    // Bitmap rows count upward from the bottom.
    const int dibRow = store.firstRow + out.height - 1 - r;
    const uint8_t* row =
        store.bits.data() + store.bitsOffset + static_cast<size_t>(dibRow) * store.rowStride;
    for (int j = 0; j < out.width; ++j) {
      const auto level = [&](int x) {
        return Luminance(store.colourTable[static_cast<size_t>(store.ColourIndexAt(row, x))]);
      };
      const std::array<uint8_t, 3> rgb = FalseColourOf(level(columnA[static_cast<size_t>(j)]),
                                                       level(columnB[static_cast<size_t>(j)]));
      std::copy(rgb.begin(), rgb.end(),
                out.rgb.begin() + (static_cast<std::ptrdiff_t>(r) * out.width + j) * 3);
    }
  }
  return out;
}

}  // namespace tolma::enhanced
