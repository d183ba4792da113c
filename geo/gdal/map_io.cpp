#include "geo/gdal/map_io.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "platform/program_path.h"

namespace tolma::geo::gdal {
namespace {

constexpr const char* kModule = "tolma-map-io.so";

struct Loaded {
  const TolmaMapIo* functions = nullptr;
  std::string error;
};

// Installed beside the data of the program's prefix; in a build folder in
// lib/tolma beside the programs, or one folder up for the tests.
Loaded Load() {
  std::error_code error;
  const std::filesystem::path folder = platform::ProgramPath(error).parent_path();
  Loaded loaded;
  for (const std::filesystem::path& lib :
       {folder / TOLMA_LIB_FROM_BIN, folder / "lib" / "tolma", folder / ".." / "lib" / "tolma"}) {
    const std::filesystem::path path = lib / kModule;
    if (!std::filesystem::exists(path, error)) continue;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      loaded.error = ::dlerror();
      return loaded;
    }
    using Entry = const TolmaMapIo* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, "tolma_map_io"));
    if (entry == nullptr) {
      loaded.error = path.string() + " is not the map module";
      return loaded;
    }
    // Kept loaded for the rest of the run: its projections may still be in use.
    loaded.functions = entry();
    return loaded;
  }
  loaded.error = std::string("the map module ") + kModule + " (GDAL and PROJ) is not installed";
  return loaded;
}

}  // namespace

const TolmaMapIo* MapIo(std::string& error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Load(); });
  if (loaded.functions == nullptr) error = loaded.error;
  return loaded.functions;
}

}  // namespace tolma::geo::gdal
