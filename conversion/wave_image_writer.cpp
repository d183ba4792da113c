/*
 * Writes a WAV file whose length is unknown at the start. Begin reserves the header's place,
 * Append adds data behind it and counts the bytes, and Finish overwrites the header using that
 * count, so the calls must come in this order.
 */
#include "conversion/wave_image_writer.h"

#include <unistd.h>

#include <cerrno>
#include <limits>

#include "acquisition/wave_header.h"

namespace tolma::conversion {
namespace {

// The RIFF size field holds the data size plus 36 in 32 bits, and the
// program reads sizes as signed.
constexpr int64_t kMaxDataBytes = std::numeric_limits<int32_t>::max() - 36;

// Writes at absolute offsets, so the descriptor's own position plays no part, but the file must be
// seekable. Short writes continue where they stopped, and a write of nothing becomes EIO instead
// of looping for ever.
int WriteAll(int fd, const uint8_t* bytes, size_t size, int64_t at) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(at) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

int WaveImageWriter::Begin() {
  const acquisition::WaveHeader placeholder{};
  return WriteAll(fd_, placeholder.data(), placeholder.size(), 0);
}

int WaveImageWriter::Append(std::span<const uint8_t> bytes) {
  const auto size = static_cast<int64_t>(bytes.size());
  // Checked before writing, so a refused block leaves both the file and the count as they were.
  if (dataBytes_ + size > kMaxDataBytes) return EFBIG;
  if (const int error =
          WriteAll(fd_, bytes.data(), bytes.size(), acquisition::kWaveHeaderBytes + dataBytes_))
    return error;
  dataBytes_ += size;
  return 0;
}

int WaveImageWriter::Finish() {
  const acquisition::WaveHeader header =
      acquisition::BuildWaveHeader(bytesPerSample_, static_cast<int32_t>(dataBytes_));
  return WriteAll(fd_, header.data(), header.size(), 0);
}

}  // namespace tolma::conversion
