// What the command line says of a picture that filled early, where no
// recording short enough for a test can show it.
#include "cli/picture_block_words.h"

#include <gtest/gtest.h>

namespace tolma::cli {
namespace {

TEST(PictureBlock, TheNoteNamesABlockOnlyWhereOneHoldsTheRecording) {
  EXPECT_EQ(PictureFullNote(1048, 376.4, 1816, 1000),
            "the picture is full after 1048 lines, 376.4 s before the recording ends; the rest "
            "was not decoded (--set bitmapKBytes=1774 would hold it)");
  EXPECT_EQ(PictureFullNote(8000, 1200, 10416, 1000),
            "the picture is full after 8000 lines, 1200.0 s before the recording ends; the rest "
            "was not decoded (a picture holds at most 8000 lines: decode the rest with "
            "--set fastForwardSeconds=...)");
}

}  // namespace
}  // namespace tolma::cli
