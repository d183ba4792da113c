#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tolma::enhanced::apt {

// One channel's wedge 8 and 9: the levels its white and its black are sent at.
struct WedgeLevels {
  double white = 1;
  double black = 0;
};

// The telemetry frame as the placed lines bring it: each line's telemetry
// columns averaged per channel, the frame start found where the lines match
// the grey steps of wedges 1-8 and the black of wedge 9, then the wedges read
// over their inner lines. Every frame found renews what it tells.
class TelemetryReader {
 public:
  static constexpr int kChannels = 2;

  void Reset();  // allocates the history
  // The next placed line's 2080 levels, as received (before any mapping).
  void AddLine(std::span<const float> levels);
  // Lines after this one belong to another stretch of the pass.
  void Break();

  bool HaveLevels() const { return haveLevels_; }
  const std::array<WedgeLevels, kChannels>& Levels() const { return levels_; }
  // Wedge 16 read as the wedge 1-6 whose grey it repeats, per channel; 0
  // until read.
  const std::array<int, kChannels>& ChannelIds() const { return ids_; }

 private:
  double Mean(int channel, int64_t firstLine, int lines) const;
  double WedgeMean(int channel, int64_t frameStart, int wedge) const;
  double StepsMatch(int64_t frameStart) const;
  void FindFrame();
  void ReadChannelIds();

  std::array<std::vector<double>, kChannels> history_;  // telemetry level by line, a ring
  std::vector<double> match_;                           // StepsMatch by frame start, a ring
  int64_t lines_ = 0;                                   // lines added
  int64_t stretchFirst_ = 0;                            // first line since the last Break
  int64_t frameStart_ = -1;                             // line where the newest frame found begins
  bool idsPending_ = false;
  bool haveLevels_ = false;
  std::array<WedgeLevels, kChannels> levels_{};
  std::array<int, kChannels> ids_{};
  std::array<double, kChannels> idSteps_{};  // wedge 16 in grey steps, averaged
  int64_t levelFrames_ = 0;
  int64_t idFrames_ = 0;
};

// The band AVHRR sends on a channel of this id ("" for an id out of 1-6):
// ids 1-5 name channels 1, 2, 3B, 4 and 5, id 6 channel 3A.
const char* AvhrrChannelName(int id);
const char* AvhrrBandName(int id);

}  // namespace tolma::enhanced::apt
