#pragma once

#include "synth/recording.h"
#include "synth/signal_options.h"

namespace tolma::synth {

inline constexpr double kWefaxBlackHz = 1500;
inline constexpr double kWefaxWhiteHz = 2300;
inline constexpr double kWefaxStopToneHz = 450;

struct WefaxOptions : SignalOptions {
  int ioc = 576;  // 576 or 288
  int lpm = 120;  // lines per minute: 60, 90, 120 or 240
  double startSeconds = 5;
  double stopSeconds = 5;
  int phasingLines = 20;
};

// How often the start tone alternates black and white: 300 Hz for IOC 576,
// 675 Hz for IOC 288.
double WefaxStartToneHz(int ioc);

// Leading silence, start tone, phasing lines, o.lines picture lines, stop tone
// and o.tailSeconds of black, as one phase-continuous FM tone. The truth holds
// the picture lines only.
Recording SynthesiseWefax(const WefaxOptions& o);

}  // namespace tolma::synth
