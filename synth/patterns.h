#pragma once

#include <optional>
#include <string_view>

#include "synth/grey_picture.h"

namespace tolma::synth {

// Built-in picture contents, each easy to recognise and to measure in a decode.
enum class Pattern {
  Bars,     // eight vertical grey steps, black to white from left to right
  Ramp,     // a smooth horizontal gradient, black to white
  Checker,  // black and white squares, eight across and ten lines high
};

inline constexpr std::string_view kPatternNames = "bars|ramp|checker";

std::optional<Pattern> ParsePattern(std::string_view name);

GreyPicture MakePattern(Pattern pattern, int width, int height);

}  // namespace tolma::synth
