#pragma once

#include <string>
#include <utility>
#include <vector>

#include "synth/grey_picture.h"
#include "synth/patterns.h"

namespace tolma::test {

// Charts whose lines are alike for a while, as real charts have them: each
// line the same, white margins, a frame of vertical lines, a band of one
// grey. None of them is phasing, which is one short pulse on one level.
inline std::vector<std::pair<std::string, synth::GreyPicture>> AlikeLinePictures(int width,
                                                                                 int rows) {
  const synth::GreyPicture bars = synth::MakePattern(synth::Pattern::Bars, width, rows);
  synth::GreyPicture white = synth::MakePattern(synth::Pattern::Checker, width, rows);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < width; ++x) white.At(x, y) = 255;
  synth::GreyPicture frame = synth::GreyPicture::Filled(width, rows, 255);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (x % 200 < 4 || x >= width - 12) frame.At(x, y) = 0;
  synth::GreyPicture band = bars;
  for (int y = rows / 3; y < rows / 3 + 60; ++y)
    for (int x = 0; x < width; ++x) band.At(x, y) = 128;
  return {{"bars", bars}, {"40 white rows", white}, {"frame", frame}, {"grey band", band}};
}

}  // namespace tolma::test
