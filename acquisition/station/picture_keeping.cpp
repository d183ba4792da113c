#include "acquisition/station/picture_keeping.h"

#include <filesystem>
#include <string>

#include "acquisition/bitmap_commands.h"
#include "acquisition/file_error.h"
#include "acquisition/signal_found.h"
#include "acquisition/station/station_log.h"
#include "acquisition/station/station_words.h"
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

// "05231430 stop tone, 220 lines" or "05231430 rejected: 12 lines, fewer than 50".
std::string EndTitle(const std::string& stamp, PictureEnd end, const std::string& why,
                     int32_t lines) {
  std::string title = stamp.empty() ? "" : stamp + " ";
  title += EndText(end);
  if (IsRejection(end)) return title + ": " + why;
  return title + ", " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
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
  const int32_t lines = program.decoder.progress().pictureLineCount;
  // Whatever ended it, Stop too: a start that no picture followed is not kept.
  if (!IsRejection(record.end) && !PictureFollows(program)) {
    record.end = PictureEnd::NoSyncBeforeEnd;
  }
  if (EndedBySignal(record.end) && lines < rules.minimumLines) record.end = PictureEnd::TooFewLines;
  const bool rejected = IsRejection(record.end);
  const std::string stamp = Stamp(program);

  const bool keep = !rejected || rules.keepRejected;
  // A removed start's files are gone: the next picture of the minute may take
  // its name. One kept in rejected/ keeps it, so none replaces another there.
  if (!keep && (run.autoSaveWave != 0 || run.autoSaveBitmap != 0)) --run.nameStamp.sequence;
  if (rejected && keep) {
    std::error_code ignored;
    std::filesystem::create_directory(kRejectedFolder, ignored);
    const std::string base = std::string(kRejectedFolder) + "/" + stamp;
    if (!program.picture.bitmapFileName.empty()) program.picture.bitmapFileName = base + ".bmp";
    if (!run.recordingName.empty()) run.recordingName = base + ".wav";
  }

  StationEvent event{record,
                     rules.input,
                     program.now(),
                     program.capture.blocksTaken * engine::kBlockSamples,
                     lines,
                     RejectionText(record.end, rules, lines),
                     {},
                     {},
                     {},
                     {}};
  const SignalFound found = FoundSignal(program);
  if (found.firstSyncSample) event.firstSyncSample = record.startSample + *found.firstSyncSample;
  event.clockErrorPpm = found.clockErrorPpm;
  if (run.autoSaveBitmap != 0 && program.picture.HasRows() && keep) {
    const std::string name = program.picture.bitmapFileName;
    if (OutputBitmap(program)) {
      event.bitmap = name;
    } else {
      run.outputFailed = true;
    }
  }
  program.picture.bitmapFileName.clear();
  if (run.autoSaveWave != 0) {
    const std::string name = run.recordingName;
    if (!keep) {
      DiscardWaveOutput(program);
    } else {
      if (FinishWaveOutput(program) != 0) run.outputFailed = true;
      // A failed write still leaves the recording finished with what it took.
      std::error_code ignored;
      if (std::filesystem::exists(name, ignored)) event.wave = name;
    }
  }
  program.window.SetTitle(EndTitle(stamp, record.end, event.why, lines));
  run.lastPictureWords =
      EndWords(program, event.bitmap.value_or(""), event.wave.value_or(""), event.why, lines);
  program.window.SetStatusText(run.lastPictureWords);

  const std::string line = StationEventLine(event);
  if (!rules.logPath.empty()) {
    if (const int error = AppendToStationLog(rules.logPath, line); error != 0) {
      ShowFileError(program, "Station Log %s: DOS Code %u", rules.logPath, error);
    }
  }
  program.stationEvent(line);
}

}  // namespace tolma::acquisition
