#pragma once

#include <optional>
#include <string_view>

#include <QWidget>

#include "platform/window.h"

namespace tolma::platform::qt {

// The caption of a box that names none, as errors and warnings have.
inline constexpr std::string_view kDefaultCaption = "Error";

MessageAnswer ShowMessageBox(QWidget* owner, std::string_view text,
                             std::optional<std::string_view> caption, MessageIcon icon,
                             MessageButtons buttons);

}  // namespace tolma::platform::qt
