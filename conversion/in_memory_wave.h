#pragma once

#include <string>

#include "conversion/convert_recording.h"
#include "platform/memory_file.h"

namespace tolma::conversion {

// A converted recording held in an anonymous memory file. It has a path
// (/proc/self/fd/N) while this object lives, so the file run opens, sizes
// and seeks it as any WAV file; nothing appears in the file system.
class InMemoryWave {
 public:
  ConversionResult Convert(const std::string& inputPath, const ConversionOptions& options);
  const std::string& Path() const { return file_.Path(); }

 private:
  platform::MemoryFile file_;
};

}  // namespace tolma::conversion
