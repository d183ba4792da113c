/*
 * Turns the shared signal options into picture content, sample counts and reception effects.
 */
#include "synth/signal_options.h"

#include <cmath>
#include <span>

#include "base/numeric.h"
#include "dsp/gaussian_noise.h"

namespace tolma::synth {

GreyPicture PictureContent(const SignalOptions& o, int width) {
  if (o.picture) return ResizeNearest(*o.picture, width, o.lines);
  return MakePattern(o.pattern, width, o.lines);
}

int64_t RecordingSamples(double seconds) {
  return TruncTo<int64_t>(std::round(seconds * kRecordingRate));
}

int64_t TransmissionSamples(const SignalOptions& o, double seconds) {
  // Rounding up counts every n from 0 that lies before the end: a length of 10.2 samples holds n =
  // 0 to 10, which is 11.
  return TruncTo<int64_t>(std::ceil(seconds * CardRate(o)));
}

void ApplyRequestedReception(const SignalOptions& o, std::vector<float>& samples,
                             int64_t transmissionBegin, int64_t transmissionEnd) {
  if (o.snrDb) {
    // Power is measured over the transmission alone, since a silent lead or tail would lower the
    // mean.
    const std::span<const float> transmission(
        samples.data() + transmissionBegin,
        static_cast<size_t>(transmissionEnd - transmissionBegin));
    dsp::AddWhiteNoise(samples, dsp::MeanPower(transmission), *o.snrDb, o.seed);
  }
  // This comes second, so the channel's own signal power measurement includes the noise added
  // above.
  if (o.hf.receiver || o.hf.snrBandDb)
    PassHfChannel(o.hf, o.seed, samples, transmissionBegin, transmissionEnd);
}

}  // namespace tolma::synth
