/*
 * Checks that the window's menu bar matches the menu resource and that choosing an item by mouse
 * or keyboard sends its id to the handler. Each test gets a fresh window with a FakeEvents
 * attached, opens popups with real clicks through OpenPopup, finds items by id with CommandIn and
 * then reads the recorded commands. Check marks and gray states are set through the window by id,
 * or for popups by a path of positions.
 */
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/qt/qt_window.h"
#include "resources/menu_resource.h"
#include "tests/qt/fake_events.h"

using tolma::platform::qt::QtWindow;
using tolma::resources::MenuItem;
using tolma::tests::FakeEvents;

namespace {

QString TextOf(const MenuItem& item) {
  return QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size()));
}

// Every entry of a built menu against its resource entry, position by position.
void CompareMenu(const QList<QAction*>& actions, const std::vector<MenuItem>& items,
                 const QString& where) {
  // Checked first because the loop indexes both lists with the same counter. A failed check
  // returns from this call only, not from the calling test.
  QCOMPARE(actions.size(), static_cast<qsizetype>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    QAction* action = actions[static_cast<qsizetype>(i)];
    // Builds a path for the failure message: "bar/3/0" is the first entry of the fourth popup.
    const QString here = where + "/" + QString::number(i);
    QVERIFY2(action->isSeparator() == (item.kind == MenuItem::Kind::Separator), qPrintable(here));
    if (item.kind == MenuItem::Kind::Separator) continue;
    QCOMPARE(action->text(), TextOf(item));
    // A popup has no id or check mark to compare; its entries are compared by recursion instead.
    if (item.kind == MenuItem::Kind::Popup) {
      QVERIFY2(action->menu() != nullptr, qPrintable(here));
      CompareMenu(action->menu()->actions(), item.items, here);
      continue;
    }
    QCOMPARE(action->data().toInt(), item.id);
    QCOMPARE(action->isChecked(), item.checked);
    // Only items that start out checked in the resource are built checkable.
    QCOMPARE(action->isCheckable(), item.checked);
  }
}

// Opens a popup of the bar as a user would, with position counted from 0. Returns null when it
// does not become visible in time, which callers have to check before using it.
QMenu* OpenPopup(QtWindow& window, int position) {
  QMenuBar* bar = window.frame().menuBar();
  QAction* top = bar->actions().at(position);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
  QMenu* popup = top->menu();
  if (!QTest::qWaitFor([popup] { return popup->isVisible(); })) return nullptr;
  return popup;
}

