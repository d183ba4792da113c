#pragma once

#include <span>

namespace tolma::enhanced::apt {

// The noise of the placed lines, measured where a line holds one level (the
// space beside each picture and the telemetry column), and the sharpening
// it allows. The video low pass rounds the finest detail, which a clean
// signal can have back; the boost fades out as the noise grows.
class NoiseFollower {
 public:
  void Reset();
  // Sharpens the first `received` words of a line by as much as the noise
  // measured so far allows, and follows the noise before and after; only a
  // whole line is measured.
  void Sharpen(std::span<float> levels, int received);
  // The noise variance of the lines as sharpened, 0 before any.
  double SharpenedNoise() const;

 private:
  // Averages of the flat parts' variance before and after the sharpening;
  // -1 before any.
  double noise_ = -1;
  double sharpenedNoise_ = -1;
};

}  // namespace tolma::enhanced::apt
