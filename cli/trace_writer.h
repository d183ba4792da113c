#pragma once

#include <cstdio>

#include "engine/decoder_trace.h"

namespace tolma::cli {

// Writes the line synchroniser's events, one a line, for comparing two decodes.
class TraceWriter : public engine::DecoderTrace {
 public:
  explicit TraceWriter(std::FILE* out) : out_(out) {}
  void OnPulse(int64_t sample, int syncState, float detector, float peak) override;
  void OnMissingPulse(int64_t sample, int syncState) override;
  void OnPhasingLine(int64_t sample, int syncState, float level) override;
  void OnLineSync(int64_t sample, float linePosition, int32_t lineFill) override;
  void OnLineEnd(int64_t sample, float inputLineCount, float phaseStep,
                 float carrierPhase) override;

 private:
  std::FILE* out_;
};

}  // namespace tolma::cli
