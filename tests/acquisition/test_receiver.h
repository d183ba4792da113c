#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "acquisition/enhanced_decoder.h"
#include "enhanced/receiver.h"

namespace tolma::test {

// What a test receiver saw of its run.
struct ReceiverLog {
  int resets = 0;
  int64_t samples = 0;
  float peak = 0;      // largest |sample|
  bool finite = true;  // no sample was NaN or infinite
  bool normalise = false;
};

// Places a line of a fixed pattern every `period` samples and holds the
// last `held` lines back until Flush, as a receiver that waits for the next
// sync does.
class TestReceiver final : public enhanced::Receiver {
 public:
  TestReceiver(std::vector<float> pattern, double period, int held, ReceiverLog& log)
      : pattern_(std::move(pattern)), period_(period), held_(held), log_(log) {}

  void Reset(const config::ParameterSet&, const enhanced::ReceiverOptions& options) override {
    ++log_.resets;
    log_.normalise = options.normalise;
    seen_ = 0;
    placed_ = 0;
  }
  void Process(const float* samples, int32_t count, enhanced::LineSink& sink) override {
    for (int32_t i = 0; i < count; ++i) {
      log_.peak = std::max(log_.peak, std::fabs(samples[i]));
      log_.finite = log_.finite && std::isfinite(samples[i]);
    }
    seen_ += count;
    log_.samples += count;
    const auto complete = static_cast<int64_t>(static_cast<double>(seen_) / period_);
    while (placed_ < complete - held_) Place(sink);
  }
  void Flush(enhanced::LineSink& sink) override {
    const auto complete = static_cast<int64_t>(static_cast<double>(seen_) / period_);
    while (placed_ < complete) Place(sink);
  }
  enhanced::ReceiverStatus Status() const override {
    enhanced::ReceiverStatus s;
    s.synced = placed_ > 0;
    s.firstSyncSample = placed_ > 0 ? 0 : -1;
    s.lineSamples = period_;
    return s;
  }

 private:
  void Place(enhanced::LineSink& sink) {
    const enhanced::PlacedLine line{pattern_.data(), static_cast<int32_t>(pattern_.size()),
                                    static_cast<int64_t>(static_cast<double>(placed_) * period_)};
    ++placed_;
    sink.Line(line);
  }

  std::vector<float> pattern_;
  double period_;
  int held_;
  ReceiverLog& log_;
  int64_t seen_ = 0;
  int64_t placed_ = 0;
};

// Levels rising evenly from black to white, each at the middle of its span.
inline std::vector<float> Ramp(int count) {
  std::vector<float> levels(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) levels[static_cast<size_t>(i)] = (i + 0.5f) / count;
  return levels;
}

// Makes the program's enhanced runs decode with test receivers.
inline void UseTestReceiver(acquisition::Program& program, ReceiverLog& log,
                            std::vector<float> pattern, double period = 5512.5, int held = 0) {
  program.enhancedDecoding = true;
  program.enhancedDecoder.makeReceiver = [&log, pattern, period,
                                          held](const config::ParameterSet&) {
    return std::make_unique<TestReceiver>(pattern, period, held, log);
  };
}

}  // namespace tolma::test
