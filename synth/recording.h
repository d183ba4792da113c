#pragma once

#include <vector>

#include "synth/grey_picture.h"

namespace tolma::synth {

// A synthesised recording at 11025 Hz in full-scale units, with the picture it
// carries and where that picture lies in the samples.
struct Recording {
  std::vector<float> samples;
  GreyPicture truth;
  double pictureStart = 0;    // sample position where the first truth row begins
  double samplesPerLine = 0;  // recording samples per truth row
};

}  // namespace tolma::synth
