/*
 * Loads the configuration at program start and asks about registration. ReadConfiguration opens
 * the file, offers to copy the example when that fails, parses the text and marks a first start as
 * done. Each failure goes through Refuse, which shows a message and closes the window, so an empty
 * result means that the program is already on its way out.
 */
#include "ui/read_configuration.h"

#include <system_error>

#include "platform/file.h"
#include "registration/desktop_registration.h"
#include "resources/string_table.h"

namespace tolma::ui {
namespace {

namespace fs = std::filesystem;
using platform::MessageButtons;
using platform::MessageIcon;

// The constant false lets a caller report and fail in a single return statement.
bool Refuse(platform::Window& window, std::string_view text) {
  window.ShowMessage(text, std::nullopt, MessageIcon::Stop, MessageButtons::Ok);
  window.Close();
  return false;
}

bool Refuse(platform::Window& window, int stringId) {
  return Refuse(window, resources::LoadString(stringId));
}

// A blank over the first byte removes the minus sign of the first number, so
// the next start is not a first start.
bool MarkFirstStartDone(platform::Window& window, const std::string& path) {
  platform::File file;
  // Opened for reading and writing so that the rest of the file is kept: a text starting with "-1"
  // then starts with " 1".
  if (file.Open(path, platform::File::Mode::ReadWrite) != 0) return Refuse(window, 26);
  const char blank = ' ';
  file.Write(&blank, 1);
  file.Close();
  return true;
}

std::string CurrentFolder() {
  // The form with an error code does not throw; on failure the folder is simply empty in the
  // message.
  std::error_code ec;
  return fs::current_path(ec).string();
}

// A newcomer's first start in an empty folder: with the user's consent the
// example configuration and the folders that recordings and pictures go to.
bool CopyExample(platform::Window& window, const std::string& path, const fs::path& example) {
  const std::string notFound(resources::LoadString(23));
  const std::string where =
      notFound + "\n\nTolma reads tolma.dat in the folder it starts in:\n" + CurrentFolder();
  if (example.empty()) {
    return Refuse(window, where + "\n\nNo example configuration came with the program.");
  }
  const std::string question = where + "\n\nCopy the example configuration\n" + example.string() +
                               "\ninto it, with the folders wav and bmp for recordings and "
                               "pictures?";
  // Any answer other than Yes counts as a refusal and creates nothing.
  if (window.ShowMessage(question, "Tolma", MessageIcon::None, MessageButtons::YesNo) !=
      platform::MessageAnswer::Yes) {
    return Refuse(window, notFound +
                              "\n\nStart Tolma in a folder that has a tolma.dat, or copy the "
                              "example\n" +
                              example.string() + "\ninto the folder first.");
  }
  std::error_code ec;
  // Without options copy_file does not overwrite. If the configuration exists but could not be
  // opened, the copy fails here and the file stays as it is.
  fs::copy_file(example, path, ec);
  if (ec) {
    return Refuse(window, "CREATE: copy " + example.string() + " to " + path + ": " + ec.message());
  }
  for (const char* folder : {"wav", "bmp"}) {
    // A folder that already exists sets no error, so wav and bmp may be there before the copy.
    fs::create_directory(folder, ec);
    if (ec) {
      return Refuse(window, std::string("CREATE: folder ") + folder + ": " + ec.message());
    }
  }
  return true;
}

}  // namespace

std::optional<config::Configuration> ReadConfiguration(platform::Window& window,
                                                       const std::string& path,
                                                       const fs::path& example) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) {
    if (!CopyExample(window, path, example)) return std::nullopt;
    // The copied example is read through the same path as a file of the user's own.
    if (file.Open(path, platform::File::Mode::Read) != 0) {
      Refuse(window, 23);
      return std::nullopt;
    }
  }
  std::string text(config::kConfigurationTextLimit, '\0');
  const int64_t read = file.Read(text.data(), text.size());
  file.Close();
  // Cuts the buffer to the bytes read; a failed or empty read gives an empty text to parse. A file
  // longer than the limit is taken only up to it.
  text.resize(read > 0 ? static_cast<size_t>(read) : 0);

  const config::Configuration c = config::ParseConfiguration(text);
  window.SetTitle(c.windowTitle);
  // The file was closed above before it is opened again for writing. The configuration was parsed
  // before the sign is blanked, so the caller still sees a first start in this run.
  if (config::IsFirstStart(c) && !MarkFirstStartDone(window, path)) return std::nullopt;
  return c;
}

// Unlike the failures above, neither a No nor a failed registration closes the window; a result
// other than 0 only brings up a warning.
void AskForRegistration(platform::Window& window) {
  // Every raster capability the warnings ask about is there on this platform.
  if (window.ShowMessage(resources::LoadString(31), "Tolma", MessageIcon::None,
                         MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
    return;
  }
  if (registration::RegisterWithProgramManager(window) != 0) {
    window.ShowMessage(resources::LoadString(32), std::nullopt, MessageIcon::Exclamation,
                       MessageButtons::Ok);
  }
}

}  // namespace tolma::ui
