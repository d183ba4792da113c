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
  int64_t startSample = 0;
};

// Each level averaged with the same word of the line above and below,
// [a, 1 - 2a, a], with `a` set per line by the noise measured in it: the
// lines of a pass are about as far apart on the ground as two words, so in
// deep noise this takes more noise away than it blurs, and on a clean signal
// `a` is next to nothing. A run's first and last lines take their one
// neighbour for both. Lines come out one line late. Only words that came
// in (the first `received` of a line) are mixed; the rest stay as they are.
class VerticalSmoother {
 public:
  void Reset(int width);  // the only allocation
  // The next line of a run of consecutive lines; the line before it, when
  // there is one, comes out smoothed (valid until the next call).
  std::optional<SmoothedLine> Push(std::span<const float> levels, int received, int64_t startSample,
                                   double a);
  // The run ends: the line still held comes out.
  std::optional<SmoothedLine> End();

 private:
  struct Held {
    std::vector<float> levels;
    int received = 0;
    int64_t startSample = 0;
    double a = 0;
  };
  SmoothedLine Smooth(const Held& line, const Held& above, const Held& below);

  std::array<Held, 3> held_;  // a ring: the two newest lines and the one before
  size_t newest_ = 0;
  int count_ = 0;  // lines of the run held, 0..2
  std::vector<float> out_;
};

}  // namespace tolma::enhanced::apt
