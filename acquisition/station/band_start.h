#pragma once

#include <cstdint>
#include <optional>

#include "config/parameter_set.h"
#include "engine/run_status.h"
#include "enhanced/fax/phasing_search.h"
#include "enhanced/fax/start_tone_finder.h"

namespace tolma::acquisition {

// What the enhanced station starts a fax picture on.
enum class BandStart { None, StartTone, Phasing };

// The enhanced station's start detection for fax: the start tones and
// phasing heard against the band's own power, so a broadcast recorded 30 dB
// down, or under crashes far above it, starts as at full level. The counts
// and their rules are the exact detector's (startToneCount, the hold count,
// secondStartTone for the 675 Hz tone); detectLevel1 and detectLevel2 show
// the share of each tone's readings. Phasing without a start tone (one missed,
// or a station that sends none) starts a picture as well.
class BandStartDetector {
 public:
  // One block while waiting; StartTone or Phasing when the picture starts.
  BandStart Detect(const float* block, engine::RunStatus& run,
                   const config::ParameterSet& parameters, const config::StartupSettings& settings);

 private:
  void Arm(const config::ParameterSet& parameters);

  bool armed_ = false;
  enhanced::fax::StartToneFinder tones_;
  enhanced::fax::PhasingSearch phasing_;
  std::optional<dsp::QuadratureDiscriminator> discriminator_;
  std::optional<enhanced::fax::PhasingFound> lastPhasing_;
  // The last start tone heard (secondStartTone's sense) and how many blocks
  // ago: phasing that follows it soon belongs to the same broadcast.
  int16_t lastTone_ = 0;
  int32_t blocksSinceTone_ = INT32_MAX;
  double blackHz_ = 0, shiftHz_ = 1;
};

}  // namespace tolma::acquisition
