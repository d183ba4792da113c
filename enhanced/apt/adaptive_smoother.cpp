/*
 * Smooths a run of lines held in a ring of three, each line coming back once the one below it is
 * known. Push stores a line and smooths the one before it; End smooths the line still held and
 * closes the run. Both leave the work to Smooth, which writes into one shared output buffer. Reset
 * must come first, as it sizes the buffers.
 */
#include "enhanced/apt/adaptive_smoother.h"

#include <algorithm>

namespace tolma::enhanced::apt {

void AdaptiveSmoother::Reset(int width) {
  for (Held& h : held_) {
    h.levels.assign(static_cast<size_t>(width), 0.0f);
    h.start = 0;
    h.noise = 0;
  }
  out_.assign(static_cast<size_t>(width), 0.0f);
  sums_.assign(static_cast<size_t>(width), 0.0f);
  squares_.assign(static_cast<size_t>(width), 0.0f);
  newest_ = 0;
  count_ = 0;
}

std::optional<SmoothedLine> AdaptiveSmoother::Push(std::span<const float> levels, int received,
                                                   double start, double noise) {
  newest_ = (newest_ + 1) % held_.size();
  Held& h = held_[newest_];
  std::copy_n(levels.begin(), std::min(levels.size(), h.levels.size()), h.levels.begin());
  h.received = std::clamp(received, 0, static_cast<int>(h.levels.size()));
  h.start = start;
  h.noise = noise;
  // The ring's size is added first because the index is unsigned: from slot 0 this gives (0 + 3 -
  // 1) % 3 = 2.
  const Held& before = held_[(newest_ + held_.size() - 1) % held_.size()];
  if (count_ == 0) {
    count_ = 1;
    return std::nullopt;
  }
  if (count_ == 1) {
    count_ = 2;
    return Smooth(before, h, h);
  }
  return Smooth(before, held_[(newest_ + 1) % held_.size()], h);
}

std::optional<SmoothedLine> AdaptiveSmoother::End() {
  const int count = count_;
  // The held lines need no clearing: a new run reads a slot only after its own Push has filled it.
  count_ = 0;
  const Held& last = held_[newest_];
  if (count == 0) return std::nullopt;
  if (count == 1) return Smooth(last, last, last);
  const Held& before = held_[(newest_ + held_.size() - 1) % held_.size()];
  return Smooth(last, before, before);
}

SmoothedLine AdaptiveSmoother::Smooth(const Held& line, const Held& above, const Held& below) {
  const auto noise = static_cast<float>(line.noise);
  const auto both = static_cast<size_t>(std::min({line.received, above.received, below.received}));
  for (size_t w = 0; w < both; ++w) {
    const float u = above.levels[w], c = line.levels[w], d = below.levels[w];
    sums_[w] = u + c + d;
    squares_[w] = u * u + c * c + d * d;
  }
  // The window's sums slide along the line; in double, so that what is added
  // and taken away again leaves no trace. The window is cut short at the
  // line's ends.
  double sum = 0, squares = 0;
  // Loads words 0 to 3, so that w = 0 adds word 4 and completes the window 0..4; at w = 5 word 0
  // leaves, giving 1..9.
  for (size_t k = 0; k < std::min(both, kRadius); ++k) {
    sum += sums_[k];
    squares += squares_[k];
  }
  for (size_t w = 0; w < both; ++w) {
    if (w + kRadius < both) {
      sum += sums_[w + kRadius];
      squares += squares_[w + kRadius];
    }
    if (w > kRadius) {
      sum -= sums_[w - kRadius - 1];
      squares -= squares_[w - kRadius - 1];
    }
    const size_t first = w >= kRadius ? w - kRadius : 0;
    const size_t last = std::min(both - 1, w + kRadius);
    const auto count = static_cast<double>(3 * (last - first + 1));
    const auto mean = static_cast<float>(sum / count);
    const auto variance = static_cast<float>(squares / count - static_cast<double>(mean) * mean);
    // With mean 0.5, variance 0.04 and noise 0.01, keep is 0.75 and a level of 0.9 becomes 0.8.
    // For noise of zero or more, the test also rules out dividing by zero.
    const float keep = variance > noise ? (variance - noise) / variance : 0.0f;
    out_[w] = mean + keep * (line.levels[w] - mean);
  }
  std::copy(line.levels.begin() + static_cast<std::ptrdiff_t>(both), line.levels.end(),
            out_.begin() + static_cast<std::ptrdiff_t>(both));
  return {out_, line.start};
}

}  // namespace tolma::enhanced::apt
