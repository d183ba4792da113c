#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tolma::tests {

// Answers the next modal window as soon as it is open: answer gets it and
// should close it; one left open (a failed check returns early) is closed, so
// that a failure never hangs the test.
inline void AnswerNextModal(std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    QPointer<QWidget> open(modal);
    answer(modal);
    if (auto* dialog = qobject_cast<QDialog*>(open.data()); dialog && dialog->isVisible()) {
      dialog->done(0);
    }
  });
  poll->start(10);
}

}  // namespace tolma::tests
