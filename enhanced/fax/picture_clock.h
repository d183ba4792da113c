#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tolma::enhanced::fax {

// The line period read from the picture itself. A chart's frame, grid and
// meridians stand in the same columns line after line, so two lines a long
// way apart show them shifted by how far the clock is off over that many
// lines. The correlations of all such pairs are summed before a peak is
// taken: a fade or a crash spoils a few pairs and averages out, what is
// vertical piles up. A picture without sharp vertical structure (a smooth
// texture) gives a broad or no peak, and no reading.
struct PictureClockDesign {
  int pixels = 0;     // levels a line
  int distance = 0;   // lines between the two of a pair
  double period = 0;  // the line period it is read against, positions
  double bound = 0;   // the farthest from that period it looks, positions a line
};

class PictureClock {
 public:
  void Reset(const PictureClockDesign& design);
  // Line `line`'s levels, the first taken at history position `start`, the
  // rest the design's period over its pixels apart. Lines come in order; a line not given breaks no
  // pair but its own.
  void Add(int64_t line, const float* levels, double start);

  struct Reading {
    double period = 0;
    // Its standard error, from how far the pairs' own peaks scatter.
    double spread = 0;
    int pairs = 0;
    double correlation = 0;  // the summed peak's mean correlation
  };
  // The period the summed pairs show, once enough of them agree on one
  // sharp peak inside the bound.
  std::optional<Reading> Period() const;

 private:
  struct Line {
    int64_t line = -1;
    double start = 0;
  };
  // The residual lag a bin of the sum stands for, pixels.
  double LagOf(size_t bin) const;
  void Pair(const float* earlier, double apart);

  PictureClockDesign design_;
  double step_ = 1;
  int reach_ = 0;                // the correlations' widest lag, pixels
  double span_ = 0;              // the widest residual lag summed, pixels
  std::vector<float> profiles_;  // distance lines of pixels, a ring
  std::vector<Line> lines_;
  std::vector<double> sums_;      // the line's prefix sums
  std::vector<float> sharpened_;  // the line being added, sharpened
  std::vector<double> correlation_;
  std::vector<double> summed_;  // over residual lags of half a pixel
  int pairs_ = 0;
  // The pairs' own peaks, as residual lags: their sum, sum of squares and
  // sum of products with the pair's before.
  double peakSum_ = 0, peakSquares_ = 0, peakLagged_ = 0, lastPeak_ = 0;
};

}  // namespace tolma::enhanced::fax
