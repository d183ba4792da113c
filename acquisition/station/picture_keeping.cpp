#include "acquisition/station/picture_keeping.h"

#include <filesystem>
#include <string>

#include "acquisition/bitmap_commands.h"
#include "acquisition/file_error.h"
#include "acquisition/signal_found.h"
#include "acquisition/station/chart_outputs.h"
#include "acquisition/station/station_log.h"
#include "acquisition/wave_file.h"

namespace tolma::acquisition {
namespace {

// The picture's stamp ("05231430", "05231430-2", a chart's stem): the
// blanked automatic WAV name holds it after its last '/'.
std::string Stamp(const Program& program) {
  const std::string& name = program.run.status.waveFileName;
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string rest = name.substr(slash + 1);
  return rest.substr(0, rest.find('\0'));
}

// Where a rejected start's files go with keepRejected: rejected/ in the
// current folder, or beside a chart's files.
std::string RejectedBase(const Program& program, const std::string& stamp) {
  const std::optional<ChartPicture>& chart = program.run.record.chart;
  if (!chart) return program.station.rejectedFolder + "/" + stamp;
  const std::filesystem::path stem(chart->stem);
  return (stem.parent_path() / program.station.rejectedFolder / stem.filename()).string();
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
  // A chart's stem is free again by itself once its files are gone.
  if (!keep && !record.chart && (run.autoSaveWave != 0 || run.autoSaveBitmap != 0)) {
    --run.nameStamp.sequence;
  }
  std::string base = record.chart ? record.chart->stem : std::string();
  if (rejected && keep) {
    base = RejectedBase(program, stamp);
    std::error_code ignored;
    std::filesystem::create_directory(std::filesystem::path(base).parent_path(), ignored);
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
  event.utc = rules.utc;
  const SignalFound found = FoundSignal(program);
  if (found.firstSyncSample) event.firstSyncSample = record.startSample + *found.firstSyncSample;
  event.clockErrorPpm = found.clockErrorPpm;
  if (record.chart) {
    const FaxMode mode = DecodedFaxMode(program);
    event.lpm = mode.lpm;
    event.ioc = mode.ioc;
    if (program.picture.HasRows() && keep && !SaveChartPng(program, event, base)) {
      run.outputFailed = true;
    }
  }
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

  const std::string line = StationEventLine(event);
  if (!rules.logPath.empty()) {
    if (const int error = AppendToStationLog(rules.logPath, line); error != 0) {
      ShowFileError(program, "Station Log %s: DOS Code %u", rules.logPath, error);
    }
  }
  program.stationEvent(line);
}

}  // namespace tolma::acquisition
