#include "enhanced/fax/line_clock.h"

namespace tolma::enhanced::fax {
namespace {

// Pulls the slope toward the nominal period while few marks are in; worth
// about a handful of lines' spread, nothing once the fit has many.
constexpr double kSlopeRidge = 5;

}  // namespace

void LineClock::Reset(double origin, double nominalPeriod, double keep) {
  origin_ = origin;
  nominal_ = nominalPeriod;
  keep_ = keep;
  s0_ = s1_ = s2_ = sr_ = snr_ = 0;
  offset_ = slope_ = 0;
}

void LineClock::Age() {
  s0_ *= keep_;
  s1_ *= keep_;
  s2_ *= keep_;
  sr_ *= keep_;
  snr_ *= keep_;
}

void LineClock::Add(int64_t line, double position, double weight) {
  const double n = static_cast<double>(line);
  const double r = position - origin_ - nominal_ * n;
  s0_ += weight;
  s1_ += weight * n;
  s2_ += weight * n * n;
  sr_ += weight * r;
  snr_ += weight * n * r;
  Solve();
}

void LineClock::Solve() {
  if (!(s0_ > 0)) return;
  // Normal equations of r = offset + slope n, with the ridge on the slope.
  const double det = s0_ * (s2_ + kSlopeRidge) - s1_ * s1_;
  if (!(det > 0)) return;
  offset_ = (sr_ * (s2_ + kSlopeRidge) - s1_ * snr_) / det;
  slope_ = (s0_ * snr_ - s1_ * sr_) / det;
}

void LineClock::Turn(int64_t line, double period) {
  const double n = static_cast<double>(line);
  const double slope = period - nominal_;
  offset_ += (slope_ - slope) * n;
  slope_ = slope;
}

double LineClock::StartOf(int64_t line) const {
  const double n = static_cast<double>(line);
  return origin_ + nominal_ * n + offset_ + slope_ * n;
}

}  // namespace tolma::enhanced::fax
