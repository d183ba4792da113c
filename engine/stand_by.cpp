#include "engine/stand_by.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "engine/decoder.h"
#include "resources/command_id.h"

namespace tolma::engine {
namespace {

constexpr int kHalfBlock = kBlockSamples / 2;

float Accumulate(float sum, float value) {
  return F(static_cast<double>(sum) + std::fabs(static_cast<double>(value)));
}

// A small fixed dither, so that a silent input still crosses zero.
double Dither(int i) {
  return ((i % 8) - 3.5) * 0.01;
}

int16_t Up(int16_t count) {
  return static_cast<int16_t>(count + 1);
}
int16_t Down(int16_t count) {
  return static_cast<int16_t>(count - 1);
}

// The usual counting of a detector: up while the level is above its threshold,
// otherwise down to 0.
void Count(bool above, int16_t& count) {
  if (above) {
    count = Up(count);
  } else if (count > 0) {
    count = Down(count);
  }
}

// The band sums of one half block: start tones 1 and 2, and in FM the guard
// bands below and above them.
struct ToneSums {
  float a = 0, b = 0, c = 0, d = 0;
};

// AM: the envelope of the subcarrier; FM: the demodulated level without its DC.
template <bool kFm>
float StartToneEnvelope(float blocked, int i, StandByFilters& f, FmValues& fm,
                        const EnvelopeFilterTaps& taps, const FmScale& scale) {
  if constexpr (!kFm) {
    const double p = static_cast<double>(blocked) * blocked;
    const float power = F(taps.Apply(p, f.squares) + 1e-8);
    return std::sqrt(power);
  } else {
    const float m = fm.Step(F(blocked + Dither(i)), scale);
    f.removed = F(0.96 * f.removed + 0.98 * (static_cast<double>(m) - f.previousLevel));
    if (Flushed(f.removed, 1e-8)) f.removed = 0;
    f.previousLevel = m;
    return f.removed;
  }
}

// In two passes: the envelope of the half block first, then the band
// filters over it. Each filter sees the same values in the same order; apart,
// the band filters' recursions overlap instead of waiting behind the
// envelope's, whose FM crossings the processor cannot predict.
template <bool kFm>
ToneSums SumToneBands(const float* block, int from, StandByFilters& f, FmValues& fm,
                      const ToneResonators& r, const EnvelopeFilterTaps& taps,
                      const FmScale& scale) {
  std::array<float, kHalfBlock> envelope;
  for (int i = from; i < from + kHalfBlock; ++i) {
    BlockDc<kStartToneDcBlocker>(block[i], f.previousInput, f.blocked);
    envelope[static_cast<size_t>(i - from)] =
        StartToneEnvelope<kFm>(f.blocked, i, f, fm, taps, scale);
  }

  ToneSums sums;
  for (const float e : envelope) {
    const float a1 = f.startTone1[0].Step(r.startTone1, e, 1e-5);
    sums.a = Accumulate(sums.a, f.startTone1[1].Step(r.startTone1, a1, 1e-5));
    const float b1 = f.startTone2[0].Step(r.startTone2, e, 1e-5);
    const float b2 = f.startTone2[1].Step(r.startTone2, b1, 1e-5);
    sums.b = Accumulate(sums.b, f.startTone2[2].Step(r.startTone2, b2, 1e-5));
    if constexpr (kFm) {
      sums.c = Accumulate(sums.c, f.guard200.Step(r.guard200, e, 1e-5));
      sums.d = Accumulate(sums.d, f.guard1000.Step(r.guard1000, e, 1e-5));
    }
  }
  return sums;
}

}  // namespace

void ForceActive(StandByState& standBy) {
  if (standBy.detectCount2 > standBy.detectCount1) {
    standBy.detectCount2 = 100;
  } else {
    standBy.detectCount1 = 100;
  }
}

void ForceStandBy(StandByState& standBy) {
  standBy.detectCount1 = -1;
  standBy.detectCount2 = 0;
}

void ShowStandByStatus(StandByState& standBy, int16_t toggle, platform::DecoderOutput& output) {
  standBy.standByTitleHold = Up(standBy.standByTitleHold);
  if (standBy.standByTitleHold <= 0) return;
  standBy.standByTitleHold = 0;
  char text[81];
  std::snprintf(text, sizeof text, "Stand-By Toggle=%d s%2.2f s%2.2f Squ%1d nc%d+%d", toggle,
                static_cast<double>(standBy.detectLevel1),
                static_cast<double>(standBy.detectLevel2), standBy.squelchOn, standBy.detectCount1,
                standBy.detectCount2);
  output.SetTitle(text);
}

void Decoder::ArmStandBy(bool startTone, RunStatus& run) {
  const config::ParameterSet& p = ctx_.parameters;
  const double fs = static_cast<double>(ctx_.settings.fsCorrection) * config::kNominalSampleRate;
  subcarrierResonator_ = DesignResonator(p.subcarrierHz, 20, fs);
  envelopeFilter_ = DesignEnvelopeFilter(p.subcarrierHz, fs);
  const bool fm = startTone && p.fmMode != 0;
  if (startTone) {
    toneResonators_.startTone1 = DesignResonator(300, 20, fs);
    toneResonators_.startTone2 = DesignResonator(675, 30, fs);
    toneResonators_.stopTone = DesignResonator(450, 25, fs);
    toneResonators_.guard200 = DesignResonator(200, 20, fs);
    toneResonators_.guard1000 = DesignResonator(1000, 30, fs);
    ToneResonators& r = toneResonators_;
    r.startTone1Gain = std::pow(ResonatorGainAt(r.startTone1, 300, fs), 2);
    r.startTone2Gain = std::pow(ResonatorGainAt(r.startTone2, 675, fs), 3);
    r.guard200Gain = ResonatorGainAt(r.guard200, 200, fs);
    r.guard1000Gain = ResonatorGainAt(r.guard1000, 1000, fs);
    run.standBy.toneLevelDivisor = fm ? 16000.0f : 8000.0f;
  }
  run.sampleScale = fm ? 128.0f : F(128.0 / p.basicAmplitude);

  StandByState& sb = run.standBy;
  sb.detectLevel1 = 0;
  sb.detectLevel2 = 0;
  sb.secondStartTone = 0;
  sb.standByTitleHold = 0;
}

FmScale Decoder::ActiveFmScale() const {
  return FmScale{static_cast<double>(ctx_.settings.fsCorrection) * config::kNominalSampleRate,
                 ctx_.parameters.blackHz, ctx_.parameters.shiftHz};
}

// The share of the signal in the subcarrier's band; the 100 keeps silence near 0.
// The filters run on a copy, which the compiler keeps in registers.
uint16_t Decoder::SubcarrierStartDetector(const float* block, RunStatus& run) {
  StandByFilters f = standBy_;
  const Resonator resonator = subcarrierResonator_;
  f.sum1 = 0;
  f.sum2 = 0;
  for (int i = 0; i < kBlockSamples; ++i) {
    const float x = block[i];
    BlockDc<kSubcarrierStartDcBlocker>(x, f.previousInput, f.blocked);
    const float y = f.subcarrier.Step(resonator, f.blocked, 0.001);
    f.sum1 = Accumulate(f.sum1, y);
    f.sum2 = Accumulate(f.sum2, f.blocked);
  }
  standBy_ = f;
  StandByState& sb = run.standBy;
  sb.detectLevel1 = F(f.sum1 / (static_cast<double>(f.sum2) + 100) * 2.5);
  Count(sb.detectLevel1 > ctx_.settings.subcarrierStartLevel, sb.detectCount1);
  if (sb.detectCount1 <= ctx_.settings.subcarrierStartCount) return 0;
  sb.detectCount1 = ctx_.settings.subcarrierHoldCount;
  return kSubcarrierPicture;
}

// Noise, speech, phasing lines and pictures fill the guard bands about as
// much as the tone bands; a start tone fills its own band many times more.
bool Decoder::ToneStandsOut(double sumA, double sumB, double sumC, double sumD) const {
  const ToneResonators& r = toneResonators_;
  const double tone = std::max(sumA / r.startTone1Gain, sumB / r.startTone2Gain);
  const double guard = std::max(sumC / r.guard200Gain, sumD / r.guard1000Gain);
  return tone > kToneOverGuard * guard;
}

uint16_t Decoder::StartToneDetector(const float* block, RunStatus& run) {
  StandByState& sb = run.standBy;
  const config::StartupSettings& s = ctx_.settings;
  const bool fm = ctx_.parameters.fmMode != 0;
  const FmScale scale = ActiveFmScale();
  // The filters, the FM demodulator and the coefficients run on copies,
  // which the compiler keeps in registers; nothing between the halves reads
  // the records.
  StandByFilters f = standBy_;
  FmValues fmValues(demod_);
  const ToneResonators r = toneResonators_;
  const EnvelopeFilterTaps taps = envelopeFilter_;

  for (int half = 0; half < 2; ++half) {
    const int from = half * kHalfBlock;
    const ToneSums sums = fm ? SumToneBands<true>(block, from, f, fmValues, r, taps, scale)
                             : SumToneBands<false>(block, from, f, fmValues, r, taps, scale);
    sb.detectLevel1 = F(static_cast<double>(sums.a) / sb.toneLevelDivisor);
    sb.detectLevel2 = F(static_cast<double>(sums.b) / sb.toneLevelDivisor * 2.5);
    if (s.toneSquelch != 0 && fm && !ToneStandsOut(sums.a, sums.b, sums.c, sums.d)) {
      // Blocked evaluations count as no tone: rare noise peaks must not add
      // up over hours into a start.
      sb.squelchOn = 1;
      Count(false, sb.detectCount1);
      Count(false, sb.detectCount2);
    } else {
      Count(sb.detectLevel1 > s.startTone1Level, sb.detectCount1);
      Count(sb.detectLevel2 > s.startTone2Level, sb.detectCount2);
      sb.squelchOn = 0;
    }
  }
  standBy_ = f;
  if (fm) fmValues.StoreIn(demod_);

  // A start needs a count of at least startToneCount (the subcarrier one needs more).
  if (sb.detectCount1 < s.startToneCount && sb.detectCount2 < s.startToneCount) return 0;
  sb.secondStartTone = sb.detectCount1 < sb.detectCount2 ? 1 : 0;
  sb.detectCount1 = s.startToneHoldCount;
  sb.detectCount2 = 0;
  return kStartTonePicture;
}

// Evaluated once a block, at its first sample.
void Decoder::SubcarrierWatch(int i, float carrierOut, float acSample, RunStatus& run) {
  StandByFilters& f = standBy_;
  f.sum1 = Accumulate(f.sum1, carrierOut);
  f.sum2 = Accumulate(f.sum2, acSample);
  if (i != 0) return;
  StandByState& sb = run.standBy;
  const config::StartupSettings& s = ctx_.settings;
  sb.detectLevel1 = F(f.sum1 / (static_cast<double>(f.sum2) + 100) * 2.5);
  if (sb.detectLevel1 >= s.subcarrierStartLevel) {
    if (sb.detectCount1 < s.subcarrierHoldCount) sb.detectCount1 = Up(sb.detectCount1);
  } else {
    sb.detectCount1 = Down(sb.detectCount1);
  }
  if (sb.detectCount1 <= 0) EndAutomaticPicture(run);
  f.sum1 = 0;
  f.sum2 = 0;
}

// Evaluated twice a block, at its first and its middle sample.
void Decoder::StopToneWatch(int i, float demodOut, RunStatus& run) {
  StandByFilters& f = standBy_;
  const Resonator& r = toneResonators_.stopTone;
  const double x = static_cast<double>(demodOut) + Dither(i);
  const float y1 = f.stopTone[0].Step(r, x, 1e-5);
  f.sum1 = Accumulate(f.sum1, f.stopTone[1].Step(r, y1, 1e-5));
  if (i != 0 && i != kHalfBlock) return;
  StandByState& sb = run.standBy;
  const config::StartupSettings& s = ctx_.settings;
  sb.detectLevel1 = F(static_cast<double>(f.sum1) / sb.toneLevelDivisor * 2.8);
  if (sb.detectLevel1 > s.stopToneLevel) {
    sb.detectCount1 = Down(sb.detectCount1);
  } else if (sb.detectCount1 < s.startToneHoldCount) {
    sb.detectCount1 = Up(sb.detectCount1);
  }
  if (sb.detectCount1 <= 0) EndAutomaticPicture(run);
  f.sum1 = 0;
}

// Only the picture flag goes: a run stopped earlier in the notification
// (RunActive cleared by a failed write) must stay stopped.
void Decoder::EndAutomaticPicture(RunStatus& run) {
  run.Clear(RunAutoPicture);
  run.standBy.detectCount1 = 0;
  ctx_.output.SetMenuItemEnabled(resources::kActive, true);
  ctx_.output.SetMenuItemEnabled(resources::kStandBy, false);
}

void Decoder::FmTuningLevels(const float* block, float* levels) {
  const FmScale scale = ActiveFmScale();
  for (int i = 0; i < kBlockSamples; ++i) {
    const float x = block[i];
    BlockDc<kFmTuningDcBlocker>(x, front_.previousInput, front_.acSample);
    levels[i] = FmFrontEnd(demod_, front_.acSample, scale);
  }
}

}  // namespace tolma::engine
