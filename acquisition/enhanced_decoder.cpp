#include "acquisition/enhanced_decoder.h"

#include <cmath>

#include "base/numeric.h"
#include "engine/manual_sync_items.h"

namespace tolma::acquisition {

EnhancedDecoder::EnhancedDecoder(engine::Decoder& decoder, const config::ParameterSet& parameters,
                                 platform::Window& window)
    : decoder_(decoder), parameters_(parameters), window_(window) {}

int16_t EnhancedDecoder::SetUp(engine::RunStatus& run,
                               const std::function<int16_t()>& openOutputFiles) {
  open_ = false;
  if (decoder_.SetUp(run, openOutputFiles) != 0) return -1;
  receiver_ = makeReceiver(parameters_);
  receiver_->Reset(parameters_, options);
  engine::EnableManualSync(window_, false);
  open_ = true;
  full_ = false;
  return 0;
}

int16_t EnhancedDecoder::ProcessBlock(const float* hfData, engine::RunStatus& run) {
  if (parameters_.fmMode != 0 && run.Has(engine::RunStartTone)) {
    // The fax receiver hears the stop tone itself, against the band's own
    // power (the station asks it); the exact watch's level would miss a
    // quiet recording's and take a loud crash for one.
    run.Clear(engine::RunStartTone);
    decoder_.WatchBlock(hfData, run);
    run.runMode = static_cast<uint16_t>(run.runMode | engine::RunStartTone);
  } else {
    decoder_.WatchBlock(hfData, run);
  }
  if (!open_ || full_) return full_ ? -1 : 0;
  // The receivers take full scale as -1..1 whatever the run's input scale.
  // A basicAmplitude of 0 (a preset never filled) makes that scale infinite:
  // what it leaves of the samples reaches the receiver as silence, not NaN.
  const double toFullScale = run.sampleScale / 128.0;
  for (int i = 0; i < engine::kBlockSamples; ++i) {
    const double sample = hfData[i] * toFullScale;
    samples_[static_cast<size_t>(i)] = std::isfinite(sample) ? F(sample) : 0.0f;
  }
  run_ = &run;
  receiver_->Process(samples_.data(), engine::kBlockSamples, *this);
  return full_ ? -1 : 0;
}

int16_t EnhancedDecoder::FinishPicture(engine::RunStatus& run) {
  if (open_ && !full_) {
    run_ = &run;
    receiver_->Flush(*this);
  }
  open_ = false;
  return decoder_.FinishPicture();
}

void EnhancedDecoder::Line(const enhanced::PlacedLine& line) {
  if (!full_ && !decoder_.PlaceLine(line.levels, line.count, *run_)) full_ = true;
}

}  // namespace tolma::acquisition
