#include "acquisition/decoder_choice.h"

namespace tolma::acquisition {

namespace {

// Fax with phasing, as wide as the IOC of the start tone that began the
// run (1810 pixels, or 905 for the 675 Hz tone; halfWidthOnTone2 halves
// the picture of that tone by itself).
void SetAutomaticFax(Program& program, const engine::RunStatus& run) {
  config::ParameterSet& p = program.parameters;
  p.fmMode = 1;
  if (p.faxSyncMode == 0) p.faxSyncMode = 1;
  if (!program.automaticWidth) return;
  const bool ioc288 = run.standBy.secondStartTone != 0 && program.settings.halfWidthOnTone2 == 0;
  p.pixelsPerLine = ioc288 ? kIoc288Pixels : kIoc576Pixels;
}

}  // namespace

int16_t SetUpDecoding(Program& program, engine::RunStatus& run,
                      const std::function<int16_t()>& openOutputFiles) {
  if (program.automaticFax) SetAutomaticFax(program, run);
  program.enhancedDecoder.options.automatic = program.automaticFax;
  program.decoding = program.enhancedDecoding || program.automaticFax
                         ? static_cast<PictureDecoder*>(&program.enhancedDecoder)
                         : &program.exactDecoder;
  return program.decoding->SetUp(run, openOutputFiles);
}

}  // namespace tolma::acquisition
