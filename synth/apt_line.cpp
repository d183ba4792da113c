#include "synth/apt_line.h"

#include <algorithm>
#include <array>

namespace tolma::synth {
namespace {

constexpr uint8_t kLow = 0;
constexpr uint8_t kHigh = 255;
constexpr int kSyncLeadWords = 4;
constexpr int kPulses = 7;
constexpr int kLinesPerMinute = 120;
constexpr int kMarkerLines = 2;
constexpr int kLinesPerWedge = 8;

// Channel ids as wedge 16 reports them: visible channel 2 on A, infrared
// channel 4 on B, each equal to the grey step of that number.
constexpr int kChannelIdA = 2;
constexpr int kChannelIdB = 4;

// Sync A: seven cycles of 1040 Hz (2 words high, 2 low); sync B: seven pulses
// at 832 pulses a second (3 high, 2 low). Both open with 4 low words.
void PutSync(int high, int period, std::span<uint8_t> sync) {
  std::fill(sync.begin(), sync.end(), kLow);
  for (int pulse = 0; pulse < kPulses; ++pulse) {
    auto first = sync.begin() + kSyncLeadWords + pulse * period;
    std::fill(first, first + high, kHigh);
  }
}

// Deep space shows black beside the visible channel and white beside the
// infrared one; every minute two lines of it turn over as a time marker,
// the first beginning on the minute.
uint8_t SpaceLevel(bool infrared, int lineIndex, int linesIntoMinute) {
  const bool marker = (lineIndex + linesIntoMinute) % kLinesPerMinute < kMarkerLines;
  return infrared != marker ? kHigh : kLow;
}

// Sixteen wedges of eight lines each: eight grey steps, zero modulation,
// four thermistors and the patch temperature, shared by both channels; then
// each channel's back scan and its id.
uint8_t TelemetryLevel(bool infrared, int lineIndex) {
  static constexpr std::array<uint8_t, 14> kSharedWedges = {31,  63, 95,  127, 159, 191, 223,
                                                            255, 0,  104, 106, 108, 110, 96};
  const int wedge = (lineIndex / kLinesPerWedge) % 16;
  if (wedge < 14) return kSharedWedges[wedge];
  if (wedge == 14) return infrared ? 176 : 24;
  return kSharedWedges[(infrared ? kChannelIdB : kChannelIdA) - 1];
}

void BuildChannel(std::span<const uint8_t> image, bool infrared, int lineIndex, int linesIntoMinute,
                  std::span<uint8_t> channel) {
  if (infrared) {
    PutSync(3, 5, channel.first(kAptSyncWords));
  } else {
    PutSync(2, 4, channel.first(kAptSyncWords));
  }
  auto space = channel.subspan(kAptSyncWords, kAptSpaceWords);
  std::fill(space.begin(), space.end(), SpaceLevel(infrared, lineIndex, linesIntoMinute));
  std::copy(image.begin(), image.end(), channel.begin() + kAptImageAStart);
  auto telemetry = channel.last(kAptTelemetryWords);
  std::fill(telemetry.begin(), telemetry.end(), TelemetryLevel(infrared, lineIndex));
}

}  // namespace

void BuildAptLine(std::span<const uint8_t> imageA, std::span<const uint8_t> imageB, int lineIndex,
                  int linesIntoMinute, std::span<uint8_t> line) {
  BuildChannel(imageA, false, lineIndex, linesIntoMinute, line.first(kAptChannelWords));
  BuildChannel(imageB, true, lineIndex, linesIntoMinute, line.last(kAptChannelWords));
}

GreyPicture BuildAptFrame(const GreyPicture& channelA, const GreyPicture& channelB,
                          int linesIntoMinute) {
  GreyPicture frame = GreyPicture::Filled(kAptWordsPerLine, channelA.height, 0);
  for (int y = 0; y < frame.height; ++y) {
    std::span<uint8_t> line(&frame.At(0, y), kAptWordsPerLine);
    BuildAptLine(channelA.Row(y), channelB.Row(y), y, linesIntoMinute, line);
  }
  return frame;
}

}  // namespace tolma::synth
