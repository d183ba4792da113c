#pragma once

#include <string>
#include <vector>

#include "conversion/sample_source.h"

struct soxr;

namespace tolma::conversion {

inline constexpr double kProgramRate = 11025;

// The samples of a source at inputRate, resampled to 11025 Hz by libsoxr at
// its high-quality setting, pulled through in fixed-size chunks.
class Resampler final : public SampleSource {
 public:
  Resampler(SampleSource& source, double inputRate);
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;
  ~Resampler() override;

  size_t Pull(std::span<float> out) override;
  std::string Failure() const override;

 private:
  static size_t Supply(void* state, const void** data, size_t requested);

  SampleSource& source_;
  soxr* soxr_ = nullptr;
  std::vector<float> input_;
  std::string failure_;
};

}  // namespace tolma::conversion
