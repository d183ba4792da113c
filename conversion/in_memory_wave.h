#pragma once

#include <string>

#include "conversion/convert_recording.h"

namespace tolma::conversion {

// A converted recording held in an anonymous memory file. It has a path
// (/proc/self/fd/N) while this object lives, so the file run opens, sizes
// and seeks it as any WAV file; nothing appears in the file system.
class InMemoryWave {
 public:
  InMemoryWave() = default;
  InMemoryWave(const InMemoryWave&) = delete;
  InMemoryWave& operator=(const InMemoryWave&) = delete;
  ~InMemoryWave();

  ConversionResult Convert(const std::string& inputPath, const ConversionOptions& options);
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace tolma::conversion
