#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QAction>
#include <QMenuBar>

#include "resources/menu_resource.h"

namespace tolma::platform::qt {

// One entry of the built menu at its position; a popup's entries include its
// separators, so positions count as in the resource.
struct MenuEntry {
  QAction* action = nullptr;
  std::vector<MenuEntry> entries;
};

struct BuiltMenu {
  std::map<int, QAction*> commands;  // by id
  std::vector<MenuEntry> popups;     // the menu bar's popups in order
};

// Fills the bar from the resource; choosing a command calls onCommand with its id.
BuiltMenu BuildMenuBar(QMenuBar& bar, const std::vector<resources::MenuItem>& items,
                       const std::function<void(int)>& onCommand);

// The entry at a position path ({1} the second popup, {1, 5} the sixth entry
// inside it), or nullptr.
QAction* EntryAt(const BuiltMenu& menu, const std::vector<int>& path);

// The program alone sets check marks; an item is checkable only while checked.
void SetChecked(QAction& action, bool checked);

}  // namespace tolma::platform::qt
