#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "acquisition/station/automatic_names.h"
#include "acquisition/station/station_record.h"
#include "acquisition/wave_header.h"
#include "engine/run_status.h"
#include "platform/file.h"

namespace tolma::acquisition {

// The state of runs: the run-mode word and what the file run and recordings keep.
struct RunState {
  engine::RunStatus status;  // run mode, counts and names the decoder reads
  int16_t toggle = 0;        // which capture buffer came back last
  int16_t waveInputReady = 0;
  // The file a file run reads when it is not waveFileName, which then only
  // names it (a recording held in memory); empty: waveFileName itself.
  std::string waveInputPath;
  WaveHeader waveHeader{};
  int32_t waveSampleCount = 0;
  int32_t fastForwardBytes = 0;
  platform::File fileHandle;
  // A recording is written under a temporary name and takes its own name
  // (kept here, since stand-by blanks waveFileName) when it is finished.
  std::string recordingName;
  std::string recordingTemporary;
  int recordingError = 0;  // errno of a failed recording write, told at its end
  int16_t autoSaveWave = 0;
  int16_t autoSaveBitmap = 0;
  NameStamp nameStamp;
  StationRecord record;  // the automatic picture running or just ended
  // The status bar's words of the last picture stand-by ended, kept beside
  // the waiting until the next start.
  std::string lastPictureWords;
  // An automatic save failed (and said so): the station's end tells it.
  bool outputFailed = false;
  // Why the sound card stopped delivering; empty while it delivers.
  std::string inputError;
  // Pictures of this station whose BMP files are still to be written.
  std::deque<UnsavedPicture> unsavedPictures;
};

}  // namespace tolma::acquisition
