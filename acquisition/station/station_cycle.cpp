/*
 * Runs the cycle of unattended reception on one block of audio at a time. While the station waits,
 * StartDetection picks a detector, and a hit sets up decoding through AutomaticStart.
 * AutomaticPictureStep then feeds blocks to the decoder until something clears RunAutoPicture, and
 * PictureFinish closes the picture and sets the waiting flag again. The steps share the run's
 * status flags and its record, which holds why the picture began and ended; a start by phasing is
 * passed from one picture to the next in that record.
 */
#include "acquisition/station/station_cycle.h"

#include <cstdio>
#include <string_view>

#include "acquisition/decoder_choice.h"
#include "acquisition/station/picture_keeping.h"
#include "acquisition/station/station_outputs.h"
#include "acquisition/station/station_words.h"
#include "acquisition/station/unsaved_pictures.h"
#include "engine/manual_sync_items.h"
#include "engine/stand_by.h"
#include "resources/command_id.h"

namespace tolma::acquisition {
namespace {

using engine::RunAutoPicture;
using engine::RunWaiting;

// The two menu items are opposites: Active can be chosen while waiting, Stand-by while a picture
// runs.
void SetSteeringItems(Program& program, bool waiting) {
  program.window.SetMenuItemEnabled(resources::kActive, waiting);
  program.window.SetMenuItemEnabled(resources::kStandBy, !waiting);
}

// The time stamp (or chart stem) that the blanked automatic WAV name holds
// after its last '/'.
std::string_view TimeStamp(const std::string& waveName) {
  const size_t slash = waveName.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string_view rest = std::string_view(waveName).substr(slash + 1);
  // The name may carry NULs behind the stamp, so the view stops at the first: "wav/A" followed by
  // NULs gives "A". The view points into waveName and must not outlive it.
  return rest.substr(0, rest.find('\0'));
}

void ShowPictureStatus(Program& program) {
  const engine::RunStatus& s = program.run.status;
  const engine::StandByState& sb = s.standBy;
  const engine::LineSync& sync = program.decoder.lineSync();
  char text[81];
  // Until the lines are synced the title shows the figures of the sync search; after that it shows
  // what is being processed, with the stamp only where a file is saved.
  if (sync.lineSynced == 0) {
    std::snprintf(text, sizeof text, "Toggle=%d Sync %d w%5.2f r%5.2f s%2.2f nc%d",
                  program.run.toggle, sync.syncState, static_cast<double>(sync.syncHitValue),
                  static_cast<double>(sync.syncPeak), static_cast<double>(sb.detectLevel1),
                  sb.detectCount1);
  } else if (program.run.autoSaveWave != 0 || program.run.autoSaveBitmap != 0) {
    const std::string stamp(TimeStamp(s.waveFileName));
    std::snprintf(text, sizeof text, "Processing %s, Toggle=%d s%2.2f nc%d", stamp.c_str(),
                  program.run.toggle, static_cast<double>(sb.detectLevel1), sb.detectCount1);
  } else {
    std::snprintf(text, sizeof text, "Processing, Toggle=%d s%2.2f nc%d", program.run.toggle,
                  static_cast<double>(sb.detectLevel1), sb.detectCount1);
  }
  program.window.SetTitle(text);
  program.window.SetStatusText(ReceivingWords(program));
}

// What began the picture, read before the start resets the counters.
StationRecord StartRecord(const Program& program, uint16_t mode) {
  const engine::StandByState& sb = program.run.status.standBy;
  StationRecord r;
  // The order matters: a start by hand or by phasing wins over the mode, because a phasing start
  // also arrives as kStartTonePicture and would otherwise be recorded as a tone.
  if (program.run.record.activeByHand) {
    r.start = PictureStart::ActiveByHand;
  } else if (program.run.record.phasingStart) {
    r.start = PictureStart::Phasing;
  } else if (mode == engine::kSubcarrierPicture) {
    r.start = PictureStart::Subcarrier;
  } else {
    r.start = sb.secondStartTone != 0 ? PictureStart::StartTone675 : PictureStart::StartTone300;
  }
  // The second detector's level counts only for a tone picture that the second tone began; the
  // other starts report the first level.
  r.startLevel = mode == engine::kStartTonePicture && sb.secondStartTone != 0 ? sb.detectLevel2
                                                                              : sb.detectLevel1;
  r.startTime = program.now();
  r.startSample = program.capture.blocksTaken * engine::kBlockSamples;
  return r;
}

// Returns false when SetUp failed: stand-by ends.
bool AutomaticStart(Program& program, uint16_t mode) {
  engine::RunStatus& s = program.run.status;
  // StartRecord reads activeByHand and phasingStart from the old record before this assignment
  // replaces it, so it has to run before anything resets the record.
  program.run.record = StartRecord(program, mode);
  // The callback reports 0 in every case, so a non-zero result below comes from SetUpDecoding
  // itself.
  const auto openOutputs = [&program] {
    OpenStandByOutputs(program);
    return int16_t{0};
  };
  if (SetUpDecoding(program, s, openOutputs) != 0) {
    s.runMode = 0;
    return false;
  }
  s.runMode = mode;
  s.runCount = 0;
  SetSteeringItems(program, false);
  return true;
}

// The picture ends in this notification; PictureFinish follows in it.
void EndAutomaticPicture(Program& program, PictureEnd end) {
  engine::RunStatus& s = program.run.status;
  s.Clear(RunAutoPicture);
  s.standBy.detectCount1 = 0;
  SetSteeringItems(program, true);
  program.run.record.end = end;
}

// The enhanced fax receiver ends its picture itself: at the stop tone, which
// it hears whatever the level, and where another chart's phasing begins,
// which then starts a picture at once.
void EndOnReceiver(Program& program) {
  const enhanced::Receiver* receiver = program.enhancedDecoder.receiver();
  if (program.decoding != &program.enhancedDecoder || receiver == nullptr ||
      program.parameters.fmMode == 0)
    return;
  // A stop tone is looked at first, so when both are reported the picture ends as StopTone and no
  // phasing start is carried over.
  const enhanced::ReceiverStatus status = receiver->Status();
  if (status.stopped) {
    EndAutomaticPicture(program, PictureEnd::StopTone);
  } else if (status.newChart) {
    EndAutomaticPicture(program, PictureEnd::NewChart);
    // Left in the ended picture's record for BandStartDetection, which then starts the next
    // picture without listening for a tone.
    program.run.record.phasingStart = true;
  }
}

// The enhanced station hears fax starts against the band's own power.
bool BandStation(const Program& program) {
  const engine::RunStatus& s = program.run.status;
  return (program.enhancedDecoding || program.automaticFax) && s.Has(engine::RunStartTone) &&
         (program.parameters.fmMode != 0 || program.automaticFax);
}

uint16_t BandStartDetection(Program& program) {
  engine::RunStatus& s = program.run.status;
  if (program.run.record.phasingStart) return engine::kStartTonePicture;
  const BandStart start =
      program.bandStart.Detect(program.hfData.data(), s, program.parameters, program.settings);
  if (start == BandStart::None) return 0;
  // Both kinds of start return the same mode, so this flag is what lets StartRecord tell them
  // apart.
  program.run.record.phasingStart = start == BandStart::Phasing;
  return engine::kStartTonePicture;
}

// Phasing or line sync must come within the confirmation time, or the start
// was on noise or interference.
bool SyncOverdue(const Program& program) {
  // Seconds turned into blocks, with the sample rate corrected for the sound card's clock. For
  // example, 30 s at 8000 samples a second in blocks of 512 would be 468.75, so the picture would
  // be overdue once 469 blocks had been decoded.
  const double blocks = program.station.confirmSeconds *
                        static_cast<double>(program.settings.fsCorrection) *
                        config::kNominalSampleRate / engine::kBlockSamples;
  return !PictureFollows(program) && program.run.record.blocks >= blocks;
}

}  // namespace

void AutomaticPictureStep(Program& program) {
  engine::RunStatus& s = program.run.status;
  StationRecord& record = program.run.record;
  ++program.capture.decodedBufferCount;
  // Checked before decoding, so a block that arrives when the picture is full is not decoded into
  // it.
  if (program.decoder.progress().pictureLineCount >= program.picture.maxLines) {
    EndAutomaticPicture(program, PictureEnd::PictureFull);
    return;
  }
  if (SyncOverdue(program)) {
    EndAutomaticPicture(program, PictureEnd::NoSync);
    return;
  }
  // Counted after the overdue check, so SyncOverdue compares the blocks already given to the
  // decoder, without the present one.
  ++record.blocks;
  ShowPictureStatus(program);
  program.decoding->ProcessBlock(program.hfData.data(), s);
  if (s.Has(RunAutoPicture)) EndOnReceiver(program);
  // The flag is gone but no reason was recorded, so the decoder ended the picture itself while
  // processing the block. A run that starts on tones takes that as the stop tone, another as a
  // lost signal. Reasons set by EndOnReceiver are kept.
  if (!s.Has(RunAutoPicture) && record.end == PictureEnd::None) {
    record.end = s.Has(engine::RunStartTone) ? PictureEnd::StopTone : PictureEnd::SignalLost;
  }
}

bool StartDetection(Program& program) {
  engine::RunStatus& s = program.run.status;
  // A subcarrier run uses its own detector whatever else is set; a tone run uses the band detector
  // where BandStation allows it, else the plain tone detector. Each returns 0 for no start, or the
  // run mode for the picture.
  const uint16_t start = s.Has(engine::RunStartSubcarrier)
                             ? program.decoder.SubcarrierStartDetector(program.hfData.data(), s)
                         : BandStation(program)
                             ? BandStartDetection(program)
                             : program.decoder.StartToneDetector(program.hfData.data(), s);
  if (start != 0 && !AutomaticStart(program, start)) return false;
  engine::ShowStandByStatus(s.standBy, program.run.toggle, program.window);
  program.window.SetStatusText(start != 0 ? ReceivingWords(program) : WaitingWords(program));
  return true;
}

void PictureFinish(Program& program) {
  RunState& run = program.run;
  engine::RunStatus& s = run.status;
  // The flag is added to the mode rather than replacing it, so the bits that tell how the run
  // starts its pictures remain for the next detection.
  s.runMode = static_cast<uint16_t>(s.runMode | RunWaiting);
  const bool saving = run.autoSaveWave != 0 || run.autoSaveBitmap != 0;
  s.standBy.standByTitleHold = saving ? engine::kSavedPictureTitleHold : int16_t{0};
  engine::EnableManualSync(program.window, false);
  // The decoder finishes the picture before KeepOrReject decides what becomes of it.
  program.decoding->FinishPicture(s);
  KeepOrReject(program);
}

void EndStation(Program& program) {
  RetryUnsavedPictures(program, true);
}

}  // namespace tolma::acquisition
