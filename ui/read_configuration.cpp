#include "ui/read_configuration.h"

#include "platform/file.h"
#include "registration/desktop_registration.h"
#include "resources/string_table.h"

namespace tolma::ui {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;

bool Refuse(platform::Window& window, int stringId) {
  window.ShowMessage(resources::LoadString(stringId), std::nullopt, MessageIcon::Stop,
                     MessageButtons::Ok);
  window.Close();
  return false;
}

// A blank over the first byte removes the minus sign of the first number, so
// the next start is not a first start.
bool MarkFirstStartDone(platform::Window& window, const std::string& path) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::ReadWrite) != 0) return Refuse(window, 26);
  const char blank = ' ';
  file.Write(&blank, 1);
  file.Close();
  return true;
}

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

}  // namespace

std::optional<config::Configuration> ReadConfiguration(platform::Window& window,
                                                       const std::string& path) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::Read) != 0) {
    Refuse(window, 23);
    return std::nullopt;
  }
  std::string text(config::kConfigurationTextLimit, '\0');
  const int64_t read = file.Read(text.data(), text.size());
  file.Close();
  text.resize(read > 0 ? static_cast<size_t>(read) : 0);

  const config::Configuration c = config::ParseConfiguration(text);
  window.SetTitle(c.windowTitle);
  if (config::IsFirstStart(c)) {
    if (!MarkFirstStartDone(window, path)) return std::nullopt;
    AskForRegistration(window);
  }
  return c;
}

}  // namespace tolma::ui
