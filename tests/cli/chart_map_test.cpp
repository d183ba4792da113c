// Fax charts of a known map area with a 10 degree graticule drawn in them:
// decoded and written as GeoTIFF, every graticule pixel must lie within
// 0.2 degrees of its line of latitude or longitude.
#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>

#include "tests/cli/cli_run.h"

namespace tolma::test {
namespace {

constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
const double kE = std::sqrt(kF * (2 - kF));
constexpr double kRad = std::numbers::pi / 180;

struct Xy {
  double x, y;
};
struct LatLon {
  double lat, lon;
};

// The ellipsoid's projections as the textbooks give them, without PROJ.
double Conformal(double phi) {
  const double s = std::sin(phi);
  return std::tan(std::numbers::pi / 4 - phi / 2) / std::pow((1 - kE * s) / (1 + kE * s), kE / 2);
}
double LatitudeOfConformal(double t) {
  double phi = std::numbers::pi / 2 - 2 * std::atan(t);
  for (int i = 0; i < 10; ++i) {
    const double s = std::sin(phi);
    phi = std::numbers::pi / 2 - 2 * std::atan(t * std::pow((1 - kE * s) / (1 + kE * s), kE / 2));
  }
  return phi;
}

struct ChartProjection {
  std::function<Xy(LatLon)> forward;
  std::function<LatLon(Xy)> inverse;
};

ChartProjection Mercator() {
  return {[](LatLon p) {
            return Xy{kA * p.lon * kRad, -kA * std::log(Conformal(p.lat * kRad))};
          },
          [](Xy p) {
            return LatLon{LatitudeOfConformal(std::exp(-p.y / kA)) / kRad, p.x / kA / kRad};
          }};
}

// North polar, true scale at 60 degrees, lon0 straight down.
ChartProjection PolarStereographic(double lon0) {
  const double phiC = 60 * kRad;
  const double mc = std::cos(phiC) / std::sqrt(1 - kE * kE * std::sin(phiC) * std::sin(phiC));
  const double tc = Conformal(phiC);
  return {[=](LatLon p) {
            const double rho = kA * mc * Conformal(p.lat * kRad) / tc;
            const double dl = (p.lon - lon0) * kRad;
            return Xy{rho * std::sin(dl), -rho * std::cos(dl)};
          },
          [=](Xy p) {
            const double t = std::hypot(p.x, p.y) * tc / (kA * mc);
            return LatLon{LatitudeOfConformal(t) / kRad, lon0 + std::atan2(p.x, -p.y) / kRad};
          }};
}

// A white chart with black lines every 10 degrees, three pixels wide (as
// printed charts draw them; the receivers read hairlines as line marks).
std::string DrawChart(const ChartProjection& p, LatLon topLeft, LatLon bottomRight, int width,
                      int& height) {
  const Xy a = p.forward(topLeft), b = p.forward(bottomRight);
  height = static_cast<int>(std::lround(width * (a.y - b.y) / (b.x - a.x)));
  std::string pixels(static_cast<size_t>(width) * height, static_cast<char>(255));
  const auto plot = [&](LatLon g) {
    const Xy q = p.forward(g);
    const double x = (q.x - a.x) / (b.x - a.x) * width, y = (q.y - a.y) / (b.y - a.y) * height;
    for (int d = 0; d < 9; ++d) {
      const double px = x - 1 + d % 3, py = y - 1 + d / 3;
      if (px >= 0 && py >= 0 && px < width && py < height)
        pixels[static_cast<size_t>(py) * width + static_cast<size_t>(px)] = 0;
    }
  };
  for (int line = -170; line <= 180; line += 10) {
    for (double t = -89; t <= 89; t += 0.005) {
      plot({t, static_cast<double>(line)});
      if (std::abs(line) < 90) plot({static_cast<double>(line), t * 2});
    }
  }
  return "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + pixels;
}

struct GraticuleFit {
  int pixels = 0;
  int within = 0;
};

GraticuleFit CheckGeoTiff(const std::string& path, const ChartProjection& p, int chartRows) {
  GDALAllRegister();
  GraticuleFit fit;
  GDALDatasetH d = GDALOpen(path.c_str(), GA_ReadOnly);
  if (d == nullptr) return fit;
  double t[6];
  GDALGetGeoTransform(d, t);
  const int w = GDALGetRasterXSize(d), h = GDALGetRasterYSize(d);
  std::vector<uint8_t> band(static_cast<size_t>(w) * h);
  if (GDALRasterIO(GDALGetRasterBand(d, 1), GF_Read, 0, 0, w, h, band.data(), w, h, GDT_Byte, 0,
                   0) != CE_None) {
    GDALClose(d);
    return fit;
  }
  GDALClose(d);
  // The rows after the chart's own are the stop tone.
  for (int y = 8; y < std::min(h, chartRows) - 8; ++y) {
    for (int x = 8; x < w - 8; ++x) {
      if (band[static_cast<size_t>(y) * w + x] > 100) continue;
      const LatLon g = p.inverse({t[0] + (x + 0.5) * t[1], t[3] + (y + 0.5) * t[5]});
      const double offLat = std::fabs(g.lat - 10 * std::round(g.lat / 10));
      // Along the ground: meridians meet at the pole.
      const double offLon = std::fabs(g.lon - 10 * std::round(g.lon / 10)) * std::cos(g.lat * kRad);
      ++fit.pixels;
      if (std::min(offLat, offLon) <= 0.2) ++fit.within;
    }
  }
  return fit;
}

TEST(ChartMap, GraticuleOfMercatorAndPolarChartsWithinAFifthOfADegree) {
  struct Case {
    const char* what;
    const char* folder;
    ChartProjection projection;
    LatLon topLeft, bottomRight;
    std::string area;
  };
  const Case cases[] = {
      // No line on the chart's edges: the receiver would take it for the line start.
      {"mercator", "chart-mercator", Mercator(), {68, -35}, {22, 45}, "mercator:68,-35,22,45"},
      {"polar stereographic",
       "chart-polar",
       PolarStereographic(-30),
       {55, -75},
       {20, 5},
       "polar-stereographic:55,-75,20,5,-30"},
  };
  // Both phasing conventions, through the decoders that keep the phasing
  // lines (their pulse places the chart) and the one that starts at the
  // chart itself.
  struct Reception {
    const char* what;
    const char* phasing;
    const char* decoder;
  };
  const Reception receptions[] = {
      {"black phasing, exact decoder", "wmo", ""},
      {"black phasing, enhanced", "wmo", "--enhanced"},
      {"white phasing, enhanced", "bw", "--enhanced"},
  };
  for (const Case& c : cases) {
    for (const Reception& rx : receptions) {
      SCOPED_TRACE(std::string(c.what) + ", " + rx.what);
      CliFolder f(c.folder);
      int height = 0;
      std::ofstream(f.dir / "chart.pgm", std::ios::binary)
          << DrawChart(c.projection, c.topLeft, c.bottomRight, 1810, height);
      ASSERT_EQ(f.Run(std::string("synth wefax --picture chart.pgm --phasing ") + rx.phasing +
                      " -o chart.wav")
                    .exitCode,
                0);
      const CliResult r = f.Run(std::string("decode chart.wav --quiet ") + rx.decoder +
                                " --set fmMode=1 --set faxSyncMode=1 --set pixelsPerLine=1810 "
                                "--chart-area " +
                                c.area + " --map chart.tif");
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_TRUE(std::filesystem::exists(f.dir / "chart.tfw"));
      const GraticuleFit fit = CheckGeoTiff((f.dir / "chart.tif").string(), c.projection, height);
      ASSERT_GT(fit.pixels, 5000);
      EXPECT_GE(fit.within, fit.pixels * 99 / 100) << fit.within << " of " << fit.pixels;
    }
  }
}

}  // namespace
}  // namespace tolma::test
