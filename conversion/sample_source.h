#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace tolma::conversion {

// Mono samples in full-scale units (+-1 is the edge of the sample range),
// handed out a buffer at a time.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  // Fills up to out.size() samples; 0 only at the end or after a failure.
  virtual size_t Pull(std::span<float> out) = 0;
  // Why the samples ended early; empty when they simply ran out.
  virtual std::string Failure() const = 0;
};

}  // namespace tolma::conversion
