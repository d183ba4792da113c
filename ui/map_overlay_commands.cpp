/*
 * Loads a satellite's orbit, switches the map overlay on and off, draws it and names the place
 * under a pixel. Two kinds of picture are served: a placed chart is handed to the chart overlay
 * code, while a satellite pass is worked out here by PassShown from the orbit, the recording's
 * time and the line sync. The results are kept in the Program's map state, so that painting and
 * probing share one pass until the picture or the orbit changes.
 */
#include "ui/map_overlay_commands.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "acquisition/pass_on_map.h"
#include "base/numeric.h"
#include "geo/map_overlay.h"
#include "geo/minute_markers.h"
#include "geo/tle_file.h"
#include "geo/utc_time.h"
#include "platform/program_path.h"
#include "resources/command_id.h"
#include "ui/chart_overlay.h"

namespace tolma::ui {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;

void Refuse(acquisition::Program& p, const std::string& why) {
  p.window.ShowMessage(why, "Orbit", MessageIcon::Exclamation, MessageButtons::Ok);
}

// A folded name containing noaa19 looks for NOAA 19 in the file. Without a match a file with a
// single set is taken as it is, and one with several gives null. The set returned may lie inside
// file, which must outlive it.
const geo::OrbitalElements* SatelliteOf(const geo::TleFile& file, const std::string& recording) {
  const std::string name = geo::FoldedName(recording);
  for (const char* noaa : {"15", "18", "19"}) {
    if (name.find(std::string("noaa") + noaa) != std::string::npos) {
      if (const auto* set = geo::FindSatellite(file, std::string("NOAA ") + noaa)) return set;
    }
  }
  return file.sets.size() == 1 ? &file.sets.front() : nullptr;
}

double RecordingSeconds(const acquisition::Program& p) {
  const engine::RunStatus& s = p.run.status;
  // Two bytes per sample turn 2,000,000 bytes into 1,000,000 samples before the division by the
  // rate. The lower bound of 1 prevents a division by zero.
  return static_cast<double>(s.waveDataBytes) / std::max<int>(1, s.bytesPerSample) /
         config::kNominalSampleRate;
}

// The pass of the picture shown, made again when the picture changed.
const geo::AptPass* PassShown(acquisition::Program& p) {
  acquisition::MapState& m = p.map;
  // Null whenever something needed is missing: the orbit, a picture with rows, the recording's
  // start or a line sync.
  if (!m.orbit || p.picture.pictureValid == 0 || !p.picture.HasRows()) return nullptr;
  const auto start = acquisition::RecordingStartOf(p.run.status.waveFileName, RecordingSeconds(p));
  const auto sync = start ? acquisition::FirstSyncUnix(p, *start) : std::nullopt;
  if (!sync) return nullptr;
  const int rows = p.picture.lastRow - p.picture.firstRow + 1;
  // Whole milliseconds, so that the cached time can be compared exactly; 1000.0004 s becomes
  // 1000000.
  const auto key = static_cast<int64_t>(std::llround(*sync * 1e3));
  if (!m.pass || m.passRows != rows || m.passSync != key) {
    // The recording's time, put right by the minute markers where they can.
    geo::PictureLayout layout = acquisition::PassLayout(p, *sync);
    // The markers are sought with the layout from the recording's own time, and the shift found
    // then corrects that layout before the pass is built from it.
    const geo::MinuteShift shift = geo::ShiftToMinuteMarkers(
        geo::FindMinuteMarkers(geo::ShownPicture(p.picture), layout), layout);
    layout.firstLineUnix += shift.seconds.value_or(0);
    char moved[64];
    if (shift.seconds)
      std::snprintf(moved, sizeof moved, "the minute markers moved the pass by %+.1f s",
                    *shift.seconds);
    // moved is filled only when there is a shift, so it may be read only in that case.
    m.passTime = shift.seconds ? moved : shift.why + ": the recording's time as it is";
    m.pass.emplace(*m.orbit, layout, 0.0);
    m.passRows = rows;
    m.passSync = key;
  }
  // An incomplete pass stays cached too, so it is not worked out again at each paint.
  return m.pass->Complete() ? &*m.pass : nullptr;
}

}  // namespace

