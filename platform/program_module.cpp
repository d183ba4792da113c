/*
 * Looks for the module in three folders reckoned from the program's own path, loads the first one
 * found and looks up its entry by name.
 */
#include "platform/program_module.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/program_path.h"

namespace tolma::platform {

void* ProgramModuleEntry(const std::string& file, const std::string& entry, std::string& error) {
  std::error_code ignored;
  const std::filesystem::path folder = ProgramPath(ignored).parent_path();
  for (const std::filesystem::path& lib :
       {folder / TOLMA_LIB_FROM_BIN, folder / "lib" / "tolma", folder / ".." / "lib" / "tolma"}) {
    const std::filesystem::path path = lib / file;
    if (!std::filesystem::exists(path, ignored)) continue;
    // The first file found decides: if it fails to load, later folders are not tried. RTLD_NOW
    // makes unresolved functions fail here, not at their first call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = ::dlerror();
      return nullptr;
    }
    void* address = ::dlsym(module, entry.c_str());
    if (address == nullptr) error = path.string() + " has no " + entry;
    return address;
  }
  error = "the module " + file + " is not installed";
  return nullptr;
}

}  // namespace tolma::platform
