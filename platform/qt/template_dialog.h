#pragma once

#include <map>

#include <QDialog>

#include "platform/dialog.h"
#include "platform/qt/dialog_units.h"
#include "resources/dialog_template.h"

namespace tolma::platform::qt {

// A modal dialog built from a template: controls at their positions in dialog
// units, every button and check box click and every edit change sent to the
// procedure as the control's command. Enter, Escape and the close box all
// send command 2, as pressing OK does.
class TemplateDialog : public QDialog, public DialogControls {
 public:
  // The template's position counts from clientOrigin, the screen position of
  // the owner's client area.
  TemplateDialog(QWidget* owner, QPoint clientOrigin, const resources::DialogTemplate& dialog,
                 DialogProcedure& procedure);

  // Initialises the procedure and runs until it ends the dialog.
  int Run();

  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) override;
  void SetCheck(int id, bool checked) override;
  void ShowControl(int id, bool shown) override;
  void EndDialog(int result) override;

  const DialogUnits& units() const { return units_; }
  // The control of an id, or nullptr.
  QWidget* ControlWidget(int id) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  QWidget* AddControl(const resources::DialogControl& control);
  void Command(int id) { procedure_.OnCommand(*this, id); }

  DialogProcedure& procedure_;
  DialogUnits units_;
  std::map<int, QWidget*> controls_;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolma::platform::qt
