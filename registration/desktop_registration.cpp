#include "registration/desktop_registration.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "platform/program_path.h"
#include "platform/replacing_file.h"
#include "registration/desktop_entries.h"
#include "resources/string_table.h"

namespace tolma::registration {
namespace {

namespace fs = std::filesystem;
using platform::MessageButtons;
using platform::MessageIcon;

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are to be ignored), else the default under the home folder.
std::optional<fs::path> BaseFolder(const char* variable, const char* underHome) {
  const char* v = std::getenv(variable);
  if (v != nullptr && v[0] == '/') return fs::path(v);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return fs::path(home) / underHome;
  return std::nullopt;
}

void Show(platform::Window& window, std::string_view text) {
  window.ShowMessage(text, std::nullopt, MessageIcon::None, MessageButtons::Ok);
}

// The steps of one registration; the first that fails says where and why.
class Registration {
 public:
  Registration(platform::Window& window, const fs::path& data, const fs::path& config)
      : window_(window),
        applications_(data / "applications"),
        directories_(data / "desktop-directories"),
        merged_(config / "menus" / "applications-merged") {}

  bool Run(const EntryPaths& program) {
    EntryPaths paths = program;
    paths.icon = (applications_ / "tolma.svg").string();
    return Folder(applications_) && Folder(directories_) && Folder(merged_) &&
           Write(paths.icon, IconSvgText()) &&
           Write((applications_ / "tolma.desktop").string(), ApplicationEntryText(paths)) &&
           Write((directories_ / "wetter.directory").string(), DirectoryEntryText(paths.icon)) &&
           Write((merged_ / "tolma-wetter.menu").string(), MenuMergeText());
  }

 private:
  bool Folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    Show(window_, "Registration: create folder " + folder.string() + ": " + ec.message());
    return false;
  }

  bool Write(const std::string& path, std::string_view text) {
    const int error = platform::WriteWholeFile(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (error == 0) return true;
    Show(window_, "Registration: write " + path + ": " + std::strerror(error));
    return false;
  }

  platform::Window& window_;
  fs::path applications_;
  fs::path directories_;
  fs::path merged_;
};

}  // namespace

// The desktop menu takes the place of a Program Manager group: an entry
// "Tolma" in a submenu "Wetter", after the XDG desktop-menu rules.
int16_t RegisterWithProgramManager(platform::Window& window) {
  const std::optional<fs::path> data = BaseFolder("XDG_DATA_HOME", ".local/share");
  const std::optional<fs::path> config = BaseFolder("XDG_CONFIG_HOME", ".config");
  if (!data || !config) {
    Show(window, "Registration: no home folder");
    return -1;
  }
  std::error_code ec;
  EntryPaths program;
  program.executable = platform::ProgramPath(ec).string();
  if (ec) {
    Show(window, "Registration: /proc/self/exe: " + ec.message());
    return -1;
  }
  // Started from the menu, the program must find tolma.dat where it was first started.
  program.workingFolder = fs::current_path(ec).string();

  if (Registration(window, *data, *config).Run(program)) {
    window.ShowMessage(resources::LoadString(43), "Tolma", MessageIcon::None, MessageButtons::Ok);
  } else {
    Show(window, resources::LoadString(44));
  }
  return 0;
}

}  // namespace tolma::registration
