#include "synth/apt_signal.h"

#include <algorithm>

#include "base/numeric.h"
#include "dsp/portable_math.h"
#include "synth/apt_line.h"

namespace tolma::synth {
namespace {

// The satellites key the subcarrier with a modulation index of about 87%,
// so black keeps 7% of white's amplitude and the carrier never vanishes.
constexpr double kModulationIndex = 0.87;
constexpr double kAptLinesPerSecond = 2;

double Envelope(double amplitude, uint8_t value) {
  const double level = value / 255.0;
  return amplitude * (1 + kModulationIndex * (2 * level - 1)) / (1 + kModulationIndex);
}

GreyPicture ChannelBContent(const AptOptions& o, const GreyPicture& channelA) {
  switch (o.channelB) {
    case ChannelB::Same:
      return channelA;
    case ChannelB::Invert:
      return Inverted(channelA);
    case ChannelB::Pattern:
      return MakePattern(o.patternB, kAptImageWords, o.lines);
  }
  return channelA;
}

}  // namespace

Recording SynthesiseApt(const AptOptions& o) {
  const GreyPicture channelA = PictureContent(o, kAptImageWords);
  Recording r;
  r.truth = BuildAptFrame(channelA, ChannelBContent(o, channelA), o.linesIntoMinute);

  const double rate = CardRate(o);
  const int64_t lead = RecordingSamples(o.leadSeconds);
  const int64_t body = TransmissionSamples(o, o.lines / kAptLinesPerSecond);
  r.samples.assign(static_cast<size_t>(lead + body + RecordingSamples(o.tailSeconds)), 0.0f);
  r.pictureStart = static_cast<double>(lead);
  r.samplesPerLine = rate / kAptLinesPerSecond;

  // The truth's rows lie end to end, so the n-th word sent is its n-th pixel.
  const auto lastWord = static_cast<int64_t>(r.truth.pixels.size()) - 1;
  for (int64_t n = 0; n < body; ++n) {
    const double position = static_cast<double>(n);
    const int64_t word = std::min(TruncTo<int64_t>(position * kAptWordsPerSecond / rate), lastWord);
    const double carrier = dsp::SinTurns(position * kAptSubcarrierHz / rate);
    r.samples[static_cast<size_t>(lead + n)] =
        F(Envelope(o.amplitude, r.truth.pixels[static_cast<size_t>(word)]) * carrier);
  }
  ApplyRequestedReception(o, r.samples, lead, lead + body);
  return r;
}

}  // namespace tolma::synth