void LoadOrbitCommand(acquisition::Program& p) {
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::Kind::Open;
  r.title = "Load Orbit";
  r.filters = {{"*.tle", "*.tle"}, {"*.txt", "*.txt"}, {"all", "*.*"}};
  r.pathMustExist = true;
  r.fileMustExist = true;
  const std::optional<std::string> name = p.window.ChooseFile(r);
  if (!name) return;
  std::ifstream in(*name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. One that opens but is empty goes on to ReadTleText.
  if (!in && text.str().empty()) return Refuse(p, "Cannot read " + *name);
  const geo::TleFile file = geo::ReadTleText(text.str());
  if (!file.error.empty()) return Refuse(p, *name + ": " + file.error);
  const geo::OrbitalElements* set = SatelliteOf(file, p.run.status.waveFileName);
  if (set == nullptr) {
    return Refuse(p, *name +
                         " holds several satellites and the recording's name names none "
                         "of them: keep the one you want in a file of its own");
  }
  const geo::Sgp4Design design = geo::DesignSgp4(*set);
  if (!design.model) return Refuse(p, *name + ": " + design.error);
  // The map state changes only from here on, so a refused file leaves the former orbit in use.
  p.map.orbit = *design.model;
  // PassShown compares rows and sync but not the orbit, so without this reset the same picture
  // would keep the old satellite's pass.
  p.map.pass.reset();
  p.map.satellite = set->name.empty() ? std::to_string(set->satelliteNumber) : set->name;
  p.window.SetStatusText("Orbit: " + p.map.satellite + ", elements of " +
                         geo::FormatUtc(set->epochUnixSeconds));
  p.updateMenuState();
  if (p.map.shown) p.window.Invalidate(nullptr);
}

void MapOverlayCommand(acquisition::Program& p) {
  acquisition::MapState& m = p.map;
  if (m.shown) {
    m.shown = false;
  } else if (m.chartArea) {
    if (const auto why = PlaceChartShown(p)) {
      p.window.SetStatusText("Map Overlay: " + *why);
    } else {
      m.shown = true;
      p.window.SetStatusText("Map Overlay: the chart placed on " + m.chartAreaText);
    }
  } else if (!m.orbit) {
    p.window.SetStatusText("Map Overlay needs the satellite's orbit: Zoom & Move > Orbit (TLE)");
  } else if (PassShown(p) == nullptr) {
    p.window.SetStatusText(
        "Map Overlay: the picture has no line sync, or the recording's time is not known (put it "
        "in the name: 20161120-101530)");
  } else {
    m.shown = true;
    p.window.SetStatusText("Map Overlay: " + m.passTime);
  }
  // The lines are loaded when the map is first shown and kept for later.
  if (m.shown && m.lines.empty()) {
    std::string missing;
    m.lines = acquisition::MapLinesFor(platform::ProgramPath().string(), missing);
    if (!missing.empty()) p.window.SetStatusText("Map Overlay: " + missing + "; graticule only");
  }
  // Set on all paths, so a refused overlay also leaves the menu item without its tick.
  p.window.SetMenuItemChecked(resources::kMapOverlay, m.shown);
  p.window.Invalidate(nullptr);
}

void MapMenuCommand(acquisition::Program& p, int id) {
  if (id == resources::kMapOverlay) return MapOverlayCommand(p);
  if (id == resources::kLoadOrbit) return LoadOrbitCommand(p);
  if (id == resources::kChartArea) return ChartAreaCommand(p);
}

void DrawMapOverlay(platform::Canvas& canvas, acquisition::Program& p) {
  if (!p.map.shown) return;
  if (p.map.chart) return DrawChartOverlay(canvas, p);
  const geo::AptPass* pass = PassShown(p);
  if (pass == nullptr) return;
  const picture::ViewState& v = p.view;
  const double rows = pass->Layout().rows;
  // From the picture as shown (rows top-down) to the client area, as the
  // view's row and column mapping has it.
  const auto client = [&](const geo::PicturePoint& q) {
    // Picture rows count from the top, view rows from the bottom. With 800 rows, zoom 0.5, srcY
    // and destTop 0 and destHeight 400, q.y 200 gives dibRow 600 and the client y 400 - 300 = 100.
    const double dibRow = rows - q.y;
    return std::pair{TruncTo<int>((q.x - v.srcX) * v.zoomX),
                     TruncTo<int>(v.destTop + v.destHeight - (dibRow - v.srcY) * v.zoomY)};
  };
  // The map is drawn once for each of the two channels, which place the same ground point
  // differently.
  for (int channel = 0; channel < 2; ++channel) {
    geo::ForEachStroke(
        p.map.lines,
        [&](const geo::MapPoint& m) {
          return pass->PictureOf({m.latitude, m.longitude, 0}, channel);
        },
        [&](geo::MapLine::Kind kind, geo::PicturePoint a, geo::PicturePoint b) {
          const auto& c = geo::ColourOf(kind);
          canvas.SelectPen({c[0], c[1], c[2]});
          const auto [x0, y0] = client(a);
          const auto [x1, y1] = client(b);
          canvas.MoveTo(x0, y0);
          canvas.LineTo(x1, y1);
        });
  }
}

std::string PlaceOfPixel(acquisition::Program& p, int column, int dibRow) {
  if (!p.map.shown) return {};
  if (p.map.chart) return PlaceOfChartPixel(p, column, dibRow);
  const geo::AptPass* pass = PassShown(p);
  if (pass == nullptr) return {};
  // Turns the bottom-up row into a top-down one: of 800 rows, dibRow 0 is row 799. The added 0.5
  // below aims at the pixel's centre.
  const double shownRow = pass->Layout().rows - 1 - dibRow;
  const auto g = pass->GroundAt({column + 0.5, shownRow + 0.5});
  if (!g) return {};
  return PlaceText(g->latitude, g->longitude);
}

}  // namespace tolma::ui
