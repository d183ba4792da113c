#pragma once

#include <cstdint>

namespace tolma::acquisition {

// Raw 8192-sample block to the decoder's floats: 8-bit samples minus 128, or
// 16-bit samples divided by 256, then divided by sampleScale. Both widths give
// -1 .. +1 for the full input range at sampleScale 128.
void ConvertBlock(const uint8_t* raw, uint16_t bytesPerSample, float sampleScale, float* hfData);

}  // namespace tolma::acquisition
