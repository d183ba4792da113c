#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/wave_header.h"
#include "support/test_paths.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "synth/wefax_signal.h"

namespace tolma::test {

// Runs a test in a fresh folder of its own, so that file names stay short
// (titles hold 80 characters) and relative names land there.
class InTempFolder {
 public:
  explicit InTempFolder(const std::string& name) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(TempDir(name));
  }
  ~InTempFolder() { std::filesystem::current_path(previous_); }
  InTempFolder(const InTempFolder&) = delete;
  InTempFolder& operator=(const InTempFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  Put16(bytes, at, static_cast<uint16_t>(v));
  Put16(bytes, at + 2, static_cast<uint16_t>(v >> 16));
}

// The canonical header for the data, then the data.
inline std::vector<uint8_t> WaveBytes(uint16_t bytesPerSample, const std::vector<uint8_t>& data) {
  const acquisition::WaveHeader h =
      acquisition::BuildWaveHeader(bytesPerSample, static_cast<int32_t>(data.size()));
  std::vector<uint8_t> bytes(h.size() + data.size());
  std::copy(h.begin(), h.end(), bytes.begin());
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(h.size()));
  return bytes;
}

// Digital silence: 128 for 8-bit samples, 0 for 16-bit ones.
inline std::vector<uint8_t> Silence(size_t bytes, uint16_t bytesPerSample) {
  return std::vector<uint8_t>(bytes, bytesPerSample == 1 ? 128 : 0);
}

// A clean APT recording that the default parameters decode.
inline std::vector<uint8_t> AptRecording(int lines, int bits = 16,
                                         synth::Pattern pattern = synth::Pattern::Bars) {
  synth::AptOptions o;
  o.lines = lines;
  o.pattern = pattern;
  o.leadSeconds = 1;
  o.tailSeconds = 1;
  return *synth::EncodeWave(synth::SynthesiseApt(o).samples, bits);
}

// A short fax recording: start tone, phasing lines and picture lines.
inline std::vector<uint8_t> WefaxRecording(int lines) {
  synth::WefaxOptions o;
  o.phasing = synth::WefaxPhasing::Bw;
  o.lineMark = synth::WefaxLineMark::Bw;
  o.lines = lines;
  o.phasingLines = 8;
  o.startSeconds = 2;
  o.stopSeconds = 1;
  o.leadSeconds = 0.5;
  o.tailSeconds = 0.5;
  return *synth::EncodeWave(synth::SynthesiseWefax(o).samples, 16);
}

}  // namespace tolma::test
