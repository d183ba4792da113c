#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolma::synth {

// The audio pass band of an SSB receiver.
inline constexpr double kSsbLowHz = 300;
inline constexpr double kSsbHighHz = 2700;

// A short-wave path between the transmitter's audio and the receiver's, after
// Watterson: each path its delay, mean power and Rayleigh fading, then the
// receiver's tuning offset, the noise and interference that reach the
// antenna, and the receiver's SSB pass band. Every level is a power relative
// to the signal's mean power in the pass band, measured over the transmission.
struct HfChannel {
  // Whether the recording goes through paths, offset, crashes, carrier and
  // the pass band; without it only snrBandDb applies (white noise over the
  // whole band, its SNR counted in the pass band).
  bool receiver = false;
  int paths = 1;                    // 1 or 2
  double delayMs = 0;               // of the second path, 0..10, rounded to whole samples
  double dopplerSpreadHz = 0;       // each path's, twice the standard deviation of its
                                    // Gaussian Doppler spectrum, 0..10; 0 leaves the paths steady
  double secondPathDb = 0;          // mean power of the second path relative to the first
  double offsetHz = 0;              // tuning offset: every frequency moves up by it
  std::optional<double> snrBandDb;  // white Gaussian noise at this SNR in the pass band
  double crashesPerMinute = 0;      // static crashes at random (Poisson) times
  double crashDb = 20;              // a crash's peak power
  std::optional<double> carrierHz;  // an interfering carrier, 0..5512 Hz
  double carrierDb = -10;           // its power
};

// Two equal paths in the usual good (0.5 ms, 0.1 Hz), moderate (1 ms, 0.5 Hz)
// and poor (2 ms, 1 Hz) conditions of HF channel simulation.
enum class HfCondition { Good, Moderate, Poor };
void ApplyHfCondition(HfCondition condition, HfChannel& c);

// Passes the 11025 Hz samples through the channel; the transmission lies in
// [begin, end). The same channel and seed give the same samples on every
// machine. The timing stays: the first path arrives without delay and the
// filters' delays are taken out.
void PassHfChannel(const HfChannel& c, uint64_t seed, std::vector<float>& samples, int64_t begin,
                   int64_t end);

// Mean power of the samples in [begin, end) in the pass band, through the
// receiver's own filter (what lies outside the span counts as silence).
double PassBandPower(std::span<const float> samples, int64_t begin, int64_t end);

}  // namespace tolma::synth
