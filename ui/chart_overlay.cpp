#include "ui/chart_overlay.h"

#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "geo/gdal/map_rasters.h"
#include "geo/map_overlay.h"
#include "resources/command_id.h"

namespace tolma::ui {
namespace {

int Rows(const acquisition::Program& p) {
  return p.picture.lastRow - p.picture.firstRow + 1;
}

// From the chart as placed (begun at its origin) to the picture as shown.
geo::PicturePoint ShownOf(const acquisition::Program& p, const geo::PicturePoint& q) {
  const int width = p.map.chart->width;
  return {std::fmod(q.x + p.map.chartOrigin.column, width), q.y + p.map.chartOrigin.row};
}

}  // namespace

void ChartAreaCommand(acquisition::Program& p) {
  const auto text = p.window.AskText("Chart Area",
                                     "The chart's area (as tolma-cli --chart-area), e.g. "
                                     "mercator:68,-35,22,45",
                                     p.map.chartAreaText);
  if (!text) return;
  const geo::ChartAreaResult area = geo::ParseChartArea(*text);
  if (!area.area) {
    p.window.ShowMessage("--chart-area: " + area.error, "Chart Area",
                         platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    return;
  }
  p.map.chartArea = area.area;
  p.map.chartAreaText = *text;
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
  return std::nullopt;
}

void DrawChartOverlay(platform::Canvas& canvas, const acquisition::Program& p) {
  if (!p.map.shown || !p.map.chart) return;
  const picture::ViewState& v = p.view;
  const double rows = Rows(p);
  const double width = p.map.chart->width;
  const auto client = [&](const geo::PicturePoint& q) {
    const double dibRow = rows - q.y;
    return std::pair{TruncTo<int>((q.x - v.srcX) * v.zoomX),
                     TruncTo<int>(v.destTop + v.destHeight - (dibRow - v.srcY) * v.zoomY)};
  };
  geo::ForEachStroke(
      p.map.lines, [&](const geo::MapPoint& m) { return p.map.chart->PictureOf(m); },
      [&](geo::MapLine::Kind kind, geo::PicturePoint a, geo::PicturePoint b) {
        a = ShownOf(p, a);
        b = ShownOf(p, b);
        // A stroke across the seam where the chart's lines were turned round.
        if (std::fabs(a.x - b.x) > width / 2) return;
        const auto& c = geo::ColourOf(kind);
        canvas.SelectPen({c[0], c[1], c[2]});
        const auto [x0, y0] = client(a);
        const auto [x1, y1] = client(b);
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
      });
}

std::string PlaceOfChartPixel(const acquisition::Program& p, int column, int dibRow) {
  if (!p.map.shown || !p.map.chart) return {};
  const geo::gdal::ChartPlacement& c = *p.map.chart;
  const int shownRow = Rows(p) - 1 - dibRow;
  const double x = std::fmod(column - p.map.chartOrigin.column + 2.0 * c.width, c.width) + 0.5;
  const double y = shownRow - p.map.chartOrigin.row + 0.5;
  const auto g =
      c.projection->Inverse({c.topLeft.x + x * c.PixelWidth(), c.topLeft.y - y * c.PixelWidth()});
  if (!g) return {};
  char text[48];
  std::snprintf(text, sizeof text, " %.2f%c %.2f%c", std::fabs(g->latitude),
                g->latitude >= 0 ? 'N' : 'S', std::fabs(g->longitude),
                g->longitude >= 0 ? 'E' : 'W');
  return text;
}

}  // namespace tolma::ui
