// Writes the desktop entry and the icon that an installed program brings
// along, from the same texts as the desktop-menu registration:
//   desktop_files OUT.desktop OUT.svg
#include <cstdio>
#include <span>
#include <string_view>

#include "platform/replacing_file.h"
#include "registration/desktop_entries.h"

namespace {

bool Write(const char* path, std::string_view text) {
  const int error = tolma::platform::WriteWholeFile(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (error == 0) return true;
  std::fprintf(stderr, "desktop_files: %s: error %d\n", path, error);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: desktop_files OUT.desktop OUT.svg\n", stderr);
    return 2;
  }
  // Installed, the program and its icon are found by name.
  tolma::registration::EntryPaths paths;
  paths.executable = "tolma";
  paths.icon = "tolma";
  return Write(argv[1], tolma::registration::ApplicationEntryText(paths)) &&
                 Write(argv[2], tolma::registration::IconSvgText())
             ? 0
             : 1;
}
