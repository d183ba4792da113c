/*
 * Lays map lines over a received chart whose area the user has typed, and tells the latitude and
 * longitude under a pixel. The command stores the area in p.map, and PlaceChartShown turns it and
 * the current picture into a placement and an origin. Drawing and the pixel lookup both fetch that
 * placement through ChartShown, which renews it when the picture's size has changed but never
 * makes the first one. Until PlaceChartShown has succeeded once, nothing is drawn and the place is
 * empty.
 */
#include "ui/chart_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "geo/gdal/map_rasters.h"
#include "geo/map_overlay.h"
#include "resources/command_id.h"

namespace tolma::ui {
namespace {

// Both ends count: rows 0 to 799 are 800.
int Rows(const acquisition::Program& p) {
  return p.picture.lastRow - p.picture.firstRow + 1;
}

// Cuts the stroke a-b to the picture, as drawing into the picture does.
bool ClipToPicture(geo::PicturePoint& a, geo::PicturePoint& b, double width, double rows) {
  // The part kept runs from t0 to t1, with 0 at a and 1 at b. From (-10,5) to (10,5) the left edge
  // gives t0 = 0.5, so a moves to (0,5).
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // Each pair holds the movement toward one edge and the room from a to it; negative room means a
  // lies outside.
  const double edges[4][2] = {{-dx, a.x}, {dx, width - a.x}, {-dy, a.y}, {dy, rows - a.y}};
  for (const auto& [toward, room] : edges) {
    // A stroke parallel to the edge never crosses it, and dividing by zero is avoided.
    if (toward == 0) {
      if (room < 0) return false;
      continue;
    }
    const double t = room / toward;
    if (toward < 0) t0 = std::max(t0, t);
    if (toward > 0) t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  // b goes first, since both new ends are computed from the old a.
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = {a.x + t0 * dx, a.y + t0 * dy};
  return true;
}

// The placement of the chart shown, made again when the picture changed.
const geo::gdal::ChartPlacement* ChartShown(acquisition::Program& p) {
  acquisition::MapState& m = p.map;
  // PlaceChartShown returns a reason on failure, so the body runs only when renewal failed, and
  // drops the outdated placement.
  if (m.chart && (m.chart->width != p.picture.pictureWidth || m.chartRows != Rows(p)) &&
      PlaceChartShown(p)) {
    m.chart.reset();
  }
  return m.chart.get();
}

}  // namespace

void ChartAreaCommand(acquisition::Program& p) {
  const auto text = p.window.AskText("Chart Area",
                                     "The chart's area (as tolma-cli --chart-area), e.g. "
                                     "mercator:68,-35,22,45",
                                     p.map.chartAreaText);
  if (!text) return;
  const geo::ChartAreaResult area = geo::ParseChartArea(*text);
  // A bad text returns before p.map is touched, so the previous area stays in force.
  if (!area.area) {
    p.window.ShowMessage("--chart-area: " + area.error, "Chart Area",
                         platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    return;
  }
  p.map.chartArea = area.area;
  p.map.chartAreaText = *text;
  // ChartShown compares only sizes and would keep the old area's placement.
  p.map.chart.reset();
  p.window.SetStatusText("Chart Area: " + *text);
  p.updateMenuState();
  if (p.map.shown) {
    if (const auto why = PlaceChartShown(p)) {
      p.map.shown = false;
      p.window.SetMenuItemChecked(resources::kMapOverlay, false);
      p.window.SetStatusText("Map Overlay: " + *why);
    }
    p.window.Invalidate(nullptr);
  }
}

// Returns nothing on success and the reason on failure. A failure leaves m.chart as it was, so
// callers must drop an outdated one.
std::optional<std::string> PlaceChartShown(acquisition::Program& p) {
  acquisition::MapState& m = p.map;
  if (!m.chartArea || p.picture.pictureValid == 0 || !p.picture.HasRows())
    return "no chart area or no picture";
  const picture::RgbPicture shown = geo::ShownPicture(p.picture);
  m.chartOrigin = geo::FindChartOrigin(shown);
  std::string why;
  auto placement = geo::gdal::PlaceChart(*m.chartArea, shown.width, why);
  if (!placement) return "--chart-area: " + why;
  m.chart = std::make_shared<const geo::gdal::ChartPlacement>(std::move(*placement));
  m.chartRows = Rows(p);
  return std::nullopt;
}

void DrawChartOverlay(platform::Canvas& canvas, acquisition::Program& p) {
  const geo::gdal::ChartPlacement* chart = p.map.shown ? ChartShown(p) : nullptr;
  if (chart == nullptr) return;
  const picture::ViewState& v = p.view;
  const double rows = Rows(p);
  const double width = chart->width;
  const auto client = [&](const geo::PicturePoint& q) {
    // q.y counts from the top, the view's rows from the bottom: of 800 rows, y 100 is dibRow 700.
    const double dibRow = rows - q.y;
    return std::pair{TruncTo<int>((q.x - v.srcX) * v.zoomX),
                     TruncTo<int>(v.destTop + v.destHeight - (dibRow - v.srcY) * v.zoomY)};
  };
  geo::ForEachStroke(
      p.map.lines, [&](const geo::MapPoint& m) { return chart->PictureOf(m); },
      [&](geo::MapLine::Kind kind, geo::PicturePoint a, geo::PicturePoint b) {
        const auto& c = geo::ColourOf(kind);
        canvas.SelectPen({c[0], c[1], c[2]});
        // The chart's lines were turned round at its origin: its right part
        // lies at the picture's left.
        for (const double dx : {0.0, -width}) {
          const double x = p.map.chartOrigin.column + dx, y = p.map.chartOrigin.row;
          geo::PicturePoint s{a.x + x, a.y + y}, e{b.x + x, b.y + y};
          if (!ClipToPicture(s, e, width, rows)) continue;
          const auto [x0, y0] = client(s);
          const auto [x1, y1] = client(e);
          canvas.MoveTo(x0, y0);
          canvas.LineTo(x1, y1);
        }
      });
}

std::string PlaceOfChartPixel(acquisition::Program& p, int column, int dibRow) {
  const geo::gdal::ChartPlacement* chart = p.map.shown ? ChartShown(p) : nullptr;
  if (chart == nullptr) return {};
  const geo::gdal::ChartPlacement& c = *chart;
  const int shownRow = Rows(p) - 1 - dibRow;
  // Undoes the turn made in drawing: column 200 with origin 300 and width 1000 gives 1900, then
  // 900. The added widths keep fmod's result from going negative; 0.5 aims at the pixel's centre.
  const double x = std::fmod(column - p.map.chartOrigin.column + 2.0 * c.width, c.width) + 0.5;
  const double y = shownRow - p.map.chartOrigin.row + 0.5;
  // Map y grows upward while rows grow downward, hence the minus.
  const auto g =
      c.projection->Inverse({c.topLeft.x + x * c.PixelWidth(), c.topLeft.y - y * c.PixelWidth()});
  if (!g) return {};
  return PlaceText(g->latitude, g->longitude);
}

std::string PlaceText(double latitude, double longitude) {
  char text[48];
  // The sign becomes a letter, with zero as N and E: -35.5 and 22.25 give " 35.50S 22.25E".
  std::snprintf(text, sizeof text, " %.2f%c %.2f%c", std::fabs(latitude), latitude >= 0 ? 'N' : 'S',
                std::fabs(longitude), longitude >= 0 ? 'E' : 'W');
  return text;
}

}  // namespace tolma::ui
