/*
 * Turns the resource's menu tree into Qt menus and, in the same walk, into a BuiltMenu that finds
 * the actions again. Commands are reached by id through a map, and entries by position through the
 * tree that EntryAt descends. Check marks go through SetChecked, both while building and
 * afterwards.
 */
#include "platform/qt/menu_bar_builder.h"

#include <QMenu>

namespace tolma::platform::qt {
namespace {

using resources::MenuItem;

QString TextOf(const MenuItem& item) {
  return QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size()));
}

// Calls itself for a popup inside a popup and passes the same built along, so commands from every
// depth land in one map.
std::vector<MenuEntry> Fill(QMenu& menu, const std::vector<MenuItem>& items, BuiltMenu& built,
                            const std::function<void(int)>& onCommand) {
  std::vector<MenuEntry> entries;
  for (const MenuItem& item : items) {
    MenuEntry entry;
    switch (item.kind) {
      case MenuItem::Kind::Separator:
        entry.action = menu.addSeparator();
        break;
      case MenuItem::Kind::Popup: {
        QMenu* popup = menu.addMenu(TextOf(item));
        entry.action = popup->menuAction();
        entry.entries = Fill(*popup, item.items, built, onCommand);
        break;
      }
      case MenuItem::Kind::Command: {
        QAction* action = menu.addAction(TextOf(item));
        const int id = item.id;
        action->setData(id);
        SetChecked(*action, item.checked);
        // Choosing a checked item would clear its mark; only the program does that.
        QObject::connect(action, &QAction::triggered, action, [action, id, onCommand] {
          if (action->isCheckable()) action->setChecked(true);
          onCommand(id);
        });
        // If an id occurs twice, the later action takes the place in the map, though both still
        // report the id.
        built.commands[id] = action;
        entry.action = action;
        break;
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

BuiltMenu BuildMenuBar(QMenuBar& bar, const std::vector<MenuItem>& items,
                       const std::function<void(int)>& onCommand) {
  BuiltMenu built;
  for (const MenuItem& item : items) {
    QMenu* popup = bar.addMenu(TextOf(item));
    MenuEntry entry{popup->menuAction(), Fill(*popup, item.items, built, onCommand)};
    built.popups.push_back(std::move(entry));
  }
  return built;
}

QAction* EntryAt(const BuiltMenu& menu, const std::vector<int>& path) {
  const std::vector<MenuEntry>* level = &menu.popups;
  QAction* found = nullptr;
  for (const int position : path) {
    // A command or separator has no entries, so a path that goes on past one ends here too; an
    // empty path skips the loop and gives nullptr.
    if (position < 0 || static_cast<size_t>(position) >= level->size()) return nullptr;
    const MenuEntry& entry = (*level)[static_cast<size_t>(position)];
    found = entry.action;
    level = &entry.entries;
  }
  return found;
}

void SetChecked(QAction& action, bool checked) {
  if (checked) {
    action.setCheckable(true);
    action.setChecked(true);
  } else {
    action.setChecked(false);
    // Left checkable, an unmarked item would be marked by Qt itself when chosen.
    action.setCheckable(false);
  }
}

}  // namespace tolma::platform::qt
