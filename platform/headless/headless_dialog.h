#pragma once

#include <map>
#include <string>

#include "platform/dialog.h"
#include "resources/dialog_template.h"

namespace tolma::platform::headless {

// An open dialog with no screen: control texts and check marks by id. Setting
// an edit's text sends its command, as a real edit does.
class HeadlessDialog : public DialogControls {
 public:
  HeadlessDialog(const resources::DialogTemplate& dialog, DialogProcedure& procedure);

  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) override;
  void SetCheck(int id, bool checked) override { checks[id] = checked; }
  void ShowControl(int id, bool visible) override { shown[id] = visible; }
  void EndDialog(int result) override;

  // What a person does: type into an edit, or press a button or check box.
  void Type(int id, std::string_view text);
  void Press(int id);

  std::map<int, std::string> texts;
  std::map<int, bool> checks;
  std::map<int, bool> shown;
  bool ended = false;
  int result = 0;

 private:
  bool IsEdit(int id) const;

  const resources::DialogTemplate& dialog_;
  DialogProcedure& procedure_;
};

}  // namespace tolma::platform::headless
