#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace tolma::ui {

// File > Recent Files: the recordings opened last, newest first, kept in a
// file of the working folder beside its tolma.dat.
class RecentFiles {
 public:
  explicit RecentFiles(std::string path) : path_(std::move(path)) {}

  // Reads the list; a missing or unreadable file is an empty list.
  void Load();
  // Puts the name first (once) and writes the list; a list that cannot be
  // written stays for this session.
  // Takes its own copy: the name may be one of the list's.
  void Add(std::string name);
  const std::vector<std::string>& names() const { return names_; }

  // The menu's slots: one per name, the rest hidden; all grayed while `enabled` is false.
  void Show(platform::Window& window, bool enabled) const;

 private:
  std::string path_;
  std::vector<std::string> names_;
};

}  // namespace tolma::ui
