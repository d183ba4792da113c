#include "acquisition/convert_block.h"

#include <cmath>

#include "base/cpu_clones.h"
#include "engine/decoder_state.h"

namespace tolma::acquisition {
namespace {

// Over the divisors that keep every quotient a normal float (or 0), one float
// division gives the same float as the double division rounded to float: both
// operands are exact floats, and double carries more than 2 x 24 + 2 bits, so
// rounding twice cannot differ from rounding once. Single precision lets the
// loops work on twice as many samples at a time.
bool FloatDivisionIsExact(double divisor) {
  const double magnitude = std::fabs(divisor);
  return magnitude >= 1e-30 && magnitude <= 1e30;
}

template <typename Sample>
TOLMA_CPU_CLONES void Divide(const uint8_t* __restrict raw, double divisor,
                             float* __restrict hfData) {
  if (FloatDivisionIsExact(divisor)) {
    const auto d = static_cast<float>(divisor);
    for (int i = 0; i < engine::kBlockSamples; ++i) {
      hfData[i] = static_cast<float>(Sample::At(raw, i)) / d;
    }
    return;
  }
  for (int i = 0; i < engine::kBlockSamples; ++i) {
    hfData[i] = static_cast<float>(Sample::At(raw, i) / divisor);
  }
}

struct Unsigned8 {
  static int At(const uint8_t* raw, int i) { return raw[i] - 128; }
};
// Little-endian: the high byte is signed.
struct Signed16 {
  static int At(const uint8_t* raw, int i) {
    return static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  }
};

}  // namespace

// (hi + lo / 256) / scale is exactly the 16-bit sample over 256 x scale.
void ConvertBlock(const uint8_t* raw, uint16_t bytesPerSample, float sampleScale, float* hfData) {
  const double scale = sampleScale;
  if (bytesPerSample == 1) {
    Divide<Unsigned8>(raw, scale, hfData);
  } else {
    Divide<Signed16>(raw, 256 * scale, hfData);
  }
}

}  // namespace tolma::acquisition
