#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acquisition/file_run.h"
#include "acquisition/program.h"
#include "acquisition/wave_file.h"
#include "fuzz/fuzz_inputs.h"
#include "platform/headless/headless_window.h"

namespace tolma::fuzz {
namespace {

// Eight blocks of 8-bit samples behind the header: enough to reach line sync
// and the picture rows, small enough that one input decodes in milliseconds.
constexpr size_t kMaxWaveBytes = 64 * 1024;
// Those blocks make a dozen rows of at most 2080 pixels; larger blocks and a
// full-size canvas would only be cleared for every input.
constexpr int16_t kBitmapKBytes = 64;
constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 48;

// The program opens files by name: the bytes go into an anonymous in-memory
// file that is reached by its /proc path, so no input ever touches the disk.
class MemoryFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("tolma-fuzz", MFD_CLOEXEC)) {
    if (fd_ < 0) Fail("memfd_create");
    size_t done = 0;
    while (done < size) {
      const ssize_t n = write(fd_, data + done, size - done);
      if (n <= 0) Fail("write");
      done += static_cast<size_t>(n);
    }
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }

  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  [[noreturn]] static void Fail(const char* step) {
    std::perror(step);
    std::abort();
  }
  int fd_;
};

}  // namespace

int FuzzWaveFile(const uint8_t* data, size_t size) {
  const MemoryFile file(data, std::min(size, kMaxWaveBytes));
  platform::headless::HeadlessWindow window(kCanvasWidth, kCanvasHeight);
  config::StartupSettings settings;
  settings.bitmapKBytes = kBitmapKBytes;
  acquisition::Program program(window, settings);
  program.run.status.waveFileName = file.Path();
  acquisition::CheckWaveInput(program);
  if (program.run.waveInputReady != 0) acquisition::DecodeWaveFile(program);
  return 0;
}

}  // namespace tolma::fuzz
