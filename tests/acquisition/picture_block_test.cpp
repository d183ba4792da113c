// The picture block both programs choose for a recording.
#include "acquisition/picture_block.h"

#include <gtest/gtest.h>

#include "config/parameter_set.h"
#include "engine/picture_geometry.h"

namespace tolma::acquisition {
namespace {

TEST(PictureBlock, TheBlockGrowsOnlyForWhatTheRecordingCanFill) {
  const config::ParameterSet p{};
  const config::StartupSettings s{};
  const engine::PictureGeometry g = engine::PictureGeometryOf(p, false);
  constexpr int64_t kSecond = 11025;  // samples
  // Two lines a second: ten seconds fit the default block, an hour does not.
  EXPECT_EQ(BlockForRecording(p, s, 10 * kSecond), s.bitmapKBytes);
  const int16_t hour = BlockForRecording(p, s, 3600 * kSecond);
  EXPECT_GE(static_cast<int64_t>(hour) * 1024 / g.rowStride, 7200);
  // More lines than any picture holds: the largest block, no more.
  EXPECT_EQ(BlockForRecording(p, s, 10000 * kSecond), *KBytesForRows(8000, g.rowStride));

  config::ParameterSet noLines = p;
  noLines.subcarrierHz = 0;
  EXPECT_EQ(BlockForRecording(noLines, s, 3600 * kSecond), s.bitmapKBytes);
  noLines = p;
  noLines.yCompression = 0;
  EXPECT_EQ(BlockForRecording(noLines, s, 3600 * kSecond), s.bitmapKBytes);
  EXPECT_FALSE(KBytesForRows(8001, 1000));
  EXPECT_FALSE(KBytesForRows(8000, 5000));  // more than a block can be
}

}  // namespace
}  // namespace tolma::acquisition
