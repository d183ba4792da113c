#pragma once

#include <cstdint>
#include <functional>

#include "engine/decoder.h"
#include "engine/run_status.h"

namespace tolma::acquisition {

// What the file run, the live runs and stand-by decode with: blocks of
// samples in, picture rows and the stand-by watches' events out. The exact
// engine decoder or an enhanced receiver (acquisition/enhanced_decoder.h);
// the start detectors, the monitors and Manual Sync stay the engine's.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // As engine::Decoder::SetUp: 0, or -1 when the run cannot start.
  virtual int16_t SetUp(engine::RunStatus& run,
                        const std::function<int16_t()>& openOutputFiles) = 0;
  // One block of kBlockSamples samples as ConvertBlock gives them; -1 right
  // after the row that fills the picture.
  virtual int16_t ProcessBlock(const float* hfData, engine::RunStatus& run) = 0;
  // The end of the run's signal: what still waits in the decoder is placed,
  // then the picture is finished.
  virtual int16_t FinishPicture(engine::RunStatus& run) = 0;
  // An aborted run: what waits in the decoder is dropped, never placed.
  virtual void Discard() = 0;
};

class ExactDecoder final : public PictureDecoder {
 public:
  explicit ExactDecoder(engine::Decoder& decoder) : decoder_(decoder) {}
  int16_t SetUp(engine::RunStatus& run, const std::function<int16_t()>& openOutputFiles) override {
    return decoder_.SetUp(run, openOutputFiles);
  }
  int16_t ProcessBlock(const float* hfData, engine::RunStatus& run) override {
    return decoder_.ProcessBlock(hfData, run);
  }
  int16_t FinishPicture(engine::RunStatus&) override { return decoder_.FinishPicture(); }
  void Discard() override {}

 private:
  engine::Decoder& decoder_;
};

}  // namespace tolma::acquisition
