#include "acquisition/station/picture_keeping.h"

#include <filesystem>
#include <string>

#include "acquisition/signal_found.h"
#include "acquisition/station/chart_outputs.h"
#include "acquisition/station/chart_station.h"
#include "acquisition/station/station_log.h"
#include "acquisition/station/station_report.h"
#include "acquisition/station/station_words.h"
#include "acquisition/station/unsaved_pictures.h"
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

// Where a rejected start's files go with keepRejected: rejected/ in the
// current folder under its stamp, or beside a chart's files.
std::string RejectedBase(const Program& program, const std::string& stamp) {
  const std::optional<ChartPicture>& chart = program.run.record.chart;
  if (!chart) return program.station.rejectedFolder + "/" + stamp;
  const std::filesystem::path stem(chart->stem);
  return (stem.parent_path() / program.station.rejectedFolder / stem.filename()).string();
}

// A rejected start that is kept goes to its rejected folder; returns the
// base name of its files there.
std::string MoveToRejected(Program& program, const std::string& stamp) {
  const std::string base = RejectedBase(program, stamp);
  std::error_code ignored;
  std::filesystem::create_directory(std::filesystem::path(base).parent_path(), ignored);
  if (!program.picture.bitmapFileName.empty()) program.picture.bitmapFileName = base + ".bmp";
  if (!program.run.recordingName.empty()) program.run.recordingName = base + ".wav";
  return base;
}

// A station by a schedule saves each chart it keeps as PNG, with its text.
void SaveChart(Program& program, bool keep, const std::string& base, StationEvent& event) {
  const FaxMode mode = DecodedFaxMode(program, event.fax);
  event.lpm = mode.lpm;
  event.ioc = mode.ioc;
  // The receiver tells what it was set to when no search ran; the chart's
  // mode is what the picture was decoded in.
  if (event.fax && mode.lpm && mode.ioc) {
    event.fax->lpm = *mode.lpm;
    event.fax->ioc = *mode.ioc;
  }
  if (!program.picture.HasRows() || !keep) return;
  if (const int error = SaveChartPng(program, event, base); error != 0) {
    event.failures.push_back({base + ".png", error});
  } else if (!IsRejection(event.record.end) && program.chartStation != nullptr) {
    program.chartStation->MapChart(program, base, event);
  }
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
  // A chart's stem is free again by itself once its files are gone.
  if (!keep && !record.chart && (run.autoSaveWave != 0 || run.autoSaveBitmap != 0)) {
    --run.nameStamp.sequence;
  }
  std::string base = record.chart ? record.chart->stem : std::string();
  if (rejected && keep) base = MoveToRejected(program, stamp);

  StationEvent event{.record = record,
                     .input = rules.input,
                     .endTime = program.now(),
                     .endSample = program.capture.blocksTaken * engine::kBlockSamples,
                     .lines = lines,
                     .why = record.end == PictureEnd::InputFailed
                                ? run.inputError
                                : RejectionText(record.end, rules, lines),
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
  event.utc = rules.utc;
  if (record.chart) SaveChart(program, keep, base, event);
  SaveBitmap(program, keep, event);
  FinishRecording(program, keep, event);
  if (!event.failures.empty()) run.outputFailed = true;
  program.window.SetTitle(EndTitle(stamp, event));
  run.lastPictureWords = EndWords(event);
  program.window.SetStatusText(run.lastPictureWords);
  TellStation(program, StationEventLine(event));
  if (record.chart && program.chartStation != nullptr) program.chartStation->PictureEnded(program);
}

}  // namespace tolma::acquisition
