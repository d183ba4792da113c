/*
 * Checks, prepares and writes the map outputs of a decode: an overlay picture and a GeoTIFF, for
 * an APT pass or a fax chart. MapFitsSignal and PrepareMap come before the decode. PrepareMap
 * turns the element sets and the recording's time into a MapSetUp, which WriteMapOutputs later
 * takes to place the pass; without one it takes the chart route. In each step an empty result
 * means go on, and a DecodeEnd means the reason has already been printed to err. Files written are
 * added to result.outputs, which the caller shares with the rest of the decode.
 */
#include "cli/map_outputs.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "acquisition/pass_on_map.h"
#include "cli/chart_maps.h"
#include "geo/apt_pass.h"
#include "geo/chart_area.h"
#include "geo/gdal/geotiff_file.h"
#include "geo/gdal/map_rasters.h"
#include "geo/map_overlay.h"
#include "geo/minute_markers.h"
#include "geo/tle_file.h"
#include "geo/utc_time.h"
#include "geo/world_map.h"
#include "picture/png_file.h"

namespace tolma::cli {
namespace {

// Elements older or newer than this place a pass tens of kilometres off.
constexpr double kStaleElementsDays = 30;

// The set --satellite names; else the NOAA satellite the recording's name
// names; else the only one.
const geo::OrbitalElements* ChooseSatellite(const geo::TleFile& file, const MapOptions& map,
                                            const std::string& input, std::string& why) {
  // A name given by the user is final: when it finds no set, the choice fails here and does not
  // fall back to the recording's name or to a lone set.
  if (map.satellite) {
    const geo::OrbitalElements* set = geo::FindSatellite(file, *map.satellite);
    if (set == nullptr) why = "no single element set is named '" + *map.satellite + "'";
    return set;
  }
  // Only the file name is searched, not its folders. A name holding "noaa19" once folded looks up
  // "NOAA 19"; when the file has no such set the loop goes on, and a file with a single set still
  // gives that one.
  const std::string name = geo::FoldedName(std::filesystem::path(input).filename().string());
  for (const char* noaa : {"15", "18", "19"}) {
    if (name.find(std::string("noaa") + noaa) != std::string::npos) {
      if (const auto* set = geo::FindSatellite(file, std::string("NOAA ") + noaa)) return set;
    }
  }
  // The pointer leads into file.sets, so the TleFile has to outlive the use of the result.
  if (file.sets.size() == 1) return &file.sets.front();
  why = "it holds " + std::to_string(file.sets.size()) +
        " satellites: choose one with --satellite NAME";
  return nullptr;
}

// --start, else the recording's own time.
std::optional<double> RecordingStart(const MapOptions& map, const std::string& input,
                                     double recordingSeconds) {
  // When --start is given, the recording's own time is not tried, even if the text cannot be read
  // as a time.
  if (map.start) return geo::ParseUtc(*map.start);
  return acquisition::RecordingStartOf(input, recordingSeconds);
}

// Latitude comes first; the track and corners in the result keep this order.
std::array<double, 2> LatLon(const geo::Geodetic& g) {
  return {g.latitude, g.longitude};
}

// The path joins result.outputs only after the write succeeded, so the list never names an overlay
// that failed. WriteMap keeps the same rule for the GeoTIFF.
std::optional<DecodeEnd> WriteOverlay(const std::string& path, const picture::RgbPicture& overlay,
                                      DecodeResult& result, std::FILE* err) {
  if (auto failure = picture::WriteRgbPngFile(path, overlay)) {
    std::fprintf(err, "tolma-cli: cannot write %s: %s\n", path.c_str(), failure->c_str());
    return DecodeEnd::OutputFailed;
  }
  result.outputs.push_back(path);
  return std::nullopt;
}

std::optional<DecodeEnd> WriteMap(const std::string& path, const geo::gdal::MapRaster& raster,
                                  DecodeResult& result, std::FILE* err) {
  if (auto failure = geo::gdal::WriteGeoTiff(path, raster)) {
    std::fprintf(err, "tolma-cli: cannot write %s: %s\n", path.c_str(), failure->c_str());
    return DecodeEnd::OutputFailed;
  }
  result.outputs.push_back(path);
  return std::nullopt;
}

// How far the minute markers move the line times estimated from the
// recording's start; told in one line either way.
std::optional<double> MinuteMarkerShift(const picture::RgbPicture& shown,
                                        const geo::PictureLayout& layout, std::FILE* err) {
  const geo::MinuteMarkers markers = geo::FindMinuteMarkers(shown, layout);
  const geo::MinuteShift shift = geo::ShiftToMinuteMarkers(markers, layout);
  if (shift.seconds) {
    std::string lines;
    for (int line : markers.lines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    std::fprintf(err, "tolma-cli: minute markers at line%s %s: the pass moved by %+.2f s\n",
                 markers.lines.size() == 1 ? "" : "s", lines.c_str(), *shift.seconds);
  } else {
    std::fprintf(err, "tolma-cli: %s%s: line times as estimated from the recording's start\n",
                 shift.contradicted ? "warning: " : "", shift.why.c_str());
  }
  return shift.seconds;
}

// Places the pass in time, then on the ground, then writes the files asked for. The time shift,
// track and corners go into result even when no file is wanted.
std::optional<DecodeEnd> WritePassOutputs(const MapOptions& map, const MapSetUp& setUp,
                                          const acquisition::Program& program,
                                          const picture::RgbPicture& shown, DecodeResult& result,
                                          std::FILE* err) {
  // The first sync's sample number divided by the sample rate gives its seconds into the
  // recording. Without a sync the recording's start itself is used.
  const double firstSync =
      setUp.recordingStartUnix +
      static_cast<double>(result.firstSyncSample.value_or(0)) / config::kNominalSampleRate;
  geo::PictureLayout layout = acquisition::PassLayout(program, firstSync);
  result.timeShiftSeconds = MinuteMarkerShift(shown, layout, err);
  // The user's offset is the last word, after the markers.
  layout.firstLineUnix += result.timeShiftSeconds.value_or(0) + map.timeOffsetSeconds;
  // The pass is built only now because it takes the line times from the layout: both shifts above
  // must already be in firstLineUnix.
  const geo::AptPass pass(setUp.model, layout, map.yawDegrees);
  if (!pass.Complete()) {
    std::fprintf(err,
                 "tolma-cli: the orbit cannot be followed through this pass (decayed, or the "
                 "elements are far too old)\n");
    return DecodeEnd::ParametersRefused;
  }
  const int last = pass.Layout().rows - 1;
  const bool northbound = pass.Northbound();
  // Word 0 is on the satellite's right: west going south, east going north.
  const auto end = [&](int line, bool west) {
    // Going south, west == northbound is true for the east end, which gives kAptImageWords, and
    // false for the west end, which gives word 0. Going north the two swap.
    return pass.GroundOfLine(line, west == northbound ? geo::kAptImageWords : 0);
  };
  const auto track0 = pass.SubPointOfLine(0), track1 = pass.SubPointOfLine(last);
  // The corners run first line west, first line east, last line west, last line east, and readers
  // of result.corners depend on that order.
  const auto c0 = end(0, true), c1 = end(0, false), c2 = end(last, true), c3 = end(last, false);
  // All six points are needed: if one is missing, neither track nor corners are set, so the result
  // never holds half a placement. The files below are still tried.
  if (track0 && track1 && c0 && c1 && c2 && c3) {
    result.track = std::vector{LatLon(*track0), LatLon(*track1)};
    result.corners = std::vector{LatLon(*c0), LatLon(*c1), LatLon(*c2), LatLon(*c3)};
  }
  if (map.overlayOutput) {
    // The lines are drawn on a copy, as the GeoTIFF below is made from the same shown picture and
    // must not carry them.
    picture::RgbPicture overlay = shown;
    geo::DrawAptOverlay(overlay, pass, OverlayLines(err));
    if (auto failed = WriteOverlay(*map.overlayOutput, overlay, result, err)) return failed;
  }
  if (map.mapOutput) {
    std::string why;
    // The overlay may already be on disk and listed in result.outputs when the map is refused
    // here.
    const auto raster = geo::gdal::AptMapRaster(shown, pass, why);
    if (!raster) {
      std::fprintf(err, "tolma-cli: no map of this pass: %s\n", why.c_str());
      return DecodeEnd::ParametersRefused;
    }
    if (auto failed = WriteMap(*map.mapOutput, *raster, result, err)) return failed;
  }
  return std::nullopt;
}

// Needs map.chartArea to be set. The maps are drawn only when its text could be parsed; otherwise
// the parse error stands in for their outcome.
std::optional<DecodeEnd> WriteChartOutputs(const MapOptions& map,
                                           const picture::RgbPicture& decoded, DecodeResult& result,
                                           std::FILE* err) {
  const geo::ChartAreaResult area = geo::ParseChartArea(*map.chartArea);
  const ChartMapFiles files =
      area.area ? WriteChartMaps(decoded, *area.area, map.mapOutput, map.overlayOutput, err)
                : ChartMapFiles{{}, area.error, {}, area.error};
  // Files that were written are listed before refusal and failure are looked at, so one written
  // ahead of a failed one is still reported.
  result.outputs.insert(result.outputs.end(), files.written.begin(), files.written.end());
  if (files.refused) {
    std::fprintf(err, "tolma-cli: --chart-area: %s\n", files.refused->c_str());
    return DecodeEnd::ParametersRefused;
  }
  if (files.failedPath) {
    std::fprintf(err, "tolma-cli: cannot write %s: %s\n", files.failedPath->c_str(),
                 files.why.c_str());
    return DecodeEnd::OutputFailed;
  }
  return std::nullopt;
}

}  // namespace

// With both --tle and --chart-area given, one of the two tests refuses whichever signal is set.
// With neither, both pass.
std::optional<DecodeEnd> MapFitsSignal(const MapOptions& map, bool fax, std::FILE* err) {
  if (map.tleFile && fax) {
    std::fprintf(err,
                 "tolma-cli: --tle places APT passes; the parameters are set for fax (fmMode 1)\n");
    return DecodeEnd::ParametersRefused;
  }
  if (map.chartArea && !fax) {
    std::fprintf(err,
                 "tolma-cli: --chart-area places fax charts; the parameters are set for APT "
                 "(fmMode 0)\n");
    return DecodeEnd::ParametersRefused;
  }
  return std::nullopt;
}

// Needs map.tleFile to be set. setUp is filled only at the very end, so each refusal leaves it as
// it was.
std::optional<DecodeEnd> PrepareMap(const MapOptions& map, const std::string& input,
                                    double recordingSeconds, std::FILE* err,
                                    std::optional<MapSetUp>& setUp) {
  const std::string& tle = *map.tleFile;
  std::ifstream in(tle, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // This catches a file that did not open. An empty one sets the fail bit of text, not of in, and
  // goes on to the parser as empty text.
  if (!in) {
    std::fprintf(err, "tolma-cli: cannot read the element sets %s\n", tle.c_str());
    return DecodeEnd::InputRefused;
  }
  const geo::TleFile file = geo::ReadTleText(text.str());
  if (!file.error.empty()) {
    std::fprintf(err, "tolma-cli: %s: %s\n", tle.c_str(), file.error.c_str());
    return DecodeEnd::InputRefused;
  }
  std::string why;
  const geo::OrbitalElements* elements = ChooseSatellite(file, map, input, why);
  if (elements == nullptr) {
    std::fprintf(err, "tolma-cli: %s: %s\n", tle.c_str(), why.c_str());
    return DecodeEnd::InputRefused;
  }
  // Used in messages only: a set without a name line is called by its number.
  const std::string satellite =
      elements->name.empty() ? std::to_string(elements->satelliteNumber) : elements->name;
  const geo::Sgp4Design design = geo::DesignSgp4(*elements);
  if (!design.model) {
    std::fprintf(err, "tolma-cli: %s: %s: %s; only near-Earth satellites can be mapped\n",
                 tle.c_str(), satellite.c_str(), design.error.c_str());
    return DecodeEnd::InputRefused;
  }
  const std::optional<double> start = RecordingStart(map, input, recordingSeconds);
  if (!start) {
    std::fprintf(err, "tolma-cli: %s: the recording's time is not known: give it with --start\n",
                 input.c_str());
    return DecodeEnd::ParametersRefused;
  }
  // Positive when the recording is later than the epoch: 3888000 s after it gives 45 days, beyond
  // the limit of 30, so the warning says "45 days after". Exactly 30 gives none. The run goes on
  // either way.
  const double days = (*start - elements->epochUnixSeconds) / 86400.0;
  if (std::fabs(days) > kStaleElementsDays) {
    std::fprintf(err,
                 "tolma-cli: warning: the recording (%s) is %.0f days %s the epoch of %s's "
                 "elements: the map may be tens of km off\n",
                 geo::FormatUtc(*start).c_str(), std::fabs(days), days > 0 ? "after" : "before",
                 satellite.c_str());
  }
  setUp = MapSetUp{*design.model, *start};
  return std::nullopt;
}

std::optional<DecodeEnd> WriteMapOutputs(const MapOptions& map, const MapSetUp* setUp,
                                         const acquisition::Program& program, DecodeResult& result,
                                         std::FILE* err) {
  // Converted once, so that the marker search, the overlay and the map all work on the same
  // pixels. A null setUp means a fax chart, and map.chartArea must then be set.
  picture::RgbPicture shown = geo::ShownPicture(program.picture);
  if (setUp != nullptr) return WritePassOutputs(map, *setUp, program, shown, result, err);
  return WriteChartOutputs(map, shown, result, err);
}

}  // namespace tolma::cli
