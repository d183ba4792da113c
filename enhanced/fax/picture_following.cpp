// The fax receiver's automatic mode after the phasing: the lines of the
// picture carry no mark, so the clock fitted over the phasing holds them,
// turned by what the picture's own vertical structure shows of it.
#include <algorithm>
#include <cmath>

#include "enhanced/fax/fax_receiver.h"

namespace tolma::enhanced::fax {
namespace {

// Lines between the two of a pair: a clock off by a few ppm moves a line
// by a good part of a pixel over as many.
constexpr int kPictureDistance = 64;
// The picture may turn the clock as far as this many of the phasing's
// spreads, and no further than this however wide that spread.
constexpr double kSpreadsAllowed = 3;
constexpr double kMostTurnPpm = 100;

}  // namespace

void FaxReceiver::StartPictureClock(double phasingSpread) {
  phasingPeriod_ = clock_.Period();
  phasingSpread_ = std::min(phasingSpread, kMostTurnPpm * 1e-6 * phasingPeriod_ / kSpreadsAllowed);
  profile_.assign(levels_.size(), 0.0f);
  pictureClock_.Reset({.pixels = static_cast<int>(levels_.size()),
                       .distance = kPictureDistance,
                       .period = phasingPeriod_,
                       .bound = kSpreadsAllowed * phasingSpread_});
}

void FaxReceiver::FollowPicture(int64_t line, double start) {
  const double step = phasingPeriod_ / static_cast<double>(profile_.size());
  const double finish = start + step * static_cast<double>(profile_.size());
  if (profile_.empty() || !history_.Holds(start, finish)) return;
  double a = start;
  LevelSums sumA = history_.SumTo(a);
  for (size_t x = 0; x < profile_.size(); ++x) {
    const double b = start + step * static_cast<double>(x + 1);
    const LevelSums sumB = history_.SumTo(b);
    profile_[x] = static_cast<float>((sumB.level - sumA.level) / (b - a));
    a = b;
    sumA = sumB;
  }
  pictureClock_.Add(line, profile_.data(), start);
  const std::optional<PictureClock::Reading> reading = pictureClock_.Period();
  if (reading && phasingSpread_ > 0) {
    // Two measurements of one period, each weighed by its spread; what is
    // not yet placed runs on at their mean from the next line to be placed.
    const double phasingWeight = 1 / (phasingSpread_ * phasingSpread_);
    const double pictureWeight = 1 / std::max(reading->spread * reading->spread, 1e-12);
    const double period = (phasingWeight * phasingPeriod_ + pictureWeight * reading->period) /
                          (phasingWeight + pictureWeight);
    const double bound = kSpreadsAllowed * phasingSpread_;
    clock_.Turn(nextEmit_, std::clamp(period, phasingPeriod_ - bound, phasingPeriod_ + bound));
  }
}

}  // namespace tolma::enhanced::fax
