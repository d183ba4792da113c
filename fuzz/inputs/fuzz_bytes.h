#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/parameter_set.h"
#include "engine/decoder_state.h"

namespace tolma::fuzz {

// A pixel block larger than this is not allocated: it only slows the fuzzer.
// Smaller and non-positive sizes are used as they are, so SetUp can refuse.
inline constexpr int16_t kMaxBitmapKBytes = 64;
// Nothing here looks at the drawing; a full-size canvas would only be cleared.
inline constexpr int kCanvasWidth = 64;
inline constexpr int kCanvasHeight = 48;

// Copies the next bytes over a record's own: every field sees zero, negative,
// huge, NaN and infinite values. An input that ends early keeps the defaults.
template <class Record>
void Take(const uint8_t*& data, size_t& size, Record& record) {
  const size_t n = std::min(size, sizeof record);
  std::memcpy(&record, data, n);
  data += n;
  size -= n;
}

// What the decoder targets read first: the two parameter records, a byte
// that steers the run and one that sets its length.
struct RunRecords {
  config::ParameterSet parameters;
  config::StartupSettings settings;
  uint8_t steering = 0;
  uint8_t blockCount = 0;
};

inline RunRecords TakeRunRecords(const uint8_t*& data, size_t& size) {
  RunRecords r;
  Take(data, size, r.parameters);
  Take(data, size, r.settings);
  Take(data, size, r.steering);
  Take(data, size, r.blockCount);
  return r;
}

// The samples, cycled to whole blocks of raw 8- or 16-bit audio once, since
// both the detectors and the picture run read every block.
class SampleBlocks {
 public:
  SampleBlocks(const uint8_t* data, size_t size, uint16_t bytesPerSample, int blockCount)
      : blockBytes_(static_cast<size_t>(engine::kBlockSamples) * bytesPerSample),
        count_(size == 0 ? 0 : blockCount),
        raw_(blockBytes_ * static_cast<size_t>(count_)) {
    for (size_t done = 0; done < raw_.size(); done += size) {
      std::memcpy(raw_.data() + done, data, std::min(size, raw_.size() - done));
    }
  }

  int Count() const { return count_; }
  const uint8_t* Raw(int block) const {
    return raw_.data() + static_cast<size_t>(block) * blockBytes_;
  }

 private:
  size_t blockBytes_;
  int count_;
  std::vector<uint8_t> raw_;
};

}  // namespace tolma::fuzz
