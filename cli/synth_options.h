#pragma once

#include <optional>
#include <string>

#include "synth/apt_signal.h"
#include "synth/wefax_signal.h"

namespace tolma::cli {

inline constexpr int kSynthMaxLines = 4000;

// The synth command line as read: options for both signals in common, the
// rest in the options of each signal.
struct SynthRequest {
  bool apt = true;
  synth::SignalOptions common;
  synth::AptOptions aptOptions;
  synth::WefaxOptions wefaxOptions;
  int bits = 16;
  bool linesGiven = false;
  std::string output;
  std::string truth;
  std::string picture;
  // A pass over the map: the orbit, its satellite and the recording's start.
  std::string tle;
  std::string satellite;
  std::string start;
  // HF channel values given by name; they win over --hf-channel's.
  std::optional<synth::HfCondition> hfCondition;
  std::optional<int> hfPaths;
  std::optional<double> hfDelayMs;
  std::optional<double> hfDopplerHz;
  bool hfSecondPathGiven = false;
  bool crashDbGiven = false;
  bool carrierDbGiven = false;
};

// Reads argv[2..] (argv[1] is the signal) into r; the one-line reason of a
// usage error, or empty.
std::string ParseSynthOptions(int argc, char** argv, SynthRequest& r);

void PrintSynthHelp();

}  // namespace tolma::cli
