/*
 * Turns outlines into a grid of land and sea cells by scan conversion. The constructor collects,
 * for each grid row, the longitudes where outline edges cross the row's centre line, then sorts
 * them and fills the cells between successive pairs. IsLand afterwards only looks up the cell that
 * holds a place.
 */
#include "geo/land_mask.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace tolma::geo {
namespace {

// The first cell (of count from origin, step wide) whose centre lies at or
// beyond value; 0 or count outside.
int CellAtOrAfter(double value, double origin, double step, int count) {
  // Centres lie half a step past a cell's start: with origin 0 and step 1, value 2.5 gives cell 2,
  // whose centre is exactly there, and 2.6 gives cell 3.
  const double cell = std::ceil((value - origin) / step - 0.5);
  if (!(cell > 0)) return 0;
  return cell >= count ? count : static_cast<int>(cell);
}

}  // namespace

LandMask::LandMask(const WorldMap& map, double south, double north, double west, double east,
                   double step)
    : south_(south), west_(west), step_(step) {
  // Negated comparisons refuse NaN too; the grid then stays empty and IsLand answers false
  // everywhere.
  if (!(step > 0) || !(north > south) || !(east > west)) return;
  rows_ = TruncTo<int>(std::ceil((north - south) / step));
  columns_ = TruncTo<int>(std::ceil((east - west) / step));
  land_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), 0);
  // Where each outline edge crosses the centre line of each grid row.
  std::vector<std::vector<double>> crossings(static_cast<size_t>(rows_));
  const auto addEdge = [&](MapPoint a, MapPoint b) {
    const double low = std::min(a.latitude, b.latitude), high = std::max(a.latitude, b.latitude);
    // The range is half open, so a corner on a centre line counts for one of two stacked edges,
    // not both, and a level edge gives no rows and never reaches the division by zero below.
    const int first = CellAtOrAfter(low, south, step, rows_);
    const int end = CellAtOrAfter(high, south, step, rows_);
    for (int r = first; r < end; ++r) {
      const double lat = south + (r + 0.5) * step;
      const double t = (lat - a.latitude) / (b.latitude - a.latitude);
      crossings[static_cast<size_t>(r)].push_back(a.longitude + t * (b.longitude - a.longitude));
    }
  };
  for (const auto& ring : map.rings) {
    // Outlines may run across 180 degrees (Russia, Fiji, Antarctica). Such
    // an edge is cut there; a row then begins inside the outline when the
    // outline crosses 180 degrees an odd number of times north of it.
    std::vector<double> wrapLatitudes;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      const MapPoint& a = ring[i];
      const MapPoint& b = ring[i + 1];
      if (std::fabs(b.longitude - a.longitude) <= 180) {
        addEdge(a, b);
        continue;
      }
      const double side = a.longitude > 0 ? 180.0 : -180.0;
      // From 170 to -170 degrees, side is 180 and unwrapped 190, so the cut falls halfway (t =
      // 0.5). From 180 to -180 both ends are the same meridian, and t is 0 instead of 0 / 0.
      const double unwrapped = b.longitude + 2 * side;
      const double t =
          unwrapped != a.longitude ? (side - a.longitude) / (unwrapped - a.longitude) : 0.0;
      const double at = a.latitude + t * (b.latitude - a.latitude);
      addEdge(a, {at, side});
      addEdge({at, -side}, b);
      wrapLatitudes.push_back(at);
    }
    if (wrapLatitudes.empty()) continue;
    for (int r = 0; r < rows_; ++r) {
      const double lat = south + (r + 0.5) * step;
      const auto wrapsNorth = std::count_if(wrapLatitudes.begin(), wrapLatitudes.end(),
                                            [lat](double w) { return w > lat; });
      if (wrapsNorth % 2 == 1) {
        crossings[static_cast<size_t>(r)].push_back(-180.0);
        crossings[static_cast<size_t>(r)].push_back(180.0);
      }
    }
  }
  for (int r = 0; r < rows_; ++r) {
    auto& row = crossings[static_cast<size_t>(r)];
    std::sort(row.begin(), row.end());
    // Crossings of all rings are paired together: 10, 12, 15 and 20 fill 10 to 12 and 15 to 20, so
    // a ring inside another leaves a hole.
    for (size_t i = 0; i + 1 < row.size(); i += 2) {
      const int from = CellAtOrAfter(row[i], west, step, columns_);
      const int to = CellAtOrAfter(row[i + 1], west, step, columns_);
      for (int c = from; c < to; ++c)
        land_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] = 1;
    }
  }
}

bool LandMask::IsLand(double latitude, double longitude) const {
  const double r = std::floor((latitude - south_) / step_);
  const double c = std::floor((longitude - west_) / step_);
  // Compared as doubles before the casts, so far-off values and NaN never become an index.
  if (!(r >= 0 && r < rows_ && c >= 0 && c < columns_)) return false;
  return land_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] !=
         0;
}

}  // namespace tolma::geo
