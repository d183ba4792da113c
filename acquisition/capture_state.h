#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/wave_input.h"

namespace tolma::acquisition {

// The open wave input of a sound-card run.
struct CaptureState {
  bool open = false;
  std::vector<uint8_t> data2;  // the second buffer; the first is the program's hData1
  std::array<platform::WaveBuffer, 2> headers{};
  int16_t decodedBufferCount = 0;
  // Blocks taken since the capture opened: where in its input a run stands.
  int64_t blocksTaken = 0;
};

}  // namespace tolma::acquisition
