/*
 * Shows a modal message box and waits for the answer: a box with Ok alone answers Ok however it is
 * closed, a question answers Yes only for the Yes button and No for everything else.
 */
#include "platform/qt/message_box.h"

#include <QMessageBox>

namespace tolma::platform::qt {
namespace {

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer ShowMessageBox(QWidget* owner, std::string_view text,
                             std::optional<std::string_view> caption, MessageIcon icon,
                             MessageButtons buttons) {
  QMessageBox box(owner);
  box.setIcon(IconOf(icon));
  // Only an absent caption becomes "Error"; an empty one is passed on as it is.
  box.setWindowTitle(FromUtf8(caption.value_or(kDefaultCaption)));
  // The program's texts are plain; a '<' in a file name must not turn into markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(FromUtf8(text));
  if (buttons == MessageButtons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // Enter answers Yes; Escape or closing the box answers No.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace tolma::platform::qt
