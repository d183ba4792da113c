/*
 * Decides, block by block while a station waits, whether a fax picture starts. Each block goes to
 * the start tone finder in two halves and through a discriminator to the phasing search. A start
 * tone is checked first and needs enough half blocks showing it; phasing needs two findings in a
 * row that agree. The counts are kept in the caller's stand-by state, while the filters and the
 * memory of the last tone stay in the detector.
 */
#include "acquisition/station/band_start.h"

#include <cmath>

#include "engine/stand_by.h"

namespace tolma::acquisition {
namespace {

constexpr int kHalfBlock = engine::kBlockSamples / 2;
// A half block counts for a tone when most of its readings show it.
constexpr double kToneShare = 0.5;
// The phasing search's own discriminator: as the fax receiver's.
constexpr int kDecimation = 3;
constexpr double kHalfBandwidthHz = 700;
// Phasing within this many blocks (about two minutes) of a start tone takes
// that tone's IOC; without one it is 576, as most stations send.
constexpr int32_t kToneBlocksBefore = 160;

// A miss takes one off instead of clearing the count, so a short fade does not lose a tone: four
// hits, a miss and a hit leave 4.
void Count(bool hit, int16_t& count) {
  if (hit) {
    if (count < INT16_MAX) ++count;
  } else if (count > 0) {
    --count;
  }
}

}  // namespace

void BandStartDetector::Arm(const config::ParameterSet& p) {
  const double rate = config::kNominalSampleRate;
  blackHz_ = p.blackHz;
  // Detect divides by the shift, so one under 10 Hz in size is replaced by 800; a negative shift
  // keeps its sign.
  shiftHz_ = std::fabs(p.shiftHz) >= 10 ? p.shiftHz : 800;
  tones_.Reset(blackHz_, shiftHz_, rate);
  phasing_.Reset(rate / kDecimation);
  const double centre = blackHz_ + shiftHz_ / 2;
  // The whole passband must lie between 0 and half the sample rate. Black at 1500 Hz with a shift
  // of 800 gives a centre of 1900 and a band from 1200 to 2600 Hz.
  const bool fits = centre - kHalfBandwidthHz > 0 && centre + kHalfBandwidthHz < rate / 2;
  discriminator_.emplace(dsp::DesignQuadratureDiscriminator({.centreHz = fits ? centre : 1900,
                                                             .halfBandwidthHz = kHalfBandwidthHz,
                                                             .smoothingHz = kHalfBandwidthHz,
                                                             .sampleRate = rate,
                                                             .decimation = kDecimation}));
  armed_ = true;
}

BandStart BandStartDetector::Detect(const float* block, engine::RunStatus& run,
                                    const config::ParameterSet& parameters,
                                    const config::StartupSettings& s) {
  // Set up once, at the first block; later changes of the parameters do not reach an armed
  // detector.
  if (!armed_) Arm(parameters);
  engine::StandByState& sb = run.standBy;
  for (int half = 0; half < 2; ++half) {
    const enhanced::fax::StartToneReading r = tones_.Process(block + half * kHalfBlock, kHalfBlock);
    sb.detectLevel1 = static_cast<float>(r.start576);
    sb.detectLevel2 = static_cast<float>(r.start288);
    Count(r.start576 >= kToneShare, sb.detectCount1);
    Count(r.start288 >= kToneShare, sb.detectCount2);
    if (r.start576 >= kToneShare || r.start288 >= kToneShare) {
      lastTone_ = r.start288 > r.start576 ? 1 : 0;
      blocksSinceTone_ = 0;
    }
  }
  // INT32_MAX stands for no tone heard yet, so the count stops there instead of overflowing.
  if (blocksSinceTone_ < INT32_MAX) ++blocksSinceTone_;
  sb.squelchOn = 0;
  float hz = 0;
  for (int i = 0; i < engine::kBlockSamples; ++i) {
    // Only some steps give a frequency, as the discriminator decimates by 3. It is scaled so that
    // black is 0 and black plus the shift is 1.
    if (discriminator_->Step(block[i], hz))
      phasing_.Step(static_cast<float>((hz - blackHz_) / shiftHz_));
  }
  if (sb.detectCount1 >= s.startToneCount || sb.detectCount2 >= s.startToneCount) {
    sb.secondStartTone = sb.detectCount1 < sb.detectCount2 ? 1 : 0;
    // The hold count goes into detectCount1 whichever tone won; secondStartTone alone tells them
    // apart.
    sb.detectCount1 = s.startToneHoldCount;
    sb.detectCount2 = 0;
    return BandStart::StartTone;
  }
  const std::optional<enhanced::fax::PhasingFound> found = phasing_.Find();
  const bool confirmed = found && lastPhasing_ && enhanced::fax::SamePhasing(*lastPhasing_, *found);
  // A block that finds nothing clears this too, so the two findings must come from successive
  // blocks.
  lastPhasing_ = found;
  if (confirmed) {
    lastPhasing_.reset();
    sb.secondStartTone = blocksSinceTone_ <= kToneBlocksBefore ? lastTone_ : int16_t{0};
    sb.detectCount1 = s.startToneHoldCount;
    sb.detectCount2 = 0;
    // The next start needs phasing of its own, not this one's again.
    phasing_.Reset(config::kNominalSampleRate / kDecimation);
    return BandStart::Phasing;
  }
  return BandStart::None;
}

}  // namespace tolma::acquisition
