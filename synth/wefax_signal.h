#pragma once

#include "synth/recording.h"
#include "synth/signal_options.h"
#include "synth/wefax_line.h"

namespace tolma::synth {

// The middle of the tone's swing; black and white lie the deviation below
// and above it (400 Hz: 1500 and 2300 Hz).
inline constexpr double kWefaxCentreHz = 1900;
inline constexpr double kWefaxStopToneHz = 450;

struct WefaxOptions : SignalOptions {
  int ioc = 576;  // 576 or 288
  int lpm = 120;  // lines per minute: 60, 90, 120 or 240
  double startSeconds = 5;
  double stopSeconds = 5;
  int phasingLines = 20;
  WefaxPhasing phasing = WefaxPhasing::Wmo;
  WefaxLineMark lineMark = WefaxLineMark::None;
  double deviationHz = 400;  // 425 for the stations with an 850 Hz shift
};

// How often the start tone alternates black and white: 300 Hz for IOC 576,
// 675 Hz for IOC 288.
double WefaxStartToneHz(int ioc);

// Leading silence, start tone, phasing lines, o.lines picture lines, stop tone
// and o.tailSeconds of black, as one phase-continuous FM tone. The truth holds
// the picture lines only, each with its mark if it has one.
Recording SynthesiseWefax(const WefaxOptions& o);

}  // namespace tolma::synth
