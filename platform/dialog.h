#pragma once

#include <string>
#include <string_view>

namespace tolma::platform {

// The controls of an open modal dialog, by id. Setting an edit's text sends
// that edit's command to the dialog procedure at once, as typing does.
class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual void SetText(int id, std::string_view text) = 0;
  // At most 19 characters of the control's text.
  virtual std::string GetText(int id) = 0;
  virtual void SetCheck(int id, bool checked) = 0;
  // A hidden control takes no place and gets no clicks.
  virtual void ShowControl(int id, bool shown) = 0;
  virtual void EndDialog(int result) = 0;
};

class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  virtual void OnInitDialog(DialogControls& controls) = 0;
  virtual void OnCommand(DialogControls& controls, int id) = 0;
};

}  // namespace tolma::platform
