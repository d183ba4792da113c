#pragma once

#include <string_view>
#include <vector>

namespace tolma::resources {

// One entry of a menu: a command with its id, a separator, or a popup.
// '&' marks the mnemonic; "&&" stands for a literal '&'.
struct MenuItem {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  int id = 0;
  std::string_view text;
  bool checked = false;
  std::vector<MenuItem> items;  // of a popup
};

// The main window's menu bar, ZurodidaveMenu: its top-level popups in order.
const std::vector<MenuItem>& MainMenu();

}  // namespace tolma::resources
