/*
 * Converts grey pictures to and from binary PGM bytes in memory. Decoding checks the magic, lets a
 * header reader step through width, height and maxval, compares the size they imply with the bytes
 * present, and only then allocates and scales the pixels. A failure at any of these checks returns
 * a message and no picture.
 */
#include "synth/pgm_file.h"

#include <utility>

namespace tolma::synth {
namespace {

// With both sides at most 65536 and two bytes a sample, the byte count is at most 2^33, which
// int64_t holds.
constexpr int64_t kMaxSide = 1 << 16;

bool IsSpace(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the header's whitespace, comments and decimal fields.
class HeaderReader {
 public:
  explicit HeaderReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // A decimal field in 1..max after whitespace and comments.
  std::optional<int64_t> Field(int64_t max) {
    SkipSpaceAndComments();
    int64_t value = 0;
    size_t digits = 0;
    while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
      value = value * 10 + (bytes_[at_++] - '0');
      // Checking after each digit keeps value at or below max before the next multiplication, so a
      // long run of digits cannot overflow.
      if (value > max) return std::nullopt;
      ++digits;
    }
    // Zero is refused as well as a missing number; a zero maxval would otherwise become a divisor
    // in DecodePgm.
    if (digits == 0 || value < 1) return std::nullopt;
    return value;
  }

  // The single whitespace byte that ends the header.
  bool EndOfHeader() {
    if (at_ >= bytes_.size() || !IsSpace(bytes_[at_])) return false;
    // Exactly one byte is consumed, because the first pixel may itself have the value of a
    // whitespace character.
    ++at_;
    return true;
  }

  size_t Position() const { return at_; }

 private:
  void SkipSpaceAndComments() {
    while (at_ < bytes_.size()) {
      if (IsSpace(bytes_[at_])) {
        ++at_;
      } else if (bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
      } else {
        break;
      }
    }
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

PgmDecodeResult Failure(std::string error) {
  return {std::nullopt, std::move(error)};
}

}  // namespace

std::vector<uint8_t> EncodePgm(const GreyPicture& picture) {
  const std::string header =
      "P5\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
  return out;
}

PgmDecodeResult DecodePgm(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5')
    return Failure("not a binary PGM (P5) file");
  HeaderReader reader(bytes.subspan(2));
  const auto width = reader.Field(kMaxSide);
  // Each field is read only if the one before it succeeded, so testing maxval below covers all
  // three.
  const auto height = width ? reader.Field(kMaxSide) : std::nullopt;
  const auto maxval = height ? reader.Field(65535) : std::nullopt;
  if (!maxval || !reader.EndOfHeader()) return Failure("PGM header is malformed");

  const int64_t bytesPerSample = *maxval > 255 ? 2 : 1;
  const int64_t needed = *width * *height * bytesPerSample;
  const size_t dataStart = 2 + reader.Position();
  if (static_cast<int64_t>(bytes.size() - dataStart) < needed)
    return Failure("PGM data is truncated");

  GreyPicture picture = GreyPicture::Filled(static_cast<int>(*width), static_cast<int>(*height), 0);
  const uint8_t* data = bytes.data() + dataStart;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Two-byte samples come high byte first.
    const int64_t raw = bytesPerSample == 2 ? (data[2 * i] << 8) | data[2 * i + 1] : data[i];
    // A sample above maxval is held to it, so the scaled value cannot pass 255 and wrap in the
    // cast.
    const int64_t value = raw > *maxval ? *maxval : raw;
    // Half of maxval is added to round to nearest: raw 50 of 100 gives (12750 + 50) / 100 = 128.
    picture.pixels[i] = static_cast<uint8_t>((value * 255 + *maxval / 2) / *maxval);
  }
  return {std::move(picture), {}};
}

}  // namespace tolma::synth
