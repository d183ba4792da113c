/*
 * Builds grey pictures stored as rows laid end to end, either filled, resampled or inverted, each
 * returned as a new picture.
 */
#include "synth/grey_picture.h"

namespace tolma::synth {
namespace {

// The source index whose cell contains the centre of target cell i.
int NearestSource(int i, int targetSize, int sourceSize) {
  // Counting in half cells keeps the arithmetic in integers. From 2 cells to 4, i = 1 gives 3 * 2
  // / 8 = 0 and i = 2 gives 5 * 2 / 8 = 1. For i below targetSize the result stays below
  // sourceSize.
  const int64_t centre = 2 * static_cast<int64_t>(i) + 1;
  return static_cast<int>(centre * sourceSize / (2 * static_cast<int64_t>(targetSize)));
}

}  // namespace

GreyPicture GreyPicture::Filled(int width, int height, uint8_t value) {
  GreyPicture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), value);
  return p;
}

GreyPicture ResizeNearest(const GreyPicture& source, int width, int height) {
  GreyPicture out = GreyPicture::Filled(width, height, 0);
  // An empty source has no pixel to sample, so the result stays black.
  if (source.width <= 0 || source.height <= 0) return out;
  for (int y = 0; y < height; ++y) {
    const int sy = NearestSource(y, height, source.height);
    for (int x = 0; x < width; ++x)
      out.At(x, y) = source.At(NearestSource(x, width, source.width), sy);
  }
  return out;
}

GreyPicture Inverted(const GreyPicture& source) {
  GreyPicture out = source;
  for (uint8_t& v : out.pixels) v = static_cast<uint8_t>(255 - v);
  return out;
}

}  // namespace tolma::synth
