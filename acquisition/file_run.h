#pragma once

#include "acquisition/program.h"

namespace tolma::acquisition {

// How a file run ended.
enum class FileRunEnd {
  SetUpFailed,  // the parameters cannot make a picture; said in a message
  InputFailed,  // the file could not be opened; said in a message
  Stopped,      // Stop or Abort before the end of the file
  PictureFull,
  EndOfFile,
};

// Sizes the picture block for the selected recording by the rule tolma-cli
// decodes with (BlockForRecording): large enough for the whole recording, at
// least the configured block, and cleared, so that both programs draw the
// same bytes of it.
void SizeBlockForRecording(Program& program);

// Start Processing: decodes the selected WAV file block by block into the
// picture, letting one waiting event through after each block.
FileRunEnd DecodeWaveFile(Program& program);

}  // namespace tolma::acquisition
