#pragma once

#include <array>
#include <cstdint>

#include "picture/picture_store.h"
#include "picture/rgb_picture.h"

namespace tolma::enhanced {

// The false colour of one place seen in both APT channels: `visible` the
// brightness in channel A (reflected daylight) and `infrared` in channel B
// (thermal infrared, white where cold), both 0..1.
//   - Dark in A is water: deep blue, lighter where the sea is shallow or lit.
//   - Brighter ground runs from green (vegetation) through tan (bare land) to
//     light sand (desert).
//   - Cloud is what is both cold in B and bright in A, or very cold alone
//     (high cirrus over a dark sea): it covers the ground as white, greyer
//     where thinner or dimly lit.
// The colours change smoothly with both levels, so noise gives no bands.
std::array<uint8_t, 3> FalseColourOf(double visible, double infrared);

// The two image areas of every APT line of the picture (the line as the
// enhanced receivers place it: sync A at its left edge, 2080 words across
// the picture's width) side by side in one picture of FalseColourOf, the
// width of one channel's image. A south-to-north picture stays turned as it
// is shown. The pixels' brightness comes from the colour table, so any
// picture mode serves. An empty picture when the store holds no rows.
picture::RgbPicture FalseColour(const picture::PictureStore& store, bool northToSouth);

}  // namespace tolma::enhanced
