#include "conversion/in_memory_wave.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolma::conversion {

InMemoryWave::~InMemoryWave() {
  if (fd_ >= 0) ::close(fd_);
}

ConversionResult InMemoryWave::Convert(const std::string& inputPath,
                                       const ConversionOptions& options) {
  if (fd_ >= 0) ::close(fd_);
  path_.clear();
  fd_ = ::memfd_create("tolma-converted", MFD_CLOEXEC);
  if (fd_ < 0) {
    ConversionResult r;
    r.failure = ConversionFailure::Output;
    r.message = std::string("cannot make a memory file: ") + std::strerror(errno);
    return r;
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
  return ConvertRecording(inputPath, fd_, options);
}

}  // namespace tolma::conversion
