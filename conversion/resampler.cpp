/*
 * Adapts libsoxr's pull interface to SampleSource. Pull asks libsoxr for output, libsoxr calls
 * Supply whenever it needs more input, and Supply pulls from the wrapped source. Set-up errors are
 * kept in failure_, after which Pull yields nothing and Failure gives the reason.
 */
#include "conversion/resampler.h"

#include <soxr.h>

#include <algorithm>

namespace tolma::conversion {
namespace {

constexpr size_t kChunkSamples = 4096;

}  // namespace

Resampler::Resampler(SampleSource& source, double inputRate)
    : source_(source), input_(kChunkSamples) {
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_ = soxr_create(inputRate, kProgramRate, 1, &error, &io, &quality, &runtime);
  // libsoxr keeps this pointer and hands it back to Supply, so the object must stay at its
  // address; the deleted copy operations ensure that.
  if (error == nullptr) error = soxr_set_input_fn(soxr_, &Resampler::Supply, this, kChunkSamples);
  if (error != nullptr) failure_ = std::string("cannot resample: ") + error;
}

Resampler::~Resampler() {
  if (soxr_ != nullptr) soxr_delete(soxr_);
}

size_t Resampler::Supply(void* state, const void** data, size_t requested) {
  auto& self = *static_cast<Resampler*>(state);
  const size_t n =
      self.source_.Pull(std::span(self.input_).first(std::min(requested, kChunkSamples)));
  // Data and no length tell libsoxr the input has ended; no data, that it failed.
  *data = n == 0 && !self.source_.Failure().empty() ? nullptr : self.input_.data();
  return n;
}

size_t Resampler::Pull(std::span<float> out) {
  if (!failure_.empty() || soxr_ == nullptr) return 0;
  const size_t n = soxr_output(soxr_, out.data(), out.size());
  // A source failure also ends the output, so it is ruled out first and Failure can pass on the
  // source's own reason.
  if (n == 0 && source_.Failure().empty() && soxr_error(soxr_) != nullptr)
    failure_ = std::string("cannot resample: ") + soxr_error(soxr_);
  return n;
}

std::string Resampler::Failure() const {
  return failure_.empty() ? source_.Failure() : failure_;
}

}  // namespace tolma::conversion
