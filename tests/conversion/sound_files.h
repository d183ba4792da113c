#pragma once

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/wave_header.h"
#include "support/decode_harness.h"

namespace tolma::test {

// Writes interleaved frames with libsndfile in the given format; false when
// libsndfile refuses.
template <class Sample>
bool WriteSound(const std::filesystem::path& path, int format, int rate, int channels,
                const std::vector<Sample>& interleaved) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  const auto frames = static_cast<sf_count_t>(interleaved.size()) / channels;
  sf_count_t written = 0;
  if constexpr (std::is_same_v<Sample, float>) {
    written = sf_writef_float(file, interleaved.data(), frames);
  } else {
    written = sf_writef_short(file, interleaved.data(), frames);
  }
  return sf_close(file) == 0 && written == frames;
}

// The samples of a file in the program's own layout, or nothing when the
// header is not the canonical one for its length.
inline std::vector<int16_t> CanonicalSamples16(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path.string());
  if (bytes.size() < acquisition::kWaveHeaderBytes) return {};
  const auto data = static_cast<int32_t>(bytes.size() - acquisition::kWaveHeaderBytes);
  const acquisition::WaveHeader expected = acquisition::BuildWaveHeader(2, data);
  if (!std::equal(expected.begin(), expected.end(), bytes.begin())) return {};
  std::vector<int16_t> samples;
  for (size_t i = acquisition::kWaveHeaderBytes; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return samples;
}

}  // namespace tolma::test
