#include "acquisition/pass_on_map.h"

#include <chrono>
#include <filesystem>

#include "acquisition/program.h"
#include "acquisition/signal_found.h"
#include "geo/map_overlay.h"
#include "geo/utc_time.h"

namespace tolma::acquisition {
namespace {

// Where the exact decoder's picture lines sit in the received ones, as
// measured on synthesised passes: its first row is the line before the one
// whose sync it found, which it finds 95 samples after that line began, and
// its rows begin 20 words after the start of sync A.
constexpr double kExactSyncFoundSamples = 95;
constexpr double kExactRowStartWords = 20;
constexpr double kWordsPerLine = 2080;

std::optional<double> ModificationTime(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration<double>(system.time_since_epoch()).count();
}

}  // namespace

geo::PictureLayout PassLayout(const Program& program, double firstSyncUnix) {
  const config::ParameterSet& p = program.parameters;
  geo::PictureLayout layout;
  layout.width = program.picture.pictureWidth;
  layout.rows = program.picture.lastRow - program.picture.firstRow + 1;
  layout.northToSouth = p.northToSouth != 0;
  const double lineSeconds = static_cast<double>(p.lineLength) / p.subcarrierHz;
  layout.rowSeconds = lineSeconds * p.yCompression;
  // The enhanced receivers begin the first row at the sync they found, sync
  // A at the left edge and the whole line across the width; the exact
  // decoder cuts the line from start1 on.
  layout.firstLineUnix = firstSyncUnix;
  if (program.decoding != &program.enhancedDecoder) {
    layout.lineStart = p.start1 + kExactRowStartWords / kWordsPerLine;
    layout.lineLength = p.length1;
    layout.firstLineUnix -= kExactSyncFoundSamples / config::kNominalSampleRate + lineSeconds;
  }
  return layout;
}

std::optional<double> RecordingStartOf(const std::string& path, double recordingSeconds) {
  if (auto named = geo::TimeInFileName(path)) return named;
  if (path == "-") return std::nullopt;
  if (auto written = ModificationTime(path)) return *written - recordingSeconds;
  return std::nullopt;
}

std::optional<double> FirstSyncUnix(const Program& program, double recordingStartUnix) {
  const auto bytesPerSample = static_cast<int64_t>(program.run.status.bytesPerSample);
  const int64_t skipped = program.run.fastForwardBytes / std::max<int64_t>(1, bytesPerSample);
  const SignalFound found = FoundSignal(program);
  if (!found.firstSyncSample) return std::nullopt;
  return recordingStartUnix +
         static_cast<double>(*found.firstSyncSample + skipped) / config::kNominalSampleRate;
}

std::vector<geo::MapLine> MapLinesFor(const std::string& program, std::string& missing) {
  std::vector<geo::MapLine> lines;
  const std::filesystem::path file = geo::WorldMapFileFor(program);
  if (file.empty()) {
    missing = "no map data came with the program (share/tolma/world-atlas)";
  } else {
    geo::WorldMap world = geo::ReadWorldMap(file);
    missing = world.error;
    lines = std::move(world.lines);
  }
  const auto graticule = geo::Graticule(10);
  lines.insert(lines.end(), graticule.begin(), graticule.end());
  return lines;
}

}  // namespace tolma::acquisition
