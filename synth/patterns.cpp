/*
 * Draws test pictures by computing each pixel from its position alone, and maps the pattern names
 * to their enum values.
 */
#include "synth/patterns.h"

#include <cstdint>

namespace tolma::synth {
namespace {

constexpr int kBarCount = 8;
constexpr int kCheckerColumns = 8;
constexpr int kCheckerLines = 10;

// Levels 0..steps-1 spread evenly over 0..255, rounded.
uint8_t Step(int64_t level, int64_t steps) {
  // Adding half the divisor rounds to nearest: level 3 of 8 gives (1530 + 7) / 14 = 109. steps
  // must be at least 2, or the divisor is zero.
  return static_cast<uint8_t>((level * 255 * 2 + (steps - 1)) / (2 * (steps - 1)));
}

uint8_t PatternValue(Pattern pattern, int x, int y, int width) {
  switch (pattern) {
    case Pattern::Bars:
      return Step(static_cast<int64_t>(x) * kBarCount / width, kBarCount);
    case Pattern::Ramp:
      // A single column would make steps 1 and divide by zero, so it is black.
      return width > 1 ? Step(x, width) : 0;
    case Pattern::Checker: {
      const int64_t column = static_cast<int64_t>(x) * kCheckerColumns / width;
      return ((column + y / kCheckerLines) % 2) != 0 ? 255 : 0;
    }
  }
  return 0;
}

}  // namespace

std::optional<Pattern> ParsePattern(std::string_view name) {
  if (name == "bars") return Pattern::Bars;
  if (name == "ramp") return Pattern::Ramp;
  if (name == "checker") return Pattern::Checker;
  return std::nullopt;
}

GreyPicture MakePattern(Pattern pattern, int width, int height) {
  GreyPicture p = GreyPicture::Filled(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.At(x, y) = PatternValue(pattern, x, y, width);
  return p;
}

}  // namespace tolma::synth
