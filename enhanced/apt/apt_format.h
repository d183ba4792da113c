#pragma once

namespace tolma::enhanced::apt {

// The APT line as the satellites send it: 2080 words at 4160 words a second
// on a 2400 Hz subcarrier, channel A in the first half, channel B in the
// second. Word numbers count from the start of sync A.
inline constexpr double kSubcarrierHz = 2400;
inline constexpr double kWordsPerSecond = 4160;
inline constexpr int kWordsPerLine = 2080;
inline constexpr double kLinesPerSecond = kWordsPerSecond / kWordsPerLine;
inline constexpr int kChannelWords = kWordsPerLine / 2;
inline constexpr int kSyncWords = 39;
inline constexpr int kSpaceWords = 47;
inline constexpr int kImageWords = 909;
inline constexpr int kTelemetryWords = 45;
inline constexpr int kImageStart = kSyncWords + kSpaceWords;
inline constexpr int kTelemetryStart = kImageStart + kImageWords;

// The sync pulses: A is seven cycles of 1040 Hz (2 words high, 2 low), B seven
// pulses at 832 a second (3 high, 2 low); both begin after 4 low words.
struct SyncPattern {
  int firstWord;  // word of the first pulse's rise
  int highWords;
  int periodWords;
};
inline constexpr int kSyncPulses = 7;
inline constexpr SyncPattern kSyncA{4, 2, 4};
inline constexpr SyncPattern kSyncB{kChannelWords + 4, 3, 5};

// The telemetry frame: 16 wedges of 8 lines each. Wedges 1-8 step up to white,
// 9 is black, 16 repeats the grey of wedge 1-6 that names the channel.
inline constexpr int kLinesPerWedge = 8;
inline constexpr int kWedgesPerFrame = 16;
inline constexpr int kFrameLines = kLinesPerWedge * kWedgesPerFrame;
inline constexpr int kGreyWedges = 8;
inline constexpr int kBlackWedge = 9;
inline constexpr int kChannelIdWedges = 6;
inline constexpr int kChannelIdWedge = 16;

}  // namespace tolma::enhanced::apt
