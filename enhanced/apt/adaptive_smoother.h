#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolma::enhanced::apt {

// A line ready to be placed: its levels and where it starts.
struct SmoothedLine {
  std::span<float> levels;
  double start = 0;  // input time of the line's start, samples
};

// A local Wiener filter over the picture: each level is drawn towards the
// mean of the words about it, 2 kRadius + 1 words of its line and of the
// lines above and below, by as much as the noise explains their spread.
// With local variance v and the line's noise variance n, the level x becomes
// mean + max(v - n, 0) / v (x - mean): flat parts get the mean and lose most
// of their noise, edges and detail, whose spread is well above the noise,
// are kept. The lines of a pass are about as far apart on the ground as two
// words, so the window is about as wide on the ground as it is tall. A
// run's first and last lines take their one neighbour for both. Lines come
// out one line late. Only words that came in (the first `received` of a
// line) are mixed; the rest stay as they are.
class AdaptiveSmoother {
 public:
  void Reset(int width);  // the only allocation
  // The next line of a run of consecutive lines; the line before it, when
  // there is one, comes out smoothed (valid until the next call).
  std::optional<SmoothedLine> Push(std::span<const float> levels, int received, double start,
                                   double noise);
  // The run ends: the line still held comes out.
  std::optional<SmoothedLine> End();

 private:
  struct Held {
    std::vector<float> levels;
    int received = 0;
    double start = 0;
    double noise = 0;
  };
  static constexpr size_t kRadius = 4;
  SmoothedLine Smooth(const Held& line, const Held& above, const Held& below);

  std::array<Held, 3> held_;  // a ring: the two newest lines and the one before
  size_t newest_ = 0;
  int count_ = 0;  // lines of the run held, 0..2
  std::vector<float> out_;
  // Per word, the sum of the three lines' levels and of their squares.
  std::vector<float> sums_;
  std::vector<float> squares_;
};

}  // namespace tolma::enhanced::apt
