/*
 * Points program.decoding at one of two decoders and starts the run on it.
 */
#include "acquisition/decoder_choice.h"

namespace tolma::acquisition {

int16_t SetUpDecoding(Program& program, engine::RunStatus& run,
                      const std::function<int16_t()>& openOutputFiles) {
  // The cast gives both branches a common type.
  program.decoding = program.enhancedDecoding
                         ? static_cast<PictureDecoder*>(&program.enhancedDecoder)
                         : &program.exactDecoder;
  return program.decoding->SetUp(run, openOutputFiles);
}

}  // namespace tolma::acquisition
