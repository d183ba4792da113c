#pragma once

#include <array>
#include <functional>
#include <memory>

#include "acquisition/picture_decoder.h"
#include "config/parameter_set.h"
#include "engine/decoder.h"
#include "engine/decoder_state.h"
#include "enhanced/receiver.h"
#include "enhanced/receiver_factory.h"
#include "platform/window.h"

namespace tolma::acquisition {

using ReceiverMaker =
    std::function<std::unique_ptr<enhanced::Receiver>(const config::ParameterSet&)>;

// Decodes with an enhanced receiver and writes its lines through the engine
// decoder's row writing; the engine decoder still sets up and finishes the
// picture and runs the stand-by watches, so both paths share them. The
// receiver finds the line sync itself: Manual Sync has nothing to force.
class EnhancedDecoder final : public PictureDecoder, private enhanced::LineSink {
 public:
  EnhancedDecoder(engine::Decoder& decoder, const config::ParameterSet& parameters,
                  platform::Window& window);

  int16_t SetUp(engine::RunStatus& run, const std::function<int16_t()>& openOutputFiles) override;
  int16_t ProcessBlock(const float* hfData, engine::RunStatus& run) override;
  int16_t FinishPicture(engine::RunStatus& run) override;
  void Discard() override { open_ = false; }

  // Read at every set-up.
  enhanced::ReceiverOptions options;
  ReceiverMaker makeReceiver = enhanced::MakeReceiver;
  // The receiver of the run set up last; none before the first.
  const enhanced::Receiver* receiver() const { return receiver_.get(); }

 private:
  void Line(const enhanced::PlacedLine& line) override;

  engine::Decoder& decoder_;
  const config::ParameterSet& parameters_;
  platform::Window& window_;
  std::unique_ptr<enhanced::Receiver> receiver_;
  std::array<float, engine::kBlockSamples> samples_{};
  engine::RunStatus* run_ = nullptr;  // the run whose block is being decoded
  bool open_ = false;                 // a picture is being decoded
  bool full_ = false;
};

}  // namespace tolma::acquisition
