#include "conversion/recording_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"

namespace tolma::conversion {
namespace {

constexpr size_t kChunkFrames = 4096;

// libsndfile's texts end with a full stop and sometimes hold line breaks;
// ours go on one line of their own.
std::string OneLine(const char* text) {
  std::string line = text != nullptr ? text : "unknown error";
  std::replace(line.begin(), line.end(), '\n', ' ');
  while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
  return line;
}

}  // namespace

RecordingReader::~RecordingReader() {
  if (file_ != nullptr) sf_close(file_);
}

std::string RecordingReader::Open(const std::string& path) {
  info_ = SF_INFO{};
  // The library words a missing file as a "System error"; the file system
  // says it plainly. "-" is the standard input to the library.
  if (platform::File probe; path != "-") {
    if (const int error = probe.Open(path, platform::File::Mode::Read)) return std::strerror(error);
  }
  file_ = sf_open(path.c_str(), SFM_READ, &info_);
  if (file_ == nullptr) return OneLine(sf_strerror(nullptr));
  if (info_.channels < 1 || info_.samplerate < 1) return "no channels or no sampling rate";
  frames_.assign(kChunkFrames * static_cast<size_t>(info_.channels), 0.0f);
  return {};
}

size_t RecordingReader::Pull(std::span<float> out) {
  if (file_ == nullptr || !failure_.empty()) return 0;
  const size_t wanted = std::min(out.size(), kChunkFrames);
  const sf_count_t got = sf_readf_float(file_, frames_.data(), static_cast<sf_count_t>(wanted));
  if (got <= 0) {
    if (sf_error(file_) != SF_ERR_NO_ERROR) failure_ = OneLine(sf_strerror(file_));
    return 0;
  }
  const auto channels = static_cast<size_t>(info_.channels);
  const auto frames = static_cast<size_t>(got);
  for (size_t i = 0; i < frames; ++i)
    out[i] = frames_[i * channels + static_cast<size_t>(channel_)];
  return frames;
}

}  // namespace tolma::conversion
