#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tolma::synth {

// An 8-bit grey picture, rows top first: the known content of a test signal.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  static GreyPicture Filled(int width, int height, uint8_t value);

  uint8_t At(int x, int y) const { return pixels[Index(x, y)]; }
  uint8_t& At(int x, int y) { return pixels[Index(x, y)]; }
  std::span<const uint8_t> Row(int y) const { return {pixels.data() + Index(0, y), Width()}; }

  bool operator==(const GreyPicture&) const = default;

 private:
  size_t Width() const { return static_cast<size_t>(width); }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * Width() + static_cast<size_t>(x);
  }
};

// Nearest-neighbour resampling, so grey steps stay sharp and exact.
GreyPicture ResizeNearest(const GreyPicture& source, int width, int height);

// 255 - value, as a second channel that shows the opposite of the first.
GreyPicture Inverted(const GreyPicture& source);

}  // namespace tolma::synth
