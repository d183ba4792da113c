#pragma once

#include <cstdint>
#include <span>

#include "synth/grey_picture.h"

namespace tolma::synth {

// One APT line: 2080 words at 4160 words a second, half of them per channel.
inline constexpr int kAptWordsPerLine = 2080;
inline constexpr double kAptWordsPerSecond = 4160;
inline constexpr int kAptSyncWords = 39;
inline constexpr int kAptSpaceWords = 47;
inline constexpr int kAptImageWords = 909;
inline constexpr int kAptTelemetryWords = 45;
inline constexpr int kAptChannelWords =
    kAptSyncWords + kAptSpaceWords + kAptImageWords + kAptTelemetryWords;
inline constexpr int kAptImageAStart = kAptSyncWords + kAptSpaceWords;
inline constexpr int kAptImageBStart = kAptChannelWords + kAptImageAStart;

// The full line as grey words: sync A, space A, image A, telemetry A, then the
// same for channel B. imageA and imageB hold kAptImageWords values each;
// lineIndex selects the telemetry wedge and, with linesIntoMinute (the lines
// of its minute sent before line 0), the minute markers.
void BuildAptLine(std::span<const uint8_t> imageA, std::span<const uint8_t> imageB, int lineIndex,
                  int linesIntoMinute, std::span<uint8_t> line);

// Every line of a transmission from the two channel pictures, 909 wide each.
GreyPicture BuildAptFrame(const GreyPicture& channelA, const GreyPicture& channelB,
                          int linesIntoMinute);

}  // namespace tolma::synth
