#pragma once

#include "platform/canvas.h"

namespace tolma::platform {

// The pens and brushes the program creates at start-up, by their colours.
inline constexpr Rgb kPenGrey{128, 128, 128};
inline constexpr Rgb kPenRed{255, 0, 0};
inline constexpr Rgb kPenOlive{128, 128, 0};
inline constexpr Rgb kPenGreen{0, 255, 0};
inline constexpr Rgb kPenAzure{0, 128, 255};
inline constexpr Rgb kPenBlue{0, 0, 255};
inline constexpr Rgb kPenViolet{128, 0, 255};
inline constexpr Rgb kPenBlack{0, 0, 0};
inline constexpr Rgb kBrushGrey{128, 128, 128};
inline constexpr Rgb kStockBlack{0, 0, 0};
inline constexpr Rgb kStockWhite{255, 255, 255};

}  // namespace tolma::platform
