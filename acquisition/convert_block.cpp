#include "acquisition/convert_block.h"

#include "engine/decoder_state.h"

namespace tolma::acquisition {

void ConvertBlock(const uint8_t* raw, uint16_t bytesPerSample, float sampleScale, float* hfData) {
  const double scale = sampleScale;
  if (bytesPerSample == 1) {
    for (int i = 0; i < engine::kBlockSamples; ++i) {
      hfData[i] = static_cast<float>((raw[i] - 128) / scale);
    }
    return;
  }
  for (int i = 0; i < engine::kBlockSamples; ++i) {
    const double lo = raw[2 * i];
    const double hi = static_cast<int8_t>(raw[2 * i + 1]);
    hfData[i] = static_cast<float>((hi + lo / 256) / scale);
  }
}

}  // namespace tolma::acquisition
