/*
 * Builds a modal Qt dialog from a template and lets an outside procedure drive it. The constructor
 * makes one child widget per template control and maps non-negative ids to widgets, and the
 * DialogControls calls look widgets up in that map. User actions reach the procedure as command
 * ids, and the procedure may call back into the dialog while handling one. Run first lets the
 * procedure initialise, then enters the modal loop, and returns the result stored by EndDialog.
 */
#include "platform/qt/template_dialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/plain_check_box.h"

namespace tolma::platform::qt {
namespace {

using Kind = resources::DialogControl::Kind;

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Counted in QString's UTF-16 units before the conversion to UTF-8, so text outside ASCII can come
// back from GetText as more than 19 bytes.
constexpr qsizetype kMaxTextLength = 19;

// This toolkit's check mark takes more room than the templates allow for: a
// check box too narrow for its text grows away from its box, which stays put.
QRect FittedGeometry(const resources::DialogControl& c, const QWidget& widget, QRect area) {
  if (c.kind != Kind::CheckBox && c.kind != Kind::CheckBoxTextLeft) return area;
  const int needed = widget.sizeHint().width();
  if (needed <= area.width()) return area;
  if (c.kind == Kind::CheckBoxTextLeft) {
    // The right edge stays put. QRect::right() is left + width - 1, so a box at left 100, width 50
    // has right 149, and a needed width of 70 gives left 149 + 1 - 70 = 80.
    area.setLeft(area.right() + 1 - needed);
  } else {
    area.setWidth(needed);
  }
  return area;
}

}  // namespace

TemplateDialog::TemplateDialog(QWidget* owner, QPoint clientOrigin,
                               const resources::DialogTemplate& dialog, DialogProcedure& procedure)
    : QDialog(owner), procedure_(procedure), units_(DialogFont(dialog.fontPoints)) {
  // Set before the controls are made: children inherit this font, and FittedGeometry measures
  // their size hints with it.
  setFont(DialogFont(dialog.fontPoints));
  setWindowTitle(FromUtf8(dialog.caption));
  setModal(true);
  const QRect frame = units_.ToPixels(dialog.x, dialog.y, dialog.width, dialog.height);
  setFixedSize(frame.size());
  move(clientOrigin + frame.topLeft());
  for (const resources::DialogControl& c : dialog.controls) {
    QWidget* widget = AddControl(c);
    widget->setGeometry(FittedGeometry(c, *widget, units_.ToPixels(c.x, c.y, c.width, c.height)));
    if (c.hidden) widget->hide();
    if (!c.tip.empty()) widget->setToolTip(FromUtf8(c.tip));
    // Controls with a negative id cannot be reached through DialogControls. If an id repeats, the
    // last control takes it.
    if (c.id >= 0) controls_[c.id] = widget;
  }
}

// The dialog is parent to each widget and so deletes it. The lambdas capture a copy of the id, not
// the control, so they do not depend on the template's lifetime.
QWidget* TemplateDialog::AddControl(const resources::DialogControl& c) {
  const QString text = FromUtf8(c.text);
  const int id = c.id;
  switch (c.kind) {
    case Kind::PushButton:
    case Kind::DefaultPushButton: {
      auto* button = new QPushButton(text, this);
      // Buttons in a QDialog are auto-default unless told otherwise, which would let the focused
      // one take over the default look.
      button->setAutoDefault(false);
      button->setDefault(c.kind == Kind::DefaultPushButton);
      connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
      return button;
    }
    case Kind::CheckBox:
    case Kind::CheckBoxTextLeft: {
      auto* box = new PlainCheckBox(text, this);
      if (c.kind == Kind::CheckBoxTextLeft) box->setLayoutDirection(Qt::RightToLeft);
      connect(box, &QCheckBox::clicked, this, [this, id] { Command(id); });
      return box;
    }
    case Kind::Edit: {
      auto* edit = new QLineEdit(text, this);
      // textEdited fires for the user's edits but not for setText, which is why SetText can send
      // the command itself without doubling it.
      connect(edit, &QLineEdit::textEdited, this, [this, id] { Command(id); });
      return edit;
    }
    case Kind::GroupBox: {
      auto* group = new QGroupBox(text, this);
      // A frame drawn around controls must not catch their clicks.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      group->lower();
      return group;
    }
    case Kind::TextLeft:
    case Kind::TextRight:
    case Kind::TextCentre:
      break;
  }
  auto* label = new QLabel(text, this);
  // Without this, QLabel would guess the format and could render text that looks like markup as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  const Qt::Alignment across = c.kind == Kind::TextRight    ? Qt::AlignRight
                               : c.kind == Kind::TextCentre ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
  label->setAlignment(across | Qt::AlignTop);
  return label;
}

int TemplateDialog::Run() {
  procedure_.OnInitDialog(*this);
  // The procedure may already have ended the dialog in OnInitDialog; exec would then show it again
  // and wait for a second end.
  if (!ended_) exec();
  return result_;
}

QWidget* TemplateDialog::ControlWidget(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

// An edit reports a text set by the program exactly as one typed, once.
void TemplateDialog::SetText(int id, std::string_view text) {
  QWidget* widget = ControlWidget(id);
  if (widget == nullptr) return;
  const QString s = FromUtf8(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(s);
    // The procedure runs before SetText returns, so a procedure that sets an edit from its own
    // command handler is re-entered.
    Command(id);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(s);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(s);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(s);
  }
}

std::string TemplateDialog::GetText(int id) {
  // An unknown id gives a null widget, all the casts fail on it, and the result is an empty
  // string.
  QWidget* widget = ControlWidget(id);
  QString s;
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    s = edit->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    s = button->text();
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    s = label->text();
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    s = group->title();
  }
  return s.left(kMaxTextLength).toStdString();
}

void TemplateDialog::SetCheck(int id, bool checked) {
  if (auto* box = qobject_cast<QCheckBox*>(ControlWidget(id))) box->setChecked(checked);
}

void TemplateDialog::ShowControl(int id, bool shown) {
  if (QWidget* widget = ControlWidget(id)) widget->setVisible(shown);
}

void TemplateDialog::EndDialog(int result) {
  ended_ = true;
  // Kept apart from QDialog's own result because Run returns it even when exec was never entered.
  result_ = result;
  done(result);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
  // Taken before QDialog sees them, since it would click the default button on Enter whatever that
  // button's id is.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    Command(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Escape and the close box come here; both press OK, the only way out.
void TemplateDialog::reject() {
  // The base reject is not called, so the dialog stays open until the procedure calls EndDialog.
  Command(2);
}

}  // namespace tolma::platform::qt
