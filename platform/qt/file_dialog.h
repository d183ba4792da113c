#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "platform/window.h"

namespace tolma::platform::qt {

// Qt's own file dialog (it works on every platform plugin, offscreen too).
// The chosen name comes back as an absolute path.
std::optional<std::string> RunFileDialog(QWidget* owner, const FileDialogRequest& request);

}  // namespace tolma::platform::qt
