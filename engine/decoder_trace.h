#pragma once

#include <cstdint>

namespace tolma::engine {

// Events of the line synchroniser, by sample index from the start of the run:
// where a decode goes its own way, the first differing event says where to look.
class DecoderTrace {
 public:
  virtual ~DecoderTrace() = default;
  virtual void OnPulse(int64_t sample, int syncState, float detector, float peak) = 0;
  virtual void OnMissingPulse(int64_t sample, int syncState) = 0;
  virtual void OnPhasingLine(int64_t sample, int syncState, float level) = 0;
  virtual void OnLineSync(int64_t sample, float linePosition, int32_t lineFill) = 0;
  virtual void OnLineEnd(int64_t sample, float inputLineCount, float phaseStep,
                         float carrierPhase) = 0;
};

}  // namespace tolma::engine
