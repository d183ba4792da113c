/*
 * Keeps a list of names in memory, newest first, and mirrors it to a text file with one name per
 * line. Load fills the list, Add reorders it and rewrites the whole file, and Show copies it into
 * the menu.
 */
#include "ui/recent_files.h"

#include <algorithm>
#include <fstream>

#include "resources/command_id.h"

namespace tolma::ui {

void RecentFiles::Load() {
  names_.clear();
  std::ifstream in(path_);
  std::string line;
  while (names_.size() < static_cast<size_t>(resources::kRecentFileCount) &&
         std::getline(in, line)) {
    if (!line.empty()) names_.push_back(line);
  }
}

void RecentFiles::Add(std::string name) {
  // Erasing before the insert keeps a name from standing twice: adding C to A, B, C gives C, A, B.
  std::erase(names_, name);
  names_.insert(names_.begin(), std::move(name));
  if (names_.size() > static_cast<size_t>(resources::kRecentFileCount))
    names_.resize(resources::kRecentFileCount);
  std::ofstream out(path_, std::ios::trunc);
  for (const std::string& n : names_) out << n << '\n';
}

void RecentFiles::Show(platform::Window& window, bool enabled) const {
  for (int i = 0; i < resources::kRecentFileCount; ++i) {
    const int id = resources::kRecentFile1 + i;
    const bool used = static_cast<size_t>(i) < names_.size();
    window.SetMenuItemText(id, used ? names_[static_cast<size_t>(i)] : std::string());
    window.SetMenuItemVisible(id, used);
    window.SetMenuItemEnabled(id, enabled && used);
  }
}

}  // namespace tolma::ui
