#pragma once

#include <string>
#include <string_view>

namespace tolma::registration {

// Where the program and its menu entry live, as absolute paths.
struct EntryPaths {
  std::string executable;
  std::string icon;
  // The folder the program starts in (it reads tolma.dat there); empty: none.
  std::string workingFolder;
};

// One argument of an Exec line: quoted, with the characters that quoting and
// the field codes reserve escaped, then escaped as any string value.
std::string ExecArgument(std::string_view argument);

// The texts of applications/tolma.desktop, desktop-directories/wetter.directory
// and the menu file that puts the first into a "Wetter" submenu.
std::string ApplicationEntryText(const EntryPaths& paths);
std::string DirectoryEntryText(std::string_view iconPath);
std::string_view MenuMergeText();
// The program's icon as SVG: a weather satellite with two solar panels and a dish.
std::string_view IconSvgText();

}  // namespace tolma::registration
