/*
 * Checks dialogs built from a template: the position of their controls, the commands they send and
 * the ways they end. RunModalDialog blocks until the dialog has ended, so each test that needs the
 * open dialog arms AnswerNextModal beforehand and does its checks inside that answer. Procedure
 * stands in for the program's side; it records command ids and can act through its init hook while
 * the dialog is being set up.
 */
#include <functional>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/template_dialog.h"
#include "resources/dialog_template.h"
#include "tests/qt/modal_answer.h"

using tolma::platform::DialogControls;
using tolma::platform::DialogProcedure;
using tolma::platform::qt::DialogUnits;
using tolma::platform::qt::QtWindow;
using tolma::platform::qt::TemplateDialog;
using tolma::resources::ParametersDialogTemplate;

namespace {

// Writes down every command; OK ends the dialog with 7.
struct Procedure : DialogProcedure {
  std::function<void(DialogControls&)> init;
  std::vector<int> commands;
  void OnInitDialog(DialogControls& c) override {
    if (init) init(c);
  }
  void OnCommand(DialogControls& c, int id) override {
    commands.push_back(id);
    // 7 is used by no direct EndDialog call in these tests, so this result proves that the ending
    // went through the procedure.
    if (id == 2) c.EndDialog(7);
  }
};

}  // namespace

class TemplateDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { window_ = std::make_unique<QtWindow>(); }
  void cleanup() { window_.reset(); }

  void dialogUnitsFollowTheFont() {
    const DialogUnits units(7, 13);
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the height: 40 * 7 / 4 = 70, 95 * 13 / 8 = 154.4, 28 * 7 / 4 = 49 and 12 * 13 / 8 = 19.5,
    // with the fractions rounded to 154 and 20.
    QCOMPARE(units.ToPixels(40, 95, 28, 12), QRect(70, 154, 49, 20));
    // Neighbours in units stay neighbours in pixels.
    QCOMPARE(units.ToPixels(180, 56, 28, 12).right() + 1, units.ToPixels(208, 56, 28, 12).left());
  }

  void controlsStandWhereTheTemplatePutsThem() {
    Procedure procedure;
    bool checked = false;
    tolma::tests::AnswerNextModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<TemplateDialog*>(modal);
      QVERIFY(dialog != nullptr);
      const DialogUnits units(dialog->font());
      QCOMPARE(units.averageWidth(), dialog->units().averageWidth());
      QCOMPARE(dialog->windowTitle(), QString("Decoding Parameters"));
      // Only the size is compared, as the place on the screen is not checked here.
      QCOMPARE(dialog->size(), units.ToPixels(5, 15, 277, 212).size());
      QCOMPARE(dialog->ControlWidget(120)->geometry(), units.ToPixels(40, 95, 28, 12));
      QCOMPARE(dialog->ControlWidget(2)->geometry(), units.ToPixels(108, 195, 60, 12));
      QCOMPARE(dialog->ControlWidget(101)->geometry(), units.ToPixels(20, 4, 48, 10));
      QCOMPARE(dialog->ControlWidget(112)->geometry(), units.ToPixels(68, 54, 48, 10));
      // Check boxes keep their box in place; text-left ones have it at the right.
      QCOMPARE(dialog->ControlWidget(121)->geometry().topLeft(),
               units.ToPixels(80, 80, 50, 8).topLeft());
      QCOMPARE(dialog->ControlWidget(201)->geometry().topRight(),
               units.ToPixels(8, 180, 48, 8).topRight());
      QCOMPARE(dialog->ControlWidget(201)->layoutDirection(), Qt::RightToLeft);
      QVERIFY(dialog->ControlWidget(270)->isVisible());
      QVERIFY(!dialog->ControlWidget(272)->isVisible());
      QVERIFY(qobject_cast<QPushButton*>(dialog->ControlWidget(2))->isDefault());
      // Reached only when no check above failed, since a failed one returns from the lambda and
      // not from the test.
      checked = true;
      dialog->EndDialog(3);
    });
    QCOMPARE(window_->RunModalDialog(ParametersDialogTemplate(), procedure), 3);
    QVERIFY(checked);
  }

  // The procedure's own writes into edits come back to it as commands, at once.
  void settingAnEditSendsItsCommandAtOnce() {
    Procedure procedure;
    procedure.init = [&](DialogControls& c) {
      c.SetText(120, "12.5");
      // Compared right after SetText, without an event loop in between, so the command has to
      // arrive inside the call.
      QCOMPARE(procedure.commands, std::vector<int>{120});
      c.SetText(120, "12.5");  // the same text again is still a change
      // Control 151 takes text without sending a command, so the list stays at two entries. Its
      // trailing space has to be kept.
      c.SetText(151, "Hz Black ");
      QCOMPARE(procedure.commands, (std::vector<int>{120, 120}));
      QCOMPARE(c.GetText(120), std::string("12.5"));
      QCOMPARE(c.GetText(151), std::string("Hz Black "));
      // 24 characters go in and the first 19 come back: this edit limits its text even when the
      // program sets it.
      c.SetText(170, "123456789012345678901234");
      QCOMPARE(c.GetText(170), std::string("1234567890123456789"));
    };
    tolma::tests::AnswerNextModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<TemplateDialog*>(modal);
      // Drops what the init hook caused, so that only typing is counted: two keys, two commands.
      procedure.commands.clear();
      QTest::keyClicks(dialog->ControlWidget(240), "24");
      QCOMPARE(procedure.commands, (std::vector<int>{240, 240}));
      QCOMPARE(dialog->GetText(240), std::string("24"));
      dialog->EndDialog(0);
    });
    window_->RunModalDialog(ParametersDialogTemplate(), procedure);
  }

  // Only the procedure changes a check mark; a click just reports the box.
  void checkBoxClickOnlySendsItsId() {
    Procedure procedure;
    tolma::tests::AnswerNextModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<TemplateDialog*>(modal);
      auto* box = qobject_cast<QCheckBox*>(dialog->ControlWidget(121));
      auto* leftText = qobject_cast<QCheckBox*>(dialog->ControlWidget(200));
      // A plain QCheckBox would toggle on this click; here the box has to stay as it was and
      // report its id.
      QTest::mouseClick(box, Qt::LeftButton);
      QTest::mouseClick(leftText, Qt::LeftButton);
      QCOMPARE(procedure.commands, (std::vector<int>{121, 200}));
      QVERIFY(!box->isChecked());
      QVERIFY(!leftText->isChecked());
      dialog->SetCheck(121, true);
      QVERIFY(box->isChecked());
      // The same holds the other way round: a click must not clear a mark that the program has
      // set.
      QTest::mouseClick(box, Qt::LeftButton);
      QVERIFY(box->isChecked());
      QTest::mouseClick(dialog->ControlWidget(130), Qt::LeftButton);
      QCOMPARE(procedure.commands, (std::vector<int>{121, 200, 121, 130}));
      dialog->EndDialog(0);
    });
    window_->RunModalDialog(ParametersDialogTemplate(), procedure);
  }

  void enterEscapeAndCloseBoxPressOk_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    // 0 is no key; the test takes it as the sign to call close() instead of sending a key press.
    QTest::newRow("close box") << 0;
  }
  void enterEscapeAndCloseBoxPressOk() {
    QFETCH(int, key);
    Procedure procedure;
    tolma::tests::AnswerNextModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<TemplateDialog*>(modal);
      QWidget* edit = dialog->ControlWidget(120);
      // The keys are pressed in an edit, so the dialog has to act on them even when the OK button
      // has no focus.
      edit->setFocus();
      if (key == 0) {
        dialog->close();
      } else {
        QTest::keyClick(edit, static_cast<Qt::Key>(key));
      }
    });
    QCOMPARE(window_->RunModalDialog(ParametersDialogTemplate(), procedure), 7);
    // Exactly one command 2 each time. A dialog that simply closed itself would leave this list
    // empty and not return 7.
    QCOMPARE(procedure.commands, std::vector<int>{2});
  }

  void endingWhileInitialisingShowsNothing() {
    Procedure procedure;
    // No answer is armed for this dialog, so if it were shown after EndDialog, RunModalDialog
    // would wait for good.
    procedure.init = [](DialogControls& c) { c.EndDialog(5); };
    QCOMPARE(window_->RunModalDialog(ParametersDialogTemplate(), procedure), 5);
  }

 private:
  std::unique_ptr<QtWindow> window_;
};

QTEST_MAIN(TemplateDialogTest)
#include "template_dialog_test.moc"
