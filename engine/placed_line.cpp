#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "engine/decoder.h"

namespace tolma::engine {

// The line buffer as the exact path leaves it at the end of a line: entry j
// is the line j samples of fs' after its start. A level goes in divided by
// 6 x levelScale, so that the row writing's 1-2-2-1 sum times levelScale
// gives the level back: amplitude and offset, the picture modes and the
// histograms then read it as they read a line of the exact path.
bool Decoder::PlaceLine(const float* levels, int32_t count, const RunStatus& run) {
  if (progress_.pictureLineCount >= ctx_.picture.maxLines) return false;
  if (count < 1) return true;
  if (sync_.lineSynced == 0) {
    // Unlike the exact path's first line, which begins before the sync it
    // was found by, a placed line is whole: no extra row for it.
    sync_.inputLineCount = 0;
    AnnounceLineSync(run);
  }

  const double toBuffer = 1.0 / (6.0 * mapping_.levelScale);
  const double levelsPerSample = count / static_cast<double>(sync_.samplesPerLine);
  const int32_t reach = PlacedLineReach();
  const int32_t last = count - 1;
  for (int32_t j = 0; j < reach; ++j) {
    // Levels stand for the middles of their spans of the line.
    const double u = j * levelsPerSample - 0.5;
    double level;
    // A line period that absurd parameters make 0 or NaN leaves u NaN.
    if (!(u > 0)) {
      level = levels[0];
    } else if (u >= last) {
      level = levels[last];
    } else {
      const auto i = static_cast<int32_t>(u);
      const double t = u - i;
      level = levels[i] + t * (static_cast<double>(levels[i + 1]) - levels[i]);
    }
    lineBuffer_[static_cast<size_t>(j)] = F(level * toBuffer);
  }

  sync_.inputLineCount = F(sync_.inputLineCount + 1.0);
  return PictureLineOutput();
}

// One past the last line-buffer entry that the row writing reads.
int32_t Decoder::PlacedLineReach() const {
  const double width = ctx_.picture.pictureWidth;
  const double end1 = mapping_.channelOffset1 + width * mapping_.pixelStep1;
  const double end2 = mapping_.channelOffset2 + width * mapping_.pixelStep2;
  const double end = std::min<double>(std::max(end1, end2), kLineBufferLimit);
  return std::clamp(TruncInt32(std::ceil(end)) + 4, 0, kLineBufferSize);
}

}  // namespace tolma::engine
