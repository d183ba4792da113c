#pragma once

#include <vector>

#include "picture/picture_store.h"
#include "synth/grey_picture.h"

namespace tolma::test {

// A picture as levels 0..1, rows top first, in the order they were received.
struct LevelImage {
  int width = 0;
  int height = 0;
  std::vector<double> v;
  double At(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
};

// The decoded rows as brightness levels (the brightness step of a colour
// pixel), turned back into received order for a south-to-north picture.
LevelImage DecodedLevels(const picture::PictureStore& store, bool northToSouth);

// Each truth row resampled to `width` columns.
LevelImage TruthLevels(const synth::GreyPicture& truth, int width);

// Pearson correlation of the decoded picture with the truth after the best
// circular column shift (where the decoder put the line start) and the best
// row offset (which line it synchronised on), both found from the profiles.
double AlignedCorrelation(const LevelImage& decoded, const LevelImage& truth);

// How far the line starts drift across the picture: the column shift of each
// band of `bandRows` rows against the truth's column profile, to a fraction
// of a pixel, fitted by a straight line over the bands; the fit's change over
// `rows` rows, in pixels. Needs pictures with columns of their own (bars).
double SlantPixels(const LevelImage& decoded, const LevelImage& truth, int bandRows, int rows);

}  // namespace tolma::test
