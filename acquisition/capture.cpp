/*
 * Runs a sound-card capture from opening the device to the stop sequence. Two buffers go round
 * between device and program: each full one arrives in OnBufferFull, is recorded if the run asks
 * for it, converted into hfData and queued again, and only then do the steps of the run mode work
 * on hfData. The flags in runMode steer everything. A step ends the run by clearing RunActive, and
 * StopCapture then closes the device, finishes the outputs and sets runMode back to 0. OpenCapture
 * must have succeeded before buffer events have any effect.
 */
#include "acquisition/capture.h"

#include <cstdio>
#include <string>

#include "acquisition/convert_block.h"
#include "acquisition/monitor_displays.h"
#include "acquisition/station/picture_keeping.h"
#include "acquisition/station/station_cycle.h"
#include "acquisition/station/station_log.h"
#include "acquisition/station/station_report.h"
#include "acquisition/station/station_words.h"
#include "acquisition/wave_file.h"
#include "resources/string_table.h"

namespace tolma::acquisition {
namespace {

using engine::RunActive;
using engine::RunAutoPicture;
using engine::RunFmTuning;
using engine::RunLevelTest;
using engine::RunLiveDecode;
using engine::RunRecordWave;
using engine::RunStandBy;
using engine::RunStopped;
using engine::RunWaiting;
using platform::MessageButtons;
using platform::MessageIcon;

constexpr const char* kSoundCard = "Sound card";

// Why the sound card did not open, when the device itself said nothing.
std::string OpenErrorText(int code) {
  switch (code) {
    case platform::kWaveInBadDeviceId:
      return "The sound card cannot be opened: there is no such capture device";
    case platform::kWaveInAllocated:
      return "The sound card cannot be opened: another program is using it";
    case platform::kWaveInNoDriver:
      return "The sound card cannot be opened: the sound system cannot serve it";
    case platform::kWaveInNoMemory:
      return "The sound card cannot be opened: out of memory";
    case platform::kWaveInBadFormat:
      return "The sound card cannot capture mono PCM at 11025 Hz";
    default:
      return "The sound card cannot be opened (error " + std::to_string(code) + ")";
  }
}

// Writes the buffer to the WAV file when the run records, converts it into
// the decoder's block and queues it again at once.
void RecycleBuffer(Program& program, platform::WaveBuffer& header) {
  RunState& run = program.run;
  engine::RunStatus& s = run.status;
  // A station's automatic picture with wave saving on. It differs from a plain recording in that a
  // write error does not end the run.
  const bool station = s.Has(RunAutoPicture) && run.autoSaveWave != 0;
  // A station's recording that failed is not written on: the picture goes on
  // without it, and its end tells why.
  const bool writing =
      s.Has(RunRecordWave) || (station && run.recordingError == 0 && run.fileHandle.IsOpen());
  if (writing) {
    const int64_t written = run.fileHandle.Write(header.data, header.bufferBytes);
    // A short write counts as a failure too. Clearing RunActive does not leave at once: the block
    // is still converted and handled, and OnBufferFull stops the run afterwards.
    if (written < static_cast<int64_t>(header.bufferBytes)) {
      if (!station) s.Clear(RunActive);
      run.recordingError = run.fileHandle.LastError();
    }
    // Counts bytes, not samples, and includes what a short write managed: a full block of 8192
    // 16-bit samples adds 16384.
    if (written > 0) s.runCount += static_cast<int32_t>(written);
  }
  // Must come before AddBuffer, which gives the memory back to the device to be overwritten. From
  // here on the block is read from hfData.
  ConvertBlock(header.data, s.bytesPerSample, s.sampleScale, program.hfData.data());
  header.bytesRecorded = 0;
  program.waveInput->AddBuffer(header);
}

void ShowLiveStatus(Program& program) {
  const engine::RunStatus& s = program.run.status;
  const engine::LineSync& sync = program.decoder.lineSync();
  char text[81];
  // Until the line sync is found, the title shows the sync search's values instead of the progress
  // count.
  if (sync.lineSynced == 0) {
    std::snprintf(text, sizeof text, "Toggle=%d Sync %d w%5.2f r%5.2f", program.run.toggle,
                  sync.syncState, static_cast<double>(sync.syncHitValue),
                  static_cast<double>(sync.syncPeak));
  } else if (s.Has(RunRecordWave)) {
    std::snprintf(text, sizeof text, "Processing %s, Toggle=%d %ld", s.waveFileName.c_str(),
                  program.run.toggle, static_cast<long>(s.runCount));
  } else {
    std::snprintf(text, sizeof text, "Processing, Toggle=%d %ld", program.run.toggle,
                  static_cast<long>(s.runCount));
  }
  program.window.SetTitle(text);
}

void LiveDecodeStep(Program& program) {
  engine::RunStatus& s = program.run.status;
  ++program.capture.decodedBufferCount;
  // A full picture ends the run before this block is decoded; the StopCapture call at the end of
  // OnBufferFull then finishes the picture.
  if (program.decoder.progress().pictureLineCount >= program.picture.maxLines) {
    s.Clear(RunActive);
    return;
  }
  ShowLiveStatus(program);
  program.window.SetStatusText(ReceivingWords(program));
  program.decoding->ProcessBlock(program.hfData.data(), s);
}

// Stops a decoding run that has fallen one buffer behind.
void OverrunCheck(Program& program) {
  const engine::RunStatus& s = program.run.status;
  // The check begins once more than four buffers have been counted, so a slow start is tolerated.
  // It applies only to decoding runs on a device that can fall behind.
  if (!s.Has(RunLiveDecode | RunAutoPicture) || program.capture.decodedBufferCount <= 4 ||
      program.settings.overrunCheck == 0 || !program.waveInput->CanFallBehind()) {
    return;
  }
  platform::WaveBuffer* waiting = program.window.TakeWaitingBufferFull();
  // With two buffers, a waiting one that has the other index was filled while this block was being
  // worked on. With toggle 0 and a waiting index of 1, the run is stopped.
  if (waiting == nullptr || waiting->index == program.run.toggle) return;
  program.run.status.Clear(RunActive);
  program.window.ShowMessage(resources::LoadString(17), std::nullopt, MessageIcon::Stop,
                             MessageButtons::Ok);
}

// The monitoring runs draw every block and are not subject to the overrun check.
void ShowMonitor(Program& program) {
  char text[81];
  if (program.run.status.Has(RunLevelTest)) {
    std::snprintf(text, sizeof text, "Input level test - Toggle=%d", program.run.toggle);
    program.window.SetTitle(text);
    ShowLevelTest(program);
    return;
  }
  std::snprintf(text, sizeof text, "FM-Tuning Toggle=%d", program.run.toggle);
  program.window.SetTitle(text);
  ShowFmTuning(program);
}

void ReportDeviceResult(Program& program, int result, const char* what) {
  if (result == 0) return;
  std::string text = std::string("The sound card could not be ") + what;
  const std::string why = program.waveInput->ErrorText();
  // The device's own words are preferred; the bare number appears only when it has none.
  text += why.empty() ? " (error " + std::to_string(result) + ")" : ": " + why;
  program.window.ShowMessage(text, kSoundCard, MessageIcon::Stop, MessageButtons::Ok);
}

void StopCapture(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& s = run.status;
  // Does nothing while the run is active, so callers may call it after every block. RunStopped,
  // set next, makes a second call return as well until runMode is 0 again.
  if (s.Has(RunActive | RunStopped)) return;
  s.runMode = static_cast<uint16_t>(s.runMode | RunStopped);
  std::string title(resources::LoadString(18));
  ReportDeviceResult(program, program.waveInput->Reset(), "stopped");
  ReportDeviceResult(program, program.waveInput->Close(), "closed");
  program.capture.open = false;
  // Only a run that was decoding has a picture to finish; a stand-by run still waiting for its
  // start has none.
  if (s.Has(RunLiveDecode) || (s.Has(RunStandBy) && !s.Has(RunWaiting))) {
    program.decoding->FinishPicture(s);
  }
  program.view.cursorState = 0;
  program.window.SetCursor(platform::Cursor::Arrow);
  // Freed only after Reset and Close, because the device was given a pointer into it. A buffer
  // event still waiting is then dropped, as its header may point to this memory.
  program.capture.data2.clear();
  program.window.TakeWaitingBufferFull();
  if (s.Has(RunAutoPicture)) {
    // Stop is only the default reason: an end recorded earlier, such as InputFailed from
    // DeviceStopped, is kept for KeepOrReject.
    if (run.record.end == PictureEnd::None) run.record.end = PictureEnd::Stop;
    KeepOrReject(program);
  }
  if (s.Has(RunStandBy)) EndStation(program);
  if (s.Has(RunRecordWave)) {
    FinishWaveOutput(program);
    char text[256];
    std::snprintf(text, sizeof text, "File %s with %ld bytes written.", s.waveFileName.c_str(),
                  static_cast<long>(s.runCount));
    program.window.ShowMessage(text, "Wave File", MessageIcon::None, MessageButtons::Ok);
    run.waveInputReady = -1;
  }
  if (s.Has(RunLevelTest | RunFmTuning)) {
    title = resources::LoadString(20);
    program.window.Invalidate(nullptr);
  }
  // Cleared last, since the branches above choose their work by these flags.
  s.runMode = 0;
  run.autoSaveWave = 0;
  run.autoSaveBitmap = 0;
  program.updateMenuState();
  program.window.SetTitle(title.substr(0, 80));
}

// A sound card that stopped delivering (unplugged, gone silent) ends the run
// as Stop does, keeping what came; the station log and a box say why.
void DeviceStopped(Program& program) {
  RunState& run = program.run;
  // Fetched before StopCapture closes the device.
  run.inputError = program.waveInput->ErrorText();
  if (run.inputError.empty()) run.inputError = "the sound card stopped delivering";
  // Remembered now, because StopCapture sets runMode to 0 and the flag would be lost. RunActive
  // has to be cleared before that call, or StopCapture would return without stopping.
  const bool station = run.status.Has(RunStandBy);
  if (run.status.Has(RunAutoPicture)) run.record.end = PictureEnd::InputFailed;
  run.status.Clear(RunActive);
  StopCapture(program);
  if (station) {
    TellStation(program, InputFailedLine(program.station.input, program.now(), run.inputError,
                                         program.station.utc));
  }
  program.window.ShowMessage(run.inputError, kSoundCard, MessageIcon::Stop, MessageButtons::Ok);
}

}  // namespace

int16_t OpenCapture(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& s = run.status;
  s.bytesPerSample = program.parameters.audio16Bit != 0 ? 2 : 1;
  platform::WaveInput* device = program.waveInput;
  // A missing device is treated like a count of zero. This path and a failed Open both set runMode
  // to 0, so no run is left half started.
  const int devices = device ? device->DeviceCount() : 0;
  if (devices <= 0) {
    s.runMode = 0;
    // The device named (ALSA's "hw:9") says itself why it is not there.
    const std::string why = device ? device->ErrorText() : std::string();
    program.window.ShowMessage(why.empty() ? std::string(resources::LoadString(38)) : why,
                               std::nullopt, MessageIcon::Stop, MessageButtons::Ok);
    return -1;
  }
  if (devices > 1) {
    char text[128];
    std::snprintf(text, sizeof text, "There are %d recording devices, selection by --device NAME",
                  devices);
    program.window.ShowMessage(text, kSoundCard, MessageIcon::None, MessageButtons::Ok);
  }
  if (const int code = device->Open(s.bytesPerSample, program.window); code != 0) {
    s.runMode = 0;
    // The device names itself and says why in the system's words.
    const std::string why = device->ErrorText();
    program.window.ShowMessage(why.empty() ? OpenErrorText(code) : why, std::nullopt,
                               MessageIcon::Stop, MessageButtons::Ok);
    return -1;
  }
  // 8192 samples make 8192 bytes at 8 bits and 16384 at 16 bits.
  const uint32_t bytes = static_cast<uint32_t>(engine::kBlockSamples) * s.bytesPerSample;
  CaptureState& c = program.capture;
  c.data2.assign(bytes, 0);
  // The first buffer borrows hData1, the second owns its memory through data2. The last value is
  // the index that OnBufferFull copies to toggle and OverrunCheck compares.
  c.headers[0] = platform::WaveBuffer{program.hData1.data(), bytes, 0, 0};
  c.headers[1] = platform::WaveBuffer{c.data2.data(), bytes, 0, 1};
  // A left-over of an earlier run.
  program.window.TakeWaitingBufferFull();
  // One buffer is queued before Start so that the device has somewhere to put its first samples.
  device->AddBuffer(c.headers[0]);
  device->Start();
  device->AddBuffer(c.headers[1]);
  // Until this is set, OnBufferFull ignores any event. The counters below begin at 0 for each
  // capture, which also restarts the overrun check's tolerance.
  c.open = true;
  run.inputError.clear();
  s.standBy.detectCount1 = 0;
  c.decodedBufferCount = 0;
  c.blocksTaken = 0;
  return 0;
}

void OnBufferFull(Program& program, platform::WaveBuffer& header) {
  if (!program.capture.open) return;
  engine::RunStatus& s = program.run.status;
  // Asked before the buffer is used, so a dead device's buffer is neither recorded nor decoded.
  if (s.Has(RunActive) && program.waveInput->StoppedDelivering()) {
    DeviceStopped(program);
    return;
  }
  if (s.Has(RunActive)) {
    program.run.toggle = static_cast<int16_t>(header.index);
    ++program.capture.blocksTaken;
    // Done before the run's own steps: they need hfData, and the device gets its buffer back
    // before the slower work starts.
    RecycleBuffer(program, header);
    if (s.Has(RunLiveDecode)) LiveDecodeStep(program);
    if (s.Has(RunAutoPicture)) AutomaticPictureStep(program);
    // While a stand-by run waits, a false result ends the work on this block here, without the
    // overrun check or the stop sequence.
    if (s.Has(RunWaiting) && s.Has(RunStandBy) && !StartDetection(program)) return;
    if (s.Has(RunStandBy) && !s.Has(RunAutoPicture | RunWaiting)) PictureFinish(program);
    if (s.Has(RunLevelTest | RunFmTuning)) {
      ShowMonitor(program);
      // Monitoring runs skip StopCapture here; once RunActive is cleared, the next buffer event
      // goes straight to it.
      return;
    }
    OverrunCheck(program);
  }
  // Also reached after an ordinary block, where RunActive is still set and the call returns at
  // once.
  StopCapture(program);
}

// Leaves out everything StopCapture does for pictures, recordings and stations, and does not touch
// runMode. A capture that is not open is left alone, so repeated calls do no harm.
void CloseCaptureNow(Program& program) {
  if (!program.capture.open) return;
  program.waveInput->Reset();
  program.waveInput->Close();
  program.capture.open = false;
  program.capture.data2.clear();
  // Called twice because each of the two buffers may have an event waiting.
  program.window.TakeWaitingBufferFull();
  program.window.TakeWaitingBufferFull();
}

}  // namespace tolma::acquisition
