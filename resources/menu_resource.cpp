/*
 * Describes the menu bar as a tree of commands, separators and popups. Small helpers fill in one
 * entry each, Build nests them in display order, and MainMenu builds the tree once and hands out
 * the same one afterwards. Commands are told apart by id, popups by their position.
 */
#include "resources/menu_resource.h"

namespace tolma::resources {
namespace {

using Kind = MenuItem::Kind;

MenuItem Command(int id, std::string_view text, bool checked = false) {
  return MenuItem{Kind::Command, id, text, checked, {}};
}
MenuItem Separator() {
  return MenuItem{Kind::Separator, 0, {}, false, {}};
}
MenuItem Popup(std::string_view text, std::vector<MenuItem> items) {
  return MenuItem{Kind::Popup, 0, text, false, std::move(items)};
}

// The base id itself means no output file, and the other choices append a digit to it: base 63
// gives 63, 631, 632 and 633. Both recording popups use this, so those ids must stay free
// elsewhere.
std::vector<MenuItem> SaveVariants(int base) {
  return {Command(base, "&No Output File"), Command(base * 10 + 1, "Save &Bitmap"),
          Command(base * 10 + 2, "Save &Wave File"),
          Command(base * 10 + 3, "Sa&ve Bitmap && Wave")};
}

// Separators count as positions: the path {1, 5} reaches "Start at Subcarrier", the sixth entry of
// the Recording popup, only because two separators stand before it. Adding or moving an entry
// shifts such paths. Captions may repeat, as "&Parameters" does with ids 10 and 9, so only the id
// shows which one was chosen.
std::vector<MenuItem> Build() {
  return {
      Popup("&File", {Command(5, "Wave &Input File"), Command(10, "&Parameters"), Separator(),
                      Command(20, "&Start Processing"), Command(15, "&Manual Sync"),
                      Command(30, "&Stop Processing"), Separator(), Command(98, "&Abort"),
                      Separator(), Command(99, "E&xit")}),
      Popup("&Recording",
            {Command(9, "&Parameters"), Separator(), Command(22, "P&icture"),
             Command(21, "Picture && &Wave File"), Separator(),
             Popup("Start at Sub&carrier", SaveVariants(63)),
             Popup("Start at &Start Tone", SaveVariants(64)), Separator(), Command(65, "->Acti&ve"),
             Command(66, "->Stand-B&y"), Separator(), Command(25, "&Manual Sync"),
             Command(29, "&Stop"), Separator(), Command(97, "&Abort"), Separator(),
             Command(23, "&Test"), Command(24, "&FM Tuning")}),
      Popup("&Edit", {Command(80, "Correct &x"), Command(81, "Substitute &Line"), Separator(),
                      Command(82, "&Enhanced Decoding")}),
      Popup("&Bitmap", {Command(6, "&Save as"), Command(7, "&Load")}),
      Popup("&Zoom && Move",
            {Command(11, "*&1   LeDblClk"), Command(12, "*&2   Ctrl/LeDblClk"),
             Command(13, "*&4   Shift/LeDblClk"), Command(14, "&/2   RiDblClk"),
             Command(18, "x*2   Ctrl/RiDblClk"), Command(16, "y/2   Shift/RiDblClk"), Separator(),
             Command(17, "Move")}),
      Popup("&Calibrate", {Command(40, "&Values"), Command(50, "&Histogram"), Separator(),
                           Command(55, "&Probe Cursor", true)}),
      Popup("&Info",
            {Command(91, "&Help"), Separator(), Command(92, "&Info"), Command(94, "&Copyright")}),
  };
}

}  // namespace

const std::vector<MenuItem>& MainMenu() {
  static const std::vector<MenuItem> menu = Build();
  return menu;
}

}  // namespace tolma::resources
