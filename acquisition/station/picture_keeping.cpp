#include "acquisition/station/picture_keeping.h"

#include <filesystem>
#include <string>

#include "acquisition/signal_found.h"
#include "acquisition/station/station_log.h"
#include "acquisition/station/station_report.h"
#include "acquisition/station/station_words.h"
#include "acquisition/station/unsaved_pictures.h"
#include "acquisition/wave_file.h"

namespace tolma::acquisition {
namespace {

constexpr const char* kRejectedFolder = "rejected";

// The picture's stamp ("05231430", "05231430-2"): the blanked automatic WAV
// name holds it from its fifth character on.
std::string Stamp(const Program& program) {
  const std::string& name = program.run.status.waveFileName;
  if (name.size() <= 4) return {};
  const std::string rest = name.substr(4);
  return rest.substr(0, rest.find('\0'));
}

// "05231430 stop tone, 220 lines", "05231430 rejected: 12 lines, fewer than
// 50" or "05231430 output failed: No space left on device".
std::string EndTitle(const std::string& stamp, const StationEvent& event) {
  std::string title = stamp.empty() ? "" : stamp + " ";
  if (!event.failures.empty()) return title + "output failed: " + FailureReasons(event.failures);
  title += EndText(event.record.end);
  if (IsRejection(event.record.end)) return title + ": " + event.why;
  return title + ", " + std::to_string(event.lines) + (event.lines == 1 ? " line" : " lines");
}

// The end decides whether the start was a picture's.
void JudgeEnd(const Program& program, StationRecord& record) {
  // Whatever ended it, Stop too: a start that no picture followed is not kept.
  if (!IsRejection(record.end) && !PictureFollows(program)) {
    record.end = PictureEnd::NoSyncBeforeEnd;
  }
  if (EndedBySignal(record.end) &&
      program.decoder.progress().pictureLineCount < program.station.minimumLines) {
    record.end = PictureEnd::TooFewLines;
  }
}

// A rejected start that is kept goes to rejected/ under its stamp.
void MoveToRejected(Program& program, const std::string& stamp) {
  std::error_code ignored;
  std::filesystem::create_directory(kRejectedFolder, ignored);
  const std::string base = std::string(kRejectedFolder) + "/" + stamp;
  if (!program.picture.bitmapFileName.empty()) program.picture.bitmapFileName = base + ".bmp";
  if (!program.run.recordingName.empty()) program.run.recordingName = base + ".wav";
}

void SaveBitmap(Program& program, bool keep, StationEvent& event) {
  std::string name;
  name.swap(program.picture.bitmapFileName);
  if (program.run.autoSaveBitmap == 0 || !program.picture.HasRows() || !keep) return;
  if (const int error = SaveStationBitmap(program, name); error != 0) {
    event.failures.push_back({name, error});
  } else {
    event.bitmap = name;
  }
}

void FinishRecording(Program& program, bool keep, StationEvent& event) {
  RunState& run = program.run;
  if (run.autoSaveWave == 0) return;
  const std::string name = run.recordingName;
  if (!keep) {
    DiscardWaveOutput(program);
    return;
  }
  if (const int error = CompleteRecording(run); error != 0) event.failures.push_back({name, error});
  // A failed write still leaves the recording finished with what it took.
  std::error_code ignored;
  if (std::filesystem::exists(name, ignored)) event.wave = name;
}

}  // namespace

bool PictureFollows(const Program& program) {
  return program.decoder.lineSync().lineSynced != 0 ||
         program.decoder.progress().pictureLineCount > 0;
}

void KeepOrReject(Program& program) {
  RunState& run = program.run;
  StationRecord& record = run.record;
  const StationRules& rules = program.station;
  RetryUnsavedPictures(program, false);
  JudgeEnd(program, record);
  const int32_t lines = program.decoder.progress().pictureLineCount;
  const bool rejected = IsRejection(record.end);
  const std::string stamp = Stamp(program);
  const bool keep = !rejected || rules.keepRejected;
  // A removed start's files are gone: the next picture of the minute may take
  // its name. One kept in rejected/ keeps it, so none replaces another there.
  if (!keep && (run.autoSaveWave != 0 || run.autoSaveBitmap != 0)) --run.nameStamp.sequence;
  if (rejected && keep) MoveToRejected(program, stamp);

  StationEvent event{.record = record,
                     .input = rules.input,
                     .endTime = program.now(),
                     .endSample = program.capture.blocksTaken * engine::kBlockSamples,
                     .lines = lines,
                     .why = RejectionText(record.end, rules, lines),
                     .bitmap = {},
                     .wave = {},
                     .failures = {},
                     .firstSyncSample = {},
                     .clockErrorPpm = {},
                     .fax = {}};
  const SignalFound found = FoundSignal(program);
  if (found.firstSyncSample) event.firstSyncSample = record.startSample + *found.firstSyncSample;
  event.clockErrorPpm = found.clockErrorPpm;
  event.fax = found.fax;
  SaveBitmap(program, keep, event);
  FinishRecording(program, keep, event);
  if (!event.failures.empty()) run.outputFailed = true;
  program.window.SetTitle(EndTitle(stamp, event));
  run.lastPictureWords = EndWords(event);
  program.window.SetStatusText(run.lastPictureWords);
  TellStation(program, StationEventLine(event));
}

}  // namespace tolma::acquisition
