/*
 * Correlates demodulated levels with each tone over a stretch. Step gathers the sums and, on the
 * stretch's last level, turns them into shares and clears them; Strongest then reads shares that
 * stay until the next stretch ends.
 */
#include "enhanced/fax/tone_alternation.h"

#include <algorithm>
#include <cmath>

#include "dsp/portable_math.h"

namespace tolma::enhanced::fax {

ToneAlternationDesign DesignToneAlternation(double levelRate, double stretchSeconds) {
  ToneAlternationDesign d;
  for (int t = 0; t < kFaxTones; ++t) {
    const double turns = kFaxToneHz[static_cast<size_t>(t)] / levelRate;
    // The sine a quarter turn on is the cosine, so each level turns the phasor backwards by the
    // tone's turns.
    d.rotation[static_cast<size_t>(t)] = {dsp::SinTurns(turns + 0.25), -dsp::SinTurns(turns)};
  }
  d.stretch = std::max<int32_t>(8, static_cast<int32_t>(std::lround(stretchSeconds * levelRate)));
  return d;
}

void ToneAlternation::Reset() {
  phasor_.fill({1, 0});
  sum_.fill({0, 0});
  phasors_.fill({0, 0});
  levelSum_ = squareSum_ = 0;
  count_ = 0;
}

bool ToneAlternation::Step(double level) {
  levelSum_ += level;
  squareSum_ += level * level;
  for (size_t t = 0; t < kFaxTones; ++t) {
    sum_[t] += level * phasor_[t];
    phasors_[t] += phasor_[t];
    phasor_[t] *= design_.rotation[t];
  }
  if (++count_ < design_.stretch) return false;
  const double n = count_;
  const double mean = levelSum_ / n;
  const double variance = squareSum_ / n - mean * mean;
  for (size_t t = 0; t < kFaxTones; ++t) {
    // The mean's own share of the sum is taken out: a stretch holds no whole
    // number of periods.
    const double amplitude = 2 * std::abs(sum_[t] - mean * phasors_[t]) / n;
    // A sine of amplitude A has variance A * A / 2. Levels alternating evenly between 0 and 1 have
    // variance 0.25 and a fundamental of about 0.64, a share of about 0.81.
    shares_[t] = variance > 1e-9 ? std::min(1.0, amplitude * amplitude / 2 / variance) : 0;
  }
  Reset();
  return true;
}

int ToneAlternation::Strongest(double least) const {
  const auto best = std::max_element(shares_.begin(), shares_.end());
  return *best >= least ? static_cast<int>(best - shares_.begin()) : -1;
}

}  // namespace tolma::enhanced::fax
