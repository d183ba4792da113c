#pragma once

#include <string_view>
#include <vector>

namespace tolma::resources {

// One control of a dialog template; positions and sizes in dialog units.
struct DialogControl {
  enum class Kind {
    PushButton,
    DefaultPushButton,
    CheckBox,          // text right of the box
    CheckBoxTextLeft,  // text left of the box
    Edit,
    TextLeft,
    TextRight,
    TextCentre,
    GroupBox,
  };
  Kind kind;
  int id;  // -1 for static texts and groups that nothing addresses
  std::string_view text;
  int x, y, width, height;
  bool hidden = false;
  // Shown while the pointer rests on the control: its name, unit and range.
  std::string_view tip = {};
};

struct DialogTemplate {
  std::string_view caption;
  int x, y, width, height;
  int fontPoints;
  std::string_view fontName;
  std::vector<DialogControl> controls;
};

// Eingabefenster, the Decoding Parameters dialog.
const DialogTemplate& ParametersDialogTemplate();

}  // namespace tolma::resources
