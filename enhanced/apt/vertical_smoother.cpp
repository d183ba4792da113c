/*
 * Holds the newest lines of a run in a ring of three and gives each back mixed with its
 * neighbours. Reset sizes the buffers and comes first; Push then returns the line before the one
 * it takes, and End gives out the last and leaves the ring ready for another run. Results share
 * one buffer.
 */
#include "enhanced/apt/vertical_smoother.h"

#include <algorithm>

namespace tolma::enhanced::apt {

void VerticalSmoother::Reset(int width) {
  for (Held& h : held_) {
    h.levels.assign(static_cast<size_t>(width), 0.0f);
    h.startSample = 0;
    h.a = 0;
  }
  out_.assign(static_cast<size_t>(width), 0.0f);
  newest_ = 0;
  count_ = 0;
}

std::optional<SmoothedLine> VerticalSmoother::Push(std::span<const float> levels, int received,
                                                   int64_t startSample, double a) {
  newest_ = (newest_ + 1) % held_.size();
  Held& h = held_[newest_];
  std::copy_n(levels.begin(), std::min(levels.size(), h.levels.size()), h.levels.begin());
  h.received = std::clamp(received, 0, static_cast<int>(h.levels.size()));
  h.startSample = startSample;
  h.a = a;
  const Held& before = held_[(newest_ + held_.size() - 1) % held_.size()];
  if (count_ == 0) {
    count_ = 1;
    return std::nullopt;
  }
  if (count_ == 1) {
    count_ = 2;
    return Smooth(before, h, h);
  }
  // The slot after the newest holds the oldest line, the one above `before`; the next Push
  // overwrites it.
  return Smooth(before, held_[(newest_ + 1) % held_.size()], h);
}

std::optional<SmoothedLine> VerticalSmoother::End() {
  const int count = count_;
  count_ = 0;
  const Held& last = held_[newest_];
  if (count == 0) return std::nullopt;
  // As its own neighbours the line keeps its levels, since the weights add up to 1.
  if (count == 1) return Smooth(last, last, last);
  const Held& before = held_[(newest_ + held_.size() - 1) % held_.size()];
  return Smooth(last, before, before);
}

SmoothedLine VerticalSmoother::Smooth(const Held& line, const Held& above, const Held& below) {
  const auto a = static_cast<float>(line.a);
  const float centre = 1 - 2 * a;
  // With 2080, 2080 and 1500 words received, words from 1500 on are copied unmixed.
  const auto both = static_cast<size_t>(std::min({line.received, above.received, below.received}));
  for (size_t w = 0; w < both; ++w)
    out_[w] = centre * line.levels[w] + a * (above.levels[w] + below.levels[w]);
  std::copy(line.levels.begin() + static_cast<std::ptrdiff_t>(both), line.levels.end(),
            out_.begin() + static_cast<std::ptrdiff_t>(both));
  return {out_, line.startSample};
}

}  // namespace tolma::enhanced::apt
