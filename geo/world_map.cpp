/*
 * Finds, reads and decodes a TopoJSON map of countries. The arcs are decoded first, then the
 * countries' rings are gathered as lists of arc references. Walking those rings both joins the
 * arcs into closed outlines and counts how often each arc is used, and that count sorts the arcs
 * into coasts and borders. Failures while parsing arrive as exceptions and leave as the map's
 * error text.
 */
#include "geo/world_map.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tolma::geo {
namespace {

using Json = nlohmann::json;

// The arcs of a geometry's rings: Polygon holds rings, MultiPolygon polygons.
void CollectRings(const Json& geometry, std::vector<std::vector<long>>& rings) {
  const std::string type = geometry.value("type", "");
  // A geometry without arcs throws here, which refuses the whole map; one that has arcs but
  // another type adds no rings.
  const Json& arcs = geometry.at("arcs");
  if (type == "Polygon") {
    for (const Json& ring : arcs) rings.push_back(ring.get<std::vector<long>>());
  } else if (type == "MultiPolygon") {
    for (const Json& polygon : arcs) {
      for (const Json& ring : polygon) rings.push_back(ring.get<std::vector<long>>());
    }
  }
}

// Arcs are quantised and stored as steps from the previous point.
std::vector<std::vector<MapPoint>> DecodeArcs(const Json& topology) {
  double scale[2] = {1, 1}, translate[2] = {0, 0};
  if (topology.contains("transform")) {
    const Json& t = topology.at("transform");
    for (int i = 0; i < 2; ++i) {
      scale[i] = t.at("scale").at(i).get<double>();
      translate[i] = t.at("translate").at(i).get<double>();
    }
  }
  const bool quantised = topology.contains("transform");
  std::vector<std::vector<MapPoint>> arcs;
  for (const Json& arc : topology.at("arcs")) {
    std::vector<MapPoint> points;
    double x = 0, y = 0;
    for (const Json& position : arc) {
      const double px = position.at(0).get<double>(), py = position.at(1).get<double>();
      // The sum runs in quantised units and starts from zero for each arc; scale and translate
      // apply only on output. Steps (10, 20) and (2, -1) are the points (10, 20) and (12, 19).
      x = quantised ? x + px : px;
      y = quantised ? y + py : py;
      // TopoJSON puts longitude first, MapPoint latitude, hence the swapped indices.
      points.push_back({y * scale[1] + translate[1], x * scale[0] + translate[0]});
    }
    arcs.push_back(std::move(points));
  }
  return arcs;
}

// Arc ~i is arc i backwards.
size_t ArcIndex(long reference) {
  // The complement, not the minus sign, lets arc 0 be reversed too: -1 is arc 0 and -3 is arc 2,
  // both backwards.
  return static_cast<size_t>(reference >= 0 ? reference : ~reference);
}

}  // namespace

WorldMap ReadWorldMapText(std::string_view topoJson) {
  WorldMap map;
  try {
    const Json topology = Json::parse(topoJson);
    const auto arcs = DecodeArcs(topology);
    std::vector<std::vector<long>> rings;
    // world-atlas also holds the land as one object over the same arcs;
    // the countries alone tell coasts from borders.
    const Json& objects = topology.at("objects");
    const Json& countries =
        objects.contains("countries") ? objects.at("countries") : objects.begin().value();
    for (const Json& geometry : countries.value("geometries", Json::array())) {
      CollectRings(geometry, rings);
    }
    std::vector<int> uses(arcs.size(), 0);
    for (const auto& ring : rings) {
      std::vector<MapPoint> points;
      for (long reference : ring) {
        const size_t i = ArcIndex(reference);
        if (i >= arcs.size()) throw std::out_of_range("an arc beyond the topology's arcs");
        // Counted by arc, whatever the direction: neighbours usually run along their shared border
        // in opposite ways, one as 5 and the other as ~5.
        ++uses[i];
        const auto& arc = arcs[i];
        if (reference >= 0) {
          // Neighbouring arcs of a ring share their end point, so each joint stands twice in a row
          // in points.
          points.insert(points.end(), arc.begin(), arc.end());
        } else {
          points.insert(points.end(), arc.rbegin(), arc.rend());
        }
      }
      map.rings.push_back(std::move(points));
    }
    for (size_t i = 0; i < arcs.size(); ++i) {
      // Arcs that no country ring uses, such as those belonging only to another object, are not
      // drawn.
      if (uses[i] == 0) continue;
      map.lines.push_back({uses[i] == 1 ? MapLine::Kind::Coast : MapLine::Kind::Border, arcs[i]});
    }
  } catch (const std::exception& e) {
    // Builds a fresh map, so rings gathered before the failure are not handed out.
    return {{}, {}, std::string("not a TopoJSON map: ") + e.what()};
  }
  if (map.lines.empty()) map.error = "the map holds no outlines";
  return map;
}

WorldMap ReadWorldMap(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, {}, "cannot read the map " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  WorldMap map = ReadWorldMapText(text.str());
  if (!map.error.empty()) map.error = file.string() + ": " + map.error;
  return map;
}

std::filesystem::path WorldMapFileFor(const std::filesystem::path& program) {
  // A variable that is set but empty counts as unset. The chosen path is returned unchecked; a
  // missing file shows up as an error in ReadWorldMap.
  if (const char* chosen = std::getenv("TOLMA_MAP_DATA"); chosen != nullptr && *chosen != 0) {
    return chosen;
  }
  if (program.empty()) return {};
  const std::filesystem::path folder = program.parent_path();
  for (const std::filesystem::path& data : {folder / TOLMA_DATA_FROM_BIN, folder / "share"}) {
    const std::filesystem::path file = data / "tolma" / "world-atlas" / "countries-50m.json";
    // With an error code, a folder that cannot be examined counts as holding no map instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file.lexically_normal();
  }
  return {};
}

}  // namespace tolma::geo
