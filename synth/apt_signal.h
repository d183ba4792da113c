#pragma once

#include "synth/patterns.h"
#include "synth/recording.h"
#include "synth/signal_options.h"

namespace tolma::synth {

inline constexpr double kAptSubcarrierHz = 2400;

// What channel B shows: channel A's picture, its opposite, or patternB.
enum class ChannelB { Same, Invert, Pattern };

struct AptOptions : SignalOptions {
  ChannelB channelB = ChannelB::Same;
  Pattern patternB = Pattern::Ramp;
  // Lines of its minute sent before the first line: the first minute marker
  // comes after 120 less these.
  int linesIntoMinute = 0;
};

// Leading silence, o.lines APT lines at two lines a second, trailing silence.
// The truth holds the full 2080-word lines.
Recording SynthesiseApt(const AptOptions& o);

}  // namespace tolma::synth
