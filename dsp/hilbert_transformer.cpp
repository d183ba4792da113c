#include "dsp/hilbert_transformer.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>
#include <string>

#include "dsp/portable_math.h"

namespace tolma::dsp {

std::vector<float> DesignHilbertTransformer(int tapCount) {
  if (tapCount < 3 || tapCount % 4 != 3)
    throw std::invalid_argument("DesignHilbertTransformer: tap count " + std::to_string(tapCount) +
                                " is not 3, 7, 11, ...");
  // With 4m + 3 taps the outermost ones are odd offsets, so the window does
  // not spend its ends on zeros.
  const int middle = (tapCount - 1) / 2;
  std::vector<float> taps;
  for (int k = 1; k <= middle; k += 2) {
    const double turns = static_cast<double>(middle + k) / (tapCount - 1);
    const double window = 0.42 - 0.5 * SinTurns(turns + 0.25) + 0.08 * SinTurns(2 * turns + 0.25);
    taps.push_back(static_cast<float>(2 / (std::numbers::pi * k) * window));
  }
  return taps;
}

namespace {

std::vector<float> Checked(std::vector<float> oddTaps) {
  if (oddTaps.empty()) throw std::invalid_argument("HilbertTransformer: no taps");
  return oddTaps;
}

}  // namespace

// The odd taps reach 2 size - 1 samples either side of the middle.
HilbertTransformer::HilbertTransformer(std::vector<float> oddTaps)
    : taps_(Checked(std::move(oddTaps))),
      middle_(2 * static_cast<int>(taps_.size()) - 1),
      history_(2 * static_cast<size_t>(middle_) + 1) {}

void HilbertTransformer::Reset() {
  history_.Reset();
}

std::complex<float> HilbertTransformer::Step(float x) {
  // window[middle] is the input of middle samples ago; window[middle -+ k]
  // are k samples later and earlier than it.
  const float* window = history_.Push(x) + middle_;
  double imaginary = 0;
  for (size_t i = 0; i < taps_.size(); ++i) {
    const auto k = static_cast<ptrdiff_t>(2 * i + 1);
    imaginary += static_cast<double>(taps_[i]) *
                 (static_cast<double>(window[-k]) - static_cast<double>(window[k]));
  }
  return {window[0], static_cast<float>(imaginary)};
}

}  // namespace tolma::dsp
