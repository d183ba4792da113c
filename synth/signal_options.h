#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "synth/grey_picture.h"
#include "synth/hf_channel.h"
#include "synth/patterns.h"

namespace tolma::synth {

inline constexpr double kRecordingRate = 11025;

// What both signals share.
struct SignalOptions {
  int lines = 60;               // picture lines
  double ppm = 0;               // the sound card runs at 11025 (1 + ppm/1e6) Hz
  std::optional<double> snrDb;  // white Gaussian noise at this SNR; none without
  uint64_t seed = 1;
  double leadSeconds = 2;  // silence (or noise) before the transmission
  double tailSeconds = 2;  // after it: silence in APT, black tone in fax
  double amplitude = 0.7;  // peak of the tone, 1 = full scale; 0.7 leaves room for noise
  Pattern pattern = Pattern::Bars;
  std::optional<GreyPicture> picture;  // replaces the pattern, resized to fit
  HfChannel hf;                        // after the snrDb noise; nothing by default
};

// The rate at which the recording takes samples of the transmission's time.
inline double CardRate(const SignalOptions& o) {
  return kRecordingRate * (1 + o.ppm / 1e6);
}

// The picture content of one line area, width columns by o.lines.
GreyPicture PictureContent(const SignalOptions& o, int width);

// Whole recording samples in a span of seconds of recording time.
int64_t RecordingSamples(double seconds);

// Samples of a transmission lasting seconds of its own time: those whose time
// n / CardRate lies before its end.
int64_t TransmissionSamples(const SignalOptions& o, double seconds);

// Adds the noise the options ask for, at the SNR relative to the power of the
// transmission's samples, then passes the HF channel they ask for.
void ApplyRequestedReception(const SignalOptions& o, std::vector<float>& samples,
                             int64_t transmissionBegin, int64_t transmissionEnd);

}  // namespace tolma::synth
