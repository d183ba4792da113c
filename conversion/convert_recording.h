#pragma once

#include <cstdint>
#include <string>

namespace tolma::conversion {

struct ConversionOptions {
  int bitsPerSample = 16;  // 8 or 16
  int channel = 1;         // counts from 1
};

enum class ConversionFailure { None, Input, Channel, Output };

// What a conversion did, or why it stopped: message is one line without the
// file's name (Output names the output, the others the input).
struct ConversionResult {
  ConversionFailure failure = ConversionFailure::None;
  std::string message;
  int inputRate = 0;
  int inputChannels = 0;
  bool resampled = false;
  int64_t samples = 0;
  int64_t clippedSamples = 0;
};

// Turns one channel of any recording libsndfile reads into the program's own
// WAV layout (11025 Hz mono, 8 or 16 bits, canonical 44-byte header) on an
// open file descriptor. A recording already at 11025 Hz goes through without
// a resampler, so 8- and 16-bit samples keep their values exactly.
ConversionResult ConvertRecording(const std::string& inputPath, int outputFd,
                                  const ConversionOptions& options);

}  // namespace tolma::conversion
