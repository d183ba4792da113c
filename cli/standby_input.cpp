/*
 * Makes a recording fit for replay, either by checking its WAV header or by converting it first.
 * OpenStandByInput reads just the header and leaves the open file at the first sample, so whoever
 * replays it goes on reading from there. The sample width and a possible shortfall go into the
 * caller's StandByInput, while ConvertStandByInput fills an in-memory wave instead. Both return an
 * error text, or nullopt on success.
 */
#include "cli/standby_input.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/convert_command.h"

namespace tolma::cli {
namespace {

constexpr size_t kHeaderBytes = 44;

// Folds the bytes from last to first, since WAV stores the low byte first: 11 2B 00 00 gives
// 0x2B11, the rate 11025. A size above 4 would push the high bytes out of the value.
uint32_t LittleEndian(const std::array<uint8_t, kHeaderBytes>& h, size_t offset, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = (value << 8) | h[offset + i];
  return value;
}

bool Tag(const std::array<uint8_t, kHeaderBytes>& h, size_t offset, const char* tag) {
  return std::memcmp(h.data() + offset, tag, 4) == 0;
}

}  // namespace

std::optional<std::string> OpenStandByInput(const std::string& path, StandByInput& input) {
  if (const int error = input.file.Open(path, platform::File::Mode::Read); error != 0) {
    return path + ": " + std::strerror(error);
  }
  std::array<uint8_t, kHeaderBytes> h{};
  if (input.file.Read(h.data(), h.size()) < static_cast<int64_t>(kHeaderBytes)) {
    return path + ": shorter than a 44-byte WAV header";
  }
  if (!Tag(h, 0, "RIFF") || !Tag(h, 8, "WAVE") || !Tag(h, 12, "fmt ") || !Tag(h, 36, "data")) {
    return path +
           ": not a WAV file with the canonical 44-byte header (use --raw for samples "
           "without a header, or tolma-cli convert)";
  }
  const uint32_t format = LittleEndian(h, 20, 2);
  const uint32_t channels = LittleEndian(h, 22, 2);
  const uint32_t rate = LittleEndian(h, 24, 4);
  const uint32_t bits = LittleEndian(h, 34, 2);
  if (format != 1 || channels != 1 || rate != 11025 || (bits != 8 && bits != 16)) {
    return path + ": " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
           (channels == 1 ? " channel, " : " channels, ") + std::to_string(bits) + "-bit" +
           (format == 1 ? "" : " non-PCM") +
           "; standby takes 11025 Hz mono 8 or 16 bit (tolma-cli convert makes it)";
  }
  input.bytesPerSample = static_cast<uint16_t>(bits / 8);
  const uint64_t declared = LittleEndian(h, 40, 4);
  // Only a file has a size to compare; a pipe gives what it gives.
  struct stat st {};
  const bool regular = ::fstat(input.file.Descriptor(), &st) == 0 && S_ISREG(st.st_mode);
  const auto size = static_cast<uint64_t>(st.st_size);
  // The header was read above, so size is 44 or more and the subtraction does not wrap. A file of
  // 1044 bytes whose header declares 1500 is 500 short, which is a warning and not an error.
  if (regular && size - kHeaderBytes < declared) {
    input.warning = path + ": the data ends " + std::to_string(declared - (size - kHeaderBytes)) +
                    " bytes before its header says; replaying what is there";
  }
  return std::nullopt;
}

std::optional<std::string> ConvertStandByInput(const std::string& path,
                                               conversion::InMemoryWave& converted) {
  const conversion::ConversionResult r = converted.Convert(path, {});
  if (r.failure != conversion::ConversionFailure::None) return path + ": " + r.message;
  if (const std::string warning = ClippingWarning(r); !warning.empty())
    std::fprintf(stderr, "tolma-cli: %s: %s\n", path.c_str(), warning.c_str());
  return std::nullopt;
}

}  // namespace tolma::cli