// Searches the popup's direct entries only, not nested popups. Separators and popup entries are
// skipped because they carry no command id, and unset data would read as 0. Returns null when the
// id is not there.
QAction* CommandIn(QMenu* popup, int id) {
  for (QAction* action : popup->actions()) {
    if (!action->isSeparator() && action->menu() == nullptr && action->data().toInt() == id) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

class MenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<QtWindow>();
    events_ = std::make_unique<FakeEvents>();
    window_->Attach(*events_);
    window_->frame().resize(800, 600);  // room for every popup of the bar
    window_->frame().show();
    window_->frame().activateWindow();
    // Key presses, mnemonics and focus work only in an active window, so being visible is not
    // enough.
    QVERIFY(QTest::qWaitForWindowActive(&window_->frame()));
  }
  void cleanup() {
    // The window was given the handler by reference, so it has to go first and never outlive it.
    window_.reset();
    events_.reset();
  }

  void barIsBuiltFromTheResource() {
    CompareMenu(window_->frame().menuBar()->actions(), tolma::resources::MainMenu(), "bar");
    // The "&&" of an item stays a literal ampersand, the '&' before it a mnemonic.
    QCOMPARE(window_->frame().menuBar()->actions().at(4)->iconText(), QString("Zoom & Move"));
  }

  void clickingAnItemSendsItsId() {
    QMenu* popup = OpenPopup(*window_, 3);  // &Bitmap
    QVERIFY(popup != nullptr);
    QAction* load = CommandIn(popup, 7);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(load).center());
    QCOMPARE(events_->commands, std::vector<int>{7});
  }

  void mnemonicsSendTheId() {
    QTest::keyClick(&window_->frame(), Qt::Key_I, Qt::AltModifier);  // &Info
    QMenu* info = window_->frame().menuBar()->actions().at(6)->menu();
    QVERIFY(QTest::qWaitFor([info] { return info->isVisible(); }));
    QTest::keyClick(info, Qt::Key_C);  // &Copyright
    QCOMPARE(events_->commands, std::vector<int>{94});
  }

  // Only the program sets check marks: choosing a checked item leaves it checked.
  void checkMarksFollowTheProgramOnly() {
    QMenu* popup = OpenPopup(*window_, 5);  // &Calibrate
    QVERIFY(popup != nullptr);
    QAction* probe = CommandIn(popup, 55);
    // A QMenu by itself toggles a checkable action when it is chosen, so the mark has to survive
    // this click while the id is still sent.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(probe).center());
    QCOMPARE(events_->commands, std::vector<int>{55});
    QVERIFY(probe->isChecked());
    window_->SetMenuItemChecked(55, false);
    QVERIFY(!probe->isChecked());
    window_->SetMenuItemChecked(80, true);
    QVERIFY(window_->menu().commands.at(80)->isChecked());
  }

  void grayedItemSendsNothing() {
    window_->SetMenuItemEnabled(7, false);
    QMenu* popup = OpenPopup(*window_, 3);
    QVERIFY(popup != nullptr);
    QAction* load = CommandIn(popup, 7);
    QVERIFY(!load->isEnabled());
    // The same click sends 7 in clickingAnItemSendsItsId, so an empty list here is due to the gray
    // state.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(load).center());
    QVERIFY(events_->commands.empty());
    window_->SetMenuItemEnabled(7, true);
    QVERIFY(load->isEnabled());
  }

  void popupsByPosition() {
    QList<QAction*> top = window_->frame().menuBar()->actions();
    // A path names one position per menu level, counted from 0: {1} is the second title of the bar
    // and {1, 5} the sixth entry inside its popup.
    window_->SetPopupEnabled({1}, false);
    QVERIFY(!top.at(1)->isEnabled());
    QVERIFY(top.at(0)->isEnabled());
    // Separators count: position 5 of "&Recording" is its first popup.
    QAction* subcarrier = top.at(1)->menu()->actions().at(5);
    QCOMPARE(subcarrier->text(), QString("Start at Sub&carrier"));
    window_->SetPopupEnabled({1, 5}, false);
    QVERIFY(!subcarrier->isEnabled());
    QVERIFY(top.at(1)->menu()->actions().at(6)->isEnabled());
    window_->SetPopupEnabled({1, 5}, true);
    QVERIFY(subcarrier->isEnabled());
    // Paths that lead nowhere change nothing.
    window_->SetPopupEnabled({9}, false);
    window_->SetPopupEnabled({1, 5, 9}, false);
    window_->SetPopupEnabled({}, false);
    QVERIFY(subcarrier->isEnabled());
  }

  // Leaving a menu gives the client area its focus back, which is no new focus.
  void closingAMenuIsNoFocusChange() {
    QVERIFY(QTest::qWaitFor([this] { return window_->client().hasFocus(); }));
    // Showing the window has already given focus, so the count is taken here and compared, not
    // expected to be zero.
    const int focus = events_->focus;
    QMenu* popup = OpenPopup(*window_, 3);
    QVERIFY(popup != nullptr);
    // The first Escape closes the popup, the second takes the keyboard away from the bar; after
    // that the client area can have the focus back.
    QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClick(window_->frame().menuBar(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([this] { return window_->client().hasFocus(); }));
    QCOMPARE(events_->focus, focus);
  }

  // A disabled popup of the bar cannot be opened.
  void grayedPopupDoesNotOpen() {
    window_->SetPopupEnabled({3}, false);
    QMenuBar* bar = window_->frame().menuBar();
    QAction* bitmap = bar->actions().at(3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bitmap).center());
    // There is no event to wait for when nothing should happen, so a popup opened by mistake gets
    // 50 ms to appear.
    QTest::qWait(50);
    QVERIFY(!bitmap->menu()->isVisible());
  }

 private:
  std::unique_ptr<QtWindow> window_;
  std::unique_ptr<FakeEvents> events_;
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
