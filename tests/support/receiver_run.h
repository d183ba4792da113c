#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "enhanced/receiver.h"
#include "support/similarity.h"
#include "synth/grey_picture.h"

namespace tolma::test {

// The lines an enhanced receiver placed: their levels and starts. A
// receiver never goes back over what it placed: each line starts later than
// the one before, in every test.
struct Collected final : enhanced::LineSink {
  std::vector<std::vector<float>> rows;
  std::vector<int64_t> starts;
  std::vector<double> times;  // the starts to a fraction of a sample
  void Line(const enhanced::PlacedLine& line) override {
    if (!times.empty()) {
      EXPECT_GT(line.start, times.back())
          << "line " << times.size() << " starts before line " << times.size() - 1;
    }
    EXPECT_LE(std::abs(line.start - static_cast<double>(line.startSample)), 1) << line.start;
    rows.emplace_back(line.levels, line.levels + line.count);
    starts.push_back(line.startSample);
    times.push_back(line.start);
  }
};

struct Decoded {
  Collected lines;
  enhanced::ReceiverStatus status;
};

// A whole recording through a receiver, in blocks as a run hands them over.
inline Decoded RunReceiver(enhanced::Receiver& receiver, const config::ParameterSet& parameters,
                           const enhanced::ReceiverOptions& options,
                           const std::vector<float>& samples, size_t block) {
  receiver.Reset(parameters, options);
  Decoded d;
  for (size_t i = 0; i < samples.size(); i += block) {
    const size_t n = std::min(block, samples.size() - i);
    receiver.Process(samples.data() + i, static_cast<int32_t>(n), d.lines);
  }
  receiver.Flush(d.lines);
  d.status = receiver.Status();
  return d;
}

// Correlation of the placed lines, clipped as a picture clips them, with the
// truth drawn `width` levels wide.
inline double PlacedSimilarity(const Collected& lines, const synth::GreyPicture& truth, int width) {
  LevelImage image{width, static_cast<int>(lines.rows.size()), {}};
  for (const auto& row : lines.rows)
    for (float v : row) image.v.push_back(std::clamp(static_cast<double>(v), 0.0, 1.0));
  return AlignedCorrelation(image, TruthLevels(truth, width));
}

}  // namespace tolma::test
