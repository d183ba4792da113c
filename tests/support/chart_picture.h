#pragma once

#include <cmath>

#include "synth/grey_picture.h"

namespace tolma::test {

// A weather chart as stations send it: a frame near the line start, a grid
// and curves, thin and dark on white.
inline synth::GreyPicture ChartPicture(int width, int height) {
  synth::GreyPicture p = synth::GreyPicture::Filled(width, height, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool frame = (x >= 6 && x < 9) || (x >= width - 12 && x < width - 9);
      const bool grid = x % 100 >= 50 && x % 100 < 52;
      bool curve = false;
      for (int k = 0; k < 4; ++k) {
        const double c = 60 + 110 * k + 35 * std::sin(x / 90.0 + k);
        curve = curve || (y >= c && y < c + 3);
      }
      if (frame || grid || curve) p.At(x, y) = 0;
    }
  }
  return p;
}

}  // namespace tolma::test
