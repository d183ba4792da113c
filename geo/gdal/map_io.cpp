/*
 * Loads the map module once per process and hands out its function table, or the reason there is
 * none.
 */
#include "geo/gdal/map_io.h"

#include <mutex>

#include "platform/program_module.h"

namespace tolma::geo::gdal {
namespace {

struct Loaded {
  const TolmaMapIo* functions = nullptr;
  std::string error;
};

Loaded Load() {
  Loaded loaded;
  using Entry = const TolmaMapIo* (*)();
  const auto entry = reinterpret_cast<Entry>(
      platform::ProgramModuleEntry("tolma-map-io.so", "tolma_map_io", loaded.error));
  if (entry != nullptr) {
    loaded.functions = entry();
  } else {
    loaded.error = "the maps' GeoTIFF and projection module (GDAL and PROJ): " + loaded.error;
  }
  return loaded;
}

}  // namespace

const TolmaMapIo* MapIo(std::string& error) {
  static std::once_flag once;
  static Loaded loaded;
  // Concurrent first callers wait here for one load. A failure is kept as well: later calls report
  // the same error without another try.
  std::call_once(once, [] { loaded = Load(); });
  if (loaded.functions == nullptr) error = loaded.error;
  return loaded.functions;
}

}  // namespace tolma::geo::gdal
