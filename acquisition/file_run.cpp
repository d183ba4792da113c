/*
 * Decodes a recording in one synchronous loop: raw bytes go into hData1, are converted to floats
 * in hfData and reach the decoder that program.decoding points to. The window gets one event after
 * each block, so a stop request comes in there and shows as a cleared RunActive in the shared run
 * status. Set-up comes before the file is opened, and each later exit path resets the run mode and
 * finishes the picture.
 */
#include "acquisition/file_run.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "acquisition/convert_block.h"
#include "acquisition/decoder_choice.h"
#include "acquisition/fax_scan.h"
#include "acquisition/picture_block.h"
#include "acquisition/wave_file.h"

namespace tolma::acquisition {
namespace {

using engine::RunActive;
using engine::RunFile;
using platform::MessageButtons;
using platform::MessageIcon;

void SetCursor(Program& program, int16_t state) {
  program.view.cursorState = state;
  program.window.SetCursor(state == 1 ? platform::Cursor::Wait : platform::Cursor::Arrow);
}

// Tested before each block, so a full picture or a cleared flag ends the run between blocks. This
// is why the loop can ignore what ProcessBlock returns.
bool MoreBlocks(const Program& program) {
  const engine::RunStatus& s = program.run.status;
  return s.runCount < s.BlocksInFile() && s.Has(RunFile) && s.Has(RunActive) &&
         program.decoder.progress().pictureLineCount < program.picture.maxLines;
}

}  // namespace

void SizeBlockForRecording(Program& program) {
  // The result counts units of 1024 bytes: 600 gives 614400 zeroed bytes. A negative size would
  // become a huge size_t without the clamp to 0.
  const int16_t kBytes =
      BlockForRecording(program.parameters, program.settings, program.run.waveSampleCount);
  // A configured block of no size stays without one: SetUp says so.
  program.picture.bits.assign(static_cast<size_t>(std::max<int>(kBytes, 0)) * 1024, 0);
}

FileRunEnd DecodeWaveFile(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& status = run.status;
  engine::StandByState& standBy = status.standBy;
  standBy.detectLevel1 = 0;
  standBy.detectCount1 = 0;
  standBy.detectCount2 = 0;
  standBy.secondStartTone = 0;
  // The automatic fax's width comes from the recording's own start tone.
  if (program.automaticFax && program.automaticWidth) {
    const std::optional<int> ioc = StartToneIoc(WaveInputPath(run), program.parameters);
    // Only 288 sets the flag; 576 and a recording without a start tone both leave it 0.
    standBy.secondStartTone = ioc == 288 ? 1 : 0;
  }
  run.toggle = 0;
  status.runMode = RunActive;

  if (SetUpDecoding(program, status) != 0) {
    status.runMode = 0;
    program.window.ShowMessage("Start Processing: the decoding could not be set up", std::nullopt,
                               MessageIcon::Stop, MessageButtons::Ok);
    return FileRunEnd::SetUpFailed;
  }
  if (OpenWaveInput(program) != 0) {
    status.runMode = 0;
    program.decoding->FinishPicture(status);
    return FileRunEnd::InputFailed;
  }
  SetCursor(program, 1);
  status.runMode = RunActive | RunFile;
  program.updateMenuState();
  status.runCount = 0;

  // hData1 has room for two bytes per sample, so bytesPerSample must not exceed 2.
  const size_t blockBytes = static_cast<size_t>(engine::kBlockSamples) * status.bytesPerSample;
  while (MoreBlocks(program)) {
    // A block that cannot be read whole ends the run: no sample past the data
    // is ever decoded.
    if (run.fileHandle.Read(program.hData1.data(), blockBytes) !=
        static_cast<int64_t>(blockBytes)) {
      break;
    }
    ConvertBlock(program.hData1.data(), status.bytesPerSample, status.sampleScale,
                 program.hfData.data());
    program.decoding->ProcessBlock(program.hfData.data(), status);
    program.window.DispatchPendingEvent();
    ++status.runCount;
  }

  FileRunEnd end = FileRunEnd::EndOfFile;
  // Read before runMode is cleared below. A stop wins over a full picture when both hold, and a
  // short read counts as the end of the file.
  if (!status.Has(RunActive)) {
    end = FileRunEnd::Stopped;
  } else if (program.decoder.progress().pictureLineCount >= program.picture.maxLines) {
    end = FileRunEnd::PictureFull;
  }
  run.fileHandle.Close();
  status.runMode = 0;
  program.decoding->FinishPicture(status);
  char title[81];
  std::snprintf(title, sizeof title, "%s", status.waveFileName.c_str());
  program.window.SetTitle(title);
  program.updateMenuState();
  SetCursor(program, 0);
  return end;
}

}  // namespace tolma::acquisition
