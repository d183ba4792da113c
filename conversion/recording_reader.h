#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

#include "conversion/sample_source.h"

namespace tolma::conversion {

// One channel of a recording in any format libsndfile reads (WAV of any
// layout, FLAC, Ogg, AIFF, ...), read in chunks of a fixed number of frames
// so that memory does not grow with the length of the recording.
class RecordingReader final : public SampleSource {
 public:
  RecordingReader() = default;
  RecordingReader(const RecordingReader&) = delete;
  RecordingReader& operator=(const RecordingReader&) = delete;
  ~RecordingReader() override;

  // Empty, or libsndfile's reason why the file cannot be read.
  std::string Open(const std::string& path);
  int SampleRate() const { return info_.samplerate; }
  int Channels() const { return info_.channels; }
  // Counts from 0; must be below Channels().
  void SelectChannel(int channel) { channel_ = channel; }

  size_t Pull(std::span<float> out) override;
  std::string Failure() const override { return failure_; }

 private:
  SNDFILE* file_ = nullptr;
  SF_INFO info_{};
  int channel_ = 0;
  std::vector<float> frames_;  // one chunk, all channels interleaved
  std::string failure_;
};

}  // namespace tolma::conversion
