/*
 * Builds the texts of the two desktop entries and holds the menu fragment and the SVG icon as
 * fixed strings; writing them to disk is left to the caller. Paths pass through StringValue, and
 * the command line through ExecArgument first, so that a line break or backslash in a folder name
 * cannot break the entry. The application entry and the menu fragment are tied by the name
 * tolma.desktop and the category X-Wetter, so a change to either must be made on both sides.
 */
#include "registration/desktop_entries.h"

namespace tolma::registration {
namespace {

// Values of desktop entries keep control characters and the backslash as escapes.
std::string StringValue(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string ExecArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // a literal percent, not a field code
    quoted += c;
  }
  quoted += '"';
  // Quoting has to come first, since a reader undoes the string escapes before it undoes the
  // quotes. A $ is \$ after the loop and \\$ here; one backslash is two after the loop and four
  // here.
  return StringValue(quoted);
}

std::string ApplicationEntryText(const EntryPaths& paths) {
  std::string t =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.4\n"
      "Name=Tolma\n"
      "GenericName=Weather Satellite Decoder\n"
      "Comment=Decodes weather satellite and weather fax audio into pictures\n"
      "Keywords=APT;weather;satellite;fax;\n";
  t += "Icon=" + StringValue(paths.icon) + "\n";
  // TryExec holds a bare path and not a command line, so it gets the string escapes without
  // quotes, and a % stays single where Exec doubles it.
  t += "TryExec=" + StringValue(paths.executable) + "\n";
  t += "Exec=" + ExecArgument(paths.executable) + "\n";
  // An empty folder leaves the key out instead of writing an empty Path.
  if (!paths.workingFolder.empty()) t += "Path=" + StringValue(paths.workingFolder) + "\n";
  t += "Terminal=false\n"
       "Categories=Science;Geoscience;X-Wetter;\n";
  return t;
}

std::string DirectoryEntryText(std::string_view iconPath) {
  return "[Desktop Entry]\n"
         "Type=Directory\n"
         "Version=1.4\n"
         "Name=Wetter\n"
         "Comment=Weather satellite reception\n"
         "Icon=" +
         StringValue(iconPath) + "\n";
}

std::string_view MenuMergeText() {
  return R"(<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN"
 "http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd">
<Menu>
  <Name>Applications</Name>
  <Menu>
    <Name>Wetter</Name>
    <Directory>wetter.directory</Directory>
    <Include>
      <Filename>tolma.desktop</Filename>
      <Category>X-Wetter</Category>
    </Include>
  </Menu>
</Menu>
)";
}

std::string_view IconSvgText() {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <g stroke="#141e3c" stroke-width="1.5">
    <rect x="2" y="26" width="20" height="12" fill="#285ac8"/>
    <rect x="42" y="26" width="20" height="12" fill="#285ac8"/>
    <path d="M7 26V38M12 26V38M17 26V38M47 26V38M52 26V38M57 26V38M22 32H26M38 32H42" fill="none"/>
    <rect x="26" y="22" width="12" height="20" fill="#c8c8be"/>
    <path d="M22 46A10 8 0 0 0 42 46Z" fill="#ebebeb"/>
    <path d="M32 46V58M32 22V8" fill="none"/>
    <circle cx="32" cy="7" r="3" fill="#dc3c28"/>
  </g>
</svg>
)";
}

}  // namespace tolma::registration
