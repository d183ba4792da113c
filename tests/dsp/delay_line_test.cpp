// The delay line's window against the plain record of what went in.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "dsp/delay_line.h"

namespace tolma::dsp {
namespace {

TEST(DelayLine, WindowIsTheLastValuesOldestFirstAcrossEveryWrap) {
  for (size_t length : {1u, 2u, 5u}) {
    SCOPED_TRACE(length);
    DelayLine<int> line(length);
    // Starting the record with the zeros spares a special case for the first pushes: with length
    // 2, after pushing 1 the record is 0, 0, 1 and its last two values are 0, 1.
    std::vector<int> pushed(length, 0);  // the window starts as zeros
    // Length 5 gets 17 pushes, enough to replace the whole window three times and stop partway
    // through a fourth.
    for (int x = 1; x <= 3 * static_cast<int>(length) + 2; ++x) {
      const int* window = line.Push(x);
      pushed.push_back(x);
      const std::vector<int> expected(pushed.end() - static_cast<std::ptrdiff_t>(length),
                                      pushed.end());
      EXPECT_EQ(std::vector<int>(window, window + length), expected);
      EXPECT_EQ(std::vector<int>(line.Window().begin(), line.Window().end()), expected);
    }
  }
}

TEST(DelayLine, ResetBringsBackTheZeros) {
  DelayLine<float> line(3);
  // Four values overfill the three places, so without the reset the next push would show 3, 4, 9.
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) line.Push(x);
  line.Reset();
  const float* window = line.Push(9);
  EXPECT_EQ(std::vector<float>(window, window + 3), (std::vector<float>{0, 0, 9}));
  EXPECT_THROW(DelayLine<float>(0), std::invalid_argument);
}

}  // namespace
}  // namespace tolma::dsp
