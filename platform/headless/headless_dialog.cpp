/*
 * Keeps a dialog's texts and check marks in maps and calls the procedure directly, before Type or
 * Press returns. The template and the procedure are held by reference and must outlive the dialog.
 */
#include "platform/headless/headless_dialog.h"

namespace tolma::platform::headless {

HeadlessDialog::HeadlessDialog(const resources::DialogTemplate& dialog, DialogProcedure& procedure)
    : dialog_(dialog), procedure_(procedure) {
  for (const auto& c : dialog.controls) {
    if (c.id >= 0) texts[c.id] = std::string(c.text);
  }
}

bool HeadlessDialog::IsEdit(int id) const {
  for (const auto& c : dialog_.controls) {
    if (c.id == id) return c.kind == resources::DialogControl::Kind::Edit;
  }
  return false;
}

void HeadlessDialog::SetText(int id, std::string_view text) {
  texts[id] = std::string(text);
  // The text is stored first, so the procedure already reads the new value from GetText.
  if (IsEdit(id)) procedure_.OnCommand(*this, id);
}

std::string HeadlessDialog::GetText(int id) {
  return texts[id].substr(0, 19);
}

void HeadlessDialog::EndDialog(int r) {
  // Only recorded: the procedure that called it runs on to its own end.
  ended = true;
  result = r;
}

void HeadlessDialog::Type(int id, std::string_view text) {
  SetText(id, text);
}

void HeadlessDialog::Press(int id) {
  procedure_.OnCommand(*this, id);
}

}  // namespace tolma::platform::headless
