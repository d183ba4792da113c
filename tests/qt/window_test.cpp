/*
 * Drives a real QtWindow with synthetic Qt events and direct calls, then checks both its widgets
 * and what reached a FakeEvents handler. Every test gets a new, visible window with its own
 * handler from init, and cleanup takes both away. Modal boxes and dialogs block the call that
 * opens them, so their answer is always armed beforehand with AnswerNextModal. Checks inside such
 * an answer leave only the answer when they fail, and the test goes on after the modal window has
 * closed.
 */
#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <thread>

#include "platform/qt/qt_window.h"
#include "tests/qt/fake_events.h"
#include "tests/qt/modal_answer.h"

using tolma::platform::Cursor;
using tolma::platform::FileDialogRequest;
using tolma::platform::MessageAnswer;
using tolma::platform::MessageButtons;
using tolma::platform::MessageIcon;
using tolma::platform::MouseButton;
using tolma::platform::WaveBuffer;
using tolma::platform::qt::QtWindow;
using tolma::tests::AnswerNextModal;
using tolma::tests::FakeEvents;

namespace {

// What a message box showed, copied while it is open, so that the test can compare it after
// ShowMessage has returned.
struct SeenBox {
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Reads the next message box and presses one of its buttons.
void AnswerBox(SeenBox& seen, QMessageBox::StandardButton press) {
  // Only arms the answer and returns at once; seen is filled later by reference and must live
  // until the box has closed.
  AnswerNextModal([&seen, press](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    // On failure this returns from the lambda alone, and AnswerNextModal closes a dialog that is
    // left open.
    QVERIFY(box != nullptr);
    seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
    box->button(press)->click();
  });
}

// A target for posted events that counts those of type User and leaves others to QObject.
class Posted : public QObject {
 public:
  int received = 0;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++received;
    return true;
  }
};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and each data row. The handler is attached before
  // the window is shown, and the wait makes sure that visibility and mouse positions are real when
  // the test begins.
  void init() {
    window_ = std::make_unique<QtWindow>();
    events_ = std::make_unique<FakeEvents>();
    window_->Attach(*events_);
    window_->frame().resize(400, 300);
    window_->frame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window_->frame()));
  }
  // The window goes first because it was attached to the handler. Left to the members'
  // destruction, which runs in reverse order of declaration, the handler would go first.
  void cleanup() {
    window_.reset();
    events_.reset();
  }

  void titleIsTheStatusLine() {
    QCOMPARE(window_->frame().windowTitle(), QString("Tolma Wettersatelliten-Dekodierung"));
    window_->SetTitle("Processing wav/05231430.wav, 42%");
    QCOMPARE(window_->frame().windowTitle(), QString("Processing wav/05231430.wav, 42%"));
  }

  // The status bar holds the plain words beside the title.
  void statusBarShowsTheText() {
    // The three escaped bytes are one dash in UTF-8; read as Latin-1 they would show as three
    // characters.
    window_->SetStatusText("Saved bmp/01040917.bmp \xE2\x80\x94 224 lines, stop tone");
    QCOMPARE(window_->statusLabel().text(),
             QString::fromUtf8("Saved bmp/01040917.bmp \xE2\x80\x94 224 lines, stop tone"));
    QVERIFY(window_->statusLabel().isVisible());
  }

  // The program sets the bars without hearing of it; the user's moves arrive.
  void scrollBarsFollowTheProgramAndReportTheUser() {
    using tolma::platform::ScrollAxis;
    // Each triple is the whole extent, the visible part and the position. Qt's maximum is the last
    // position, not the extent: 2080 - 1000 = 1080. Vertically 700 visible exceeds the 100 there
    // are, so that bar is disabled.
    window_->SetScrollBars({2080, 1000, 300}, {100, 700, 0});
    QScrollBar& across = window_->scrollBar(ScrollAxis::Horizontal);
    QCOMPARE(across.maximum(), 1080);
    QCOMPARE(across.value(), 300);
    QCOMPARE(across.pageStep(), 1000);
    QVERIFY(across.isEnabled());
    QVERIFY2(!window_->scrollBar(ScrollAxis::Vertical).isEnabled(), "all rows are in view");
    QVERIFY(events_->scrolls.empty());
    // Acts as the user's click beside the slider: 300 + 1000 would be 1300, which stops at the
    // maximum of 1080.
    across.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(events_->scrolls.size(), size_t{1});
    QVERIFY(events_->scrolls[0].axis == ScrollAxis::Horizontal);
    QCOMPARE(events_->scrolls[0].position, 1080);
  }

  // Whole notches reach the handler, with the pointer; parts of one add up.
  void wheelTurnsArriveInNotches() {
    QWidget& client = window_->client();
    // Qt counts wheel turns in eighths of a degree, and 120 of them make one notch.
    const auto turn = [&client](int eighths) {
      QWheelEvent wheel(QPointF(40, 30), client.mapToGlobal(QPointF(40, 30)), QPoint(),
                        QPoint(0, eighths), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(&client, &wheel);
    };
    turn(240);
    turn(60);
    turn(-120);
    turn(-120);
    // Four turns give two events: 240 is 2 notches; 60 is kept; 60 - 120 leaves -60, still less
    // than a notch; -60 - 120 is -180, which gives -1.
    QCOMPARE(events_->wheels.size(), size_t{2});
    QCOMPARE(events_->wheels[0].notches, 2);
    QCOMPARE(events_->wheels[0].x, 40);
    QCOMPARE(events_->wheels[1].notches, -1);  // 60 - 120 - 120 eighths
  }

  void aDroppedFileReachesTheHandler() {
    QWidget& client = window_->client();
    QMimeData data;
    // The space in the name shows that the handler gets a plain local path, not the URL's escaped
    // form.
    data.setUrls({QUrl::fromLocalFile("/tmp/pass 48k.wav")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&client, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&client, &drop);
    QCOMPARE(events_->drops.size(), size_t{1});
    QCOMPARE(events_->drops[0], std::string("/tmp/pass 48k.wav"));
    QMimeData text;
    text.setText("not a file");
    // Data without a file is turned away on entering, before any drop.
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&client, &refused);
    QVERIFY(!refused.isAccepted());
  }

  // The enums travel through the table as int and are cast back in the test, which spares
  // declaring them as Qt meta types. A box without a caption gets "Error".
  void messageBoxesShowTextCaptionAndIcon_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("hasCaption");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<QString>("expectedCaption");
    QTest::newRow("stop, no caption")
        << int(MessageIcon::Stop) << false << int(QMessageBox::Critical) << "Error";
    QTest::newRow("exclamation, file caption")
        << int(MessageIcon::Exclamation) << true << int(QMessageBox::Warning) << "<pass1>.wav";
    QTest::newRow("information") << int(MessageIcon::None) << true << int(QMessageBox::NoIcon)
                                 << "<pass1>.wav";
  }
  void messageBoxesShowTextCaptionAndIcon() {
    QFETCH(int, icon);
    QFETCH(bool, hasCaption);
    QFETCH(int, expectedIcon);
    QFETCH(QString, expectedCaption);
    // The line break and the tags must arrive unchanged.
    const std::string text = "Status 0, ymin=0, ymax=699: 700 lines\n<b>not bold</b>";
    SeenBox seen;
    // Must come before ShowMessage, which does not return until the box is answered.
    AnswerBox(seen, QMessageBox::Ok);
    const std::optional<std::string_view> caption =
        hasCaption ? std::optional<std::string_view>("<pass1>.wav") : std::nullopt;
    QCOMPARE(
        window_->ShowMessage(text, caption, static_cast<MessageIcon>(icon), MessageButtons::Ok),
        MessageAnswer::Ok);
    QCOMPARE(seen.text, QString::fromStdString(text));
    QCOMPARE(seen.caption, expectedCaption);
    QCOMPARE(int(seen.icon), expectedIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void yesNoBoxReturnsTheAnswer() {
    for (const auto& [press, answer] :
         {std::pair{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}}) {
      SeenBox seen;
      AnswerBox(seen, press);
      QCOMPARE(window_->ShowMessage("Add Tolma to the desktop menu?", "Tolma", MessageIcon::None,
                                    MessageButtons::YesNo),
               answer);
      QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    }
  }

  void dispatchLetsAWaitingEventThrough() {
    Posted target;
    // Showing the window can leave events in the queue; they are drained first, or the single
    // dispatch below might take one of them instead of the posted event.
    while (window_->DispatchPendingEvent()) {
    }
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    // Posting only queues the event, so nothing has arrived before the dispatch.
    QCOMPARE(target.received, 0);
    QVERIFY(window_->DispatchPendingEvent());
    QCOMPARE(target.received, 1);
  }

  // A buffer posted from the device's thread reaches the handler through the
  // queue; one taken out first is never delivered.
  void bufferFullEventsComeThroughTheQueue() {
    WaveBuffer first, second;
    first.index = 0;
    second.index = 1;
    std::thread device([&] {
      window_->PostBufferFull(first);
      window_->PostBufferFull(second);
    });
    // Joined before anything is taken, so both buffers are surely waiting and the first one is at
    // the head.
    device.join();
    QCOMPARE(window_->TakeWaitingBufferFull(), &first);
    QVERIFY(QTest::qWaitFor([&] { return !events_->buffersFull.empty(); }));
    // Time for a wrong delivery of the first buffer to show up; without it the comparison could
    // pass too early.
    QTest::qWait(20);
    // Compares addresses: the handler must get the very buffer that was posted.
    QCOMPARE(events_->buffersFull, std::vector<WaveBuffer*>{&second});
    // With nothing waiting the answer is null.
    QCOMPARE(window_->TakeWaitingBufferFull(), nullptr);
  }

  void mouseEventsArriveInClientCoordinates() {
    QWidget& client = window_->client();
    QTest::mouseMove(&client, QPoint(30, 40));
    // The move can arrive through the event loop after the call, and others may come before it,
    // hence the wait and the look at the last one.
    QVERIFY(QTest::qWaitFor([&] { return !events_->moves.empty(); }));
    QCOMPARE(events_->moves.back().x, 30);
    QCOMPARE(events_->moves.back().y, 40);
    QVERIFY(!events_->moves.back().right);
    QTest::mouseDClick(&client, Qt::LeftButton, Qt::ControlModifier, QPoint(12, 7));
    QTest::mouseDClick(&client, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 6));
    QCOMPARE(events_->doubleClicks.size(), size_t{2});
    const auto& left = events_->doubleClicks[0];
    QVERIFY(left.button == MouseButton::Left && left.keys.control && !left.keys.shift);
    QCOMPARE(left.x, 12);
    QCOMPARE(left.y, 7);
    const auto& right = events_->doubleClicks[1];
    QVERIFY(right.button == MouseButton::Right && right.keys.shift && !right.keys.control);
    // A double click also contains button releases, so the list is emptied to count only the two
    // clicks that follow.
    events_->ups.clear();
    QTest::mouseClick(&client, Qt::LeftButton, {}, QPoint(21, 22));
    QTest::mouseClick(&client, Qt::RightButton, {}, QPoint(23, 24));
    // The right button's release is not reported, so two clicks leave one entry.
    QCOMPARE(events_->ups.size(), size_t{1});
    QCOMPARE(events_->ups[0].x, 21);
    QCOMPARE(events_->ups[0].y, 22);

    QTest::mousePress(&client, Qt::RightButton, {}, QPoint(50, 50));
    // Built by hand because QTest::mouseMove cannot say that a button is held. A move has no
    // button of its own; the held one stands in the set of buttons, and the handler's flag must
    // come from there.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 55), client.mapToGlobal(QPointF(60, 55)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&client, &drag);
    QTest::mouseRelease(&client, Qt::RightButton, {}, QPoint(60, 55));
    QVERIFY(events_->moves.back().right);
    QCOMPARE(events_->moves.back().x, 60);
  }

  void closeRequestAsksTheHandler() {
    // A refusal leaves the window visible and undestroyed, though the request was counted.
    events_->allowClose = false;
    window_->frame().close();
    QCOMPARE(events_->closeRequests, 1);
    QVERIFY(window_->frame().isVisible());
    QCOMPARE(events_->destroys, 0);
    events_->allowClose = true;
    window_->frame().close();
    QVERIFY(!window_->frame().isVisible());
    QCOMPARE(events_->destroys, 1);
    // The window is already gone by the user's close, and a second end must not reach the handler
    // again.
    window_->Destroy();
    QCOMPARE(events_->destroys, 1);
  }

  // The program's own close does not ask again.
  void programCloseDoesNotAsk() {
    // Were the handler asked, it would refuse and the window would stay; that it closes shows the
    // question was skipped.
    events_->allowClose = false;
    window_->Close();
    QCOMPARE(events_->closeRequests, 0);
    QVERIFY(!window_->frame().isVisible());
    QCOMPARE(events_->destroys, 1);
    QVERIFY(window_->destroyed());
  }

  void ownCursorsHaveTheirShape() {
    window_->SetCursor(Cursor::Wait);
    QCOMPARE(window_->client().cursor().shape(), Qt::WaitCursor);
    window_->SetCursor(Cursor::Probe);
    QCursor probe = window_->client().cursor();
    QCOMPARE(probe.hotSpot(), QPoint(16, 15));
    // In a cursor's bitmap index 1 is a set pixel and 0 a clear one.
    const QImage cross = probe.bitmap().toImage();
    QCOMPARE(cross.size(), QSize(32, 32));
    // 23 pixels each way, centred on the hot spot.
    QCOMPARE(cross.pixelIndex(5, 15), 1);
    // The arms reach 11 pixels from the hot spot at 16, 15: columns 5 to 27 and rows 4 to 26. The
    // neighbours just outside, 4 and 28 across and 3 and 27 down, must be clear.
    QCOMPARE(cross.pixelIndex(27, 15), 1);
    QCOMPARE(cross.pixelIndex(4, 15), 0);
    QCOMPARE(cross.pixelIndex(28, 15), 0);
    QCOMPARE(cross.pixelIndex(16, 4), 1);
    QCOMPARE(cross.pixelIndex(16, 26), 1);
    QCOMPARE(cross.pixelIndex(16, 3), 0);
    QCOMPARE(cross.pixelIndex(16, 27), 0);
    window_->SetCursor(Cursor::Cut);
    QCursor cut = window_->client().cursor();
    QCOMPARE(cut.hotSpot(), QPoint(16, 15));
    const QImage line = cut.bitmap().toImage();
    // The cut cursor is a line over the full height, rows 0 to 31, in the hot spot's column; the
    // column beside it is clear.
    QCOMPARE(line.pixelIndex(16, 0), 1);
    QCOMPARE(line.pixelIndex(16, 31), 1);
    QCOMPARE(line.pixelIndex(15, 15), 0);
    window_->SetCursor(Cursor::Arrow);
    QCOMPARE(window_->client().cursor().shape(), Qt::ArrowCursor);
  }

  void fileDialogFollowsTheRequest() {
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("bmp"));
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. It is set back straight after ChooseFile,
    // before the checks that may leave the test early, since the temporary folder is removed at
    // its end.
    QDir::setCurrent(top.path());
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = "Save Bitmap";
    // The pattern "*.*" has to become "*" for Qt, or files without a dot in their name would be
    // hidden.
    r.filters = {{"*.bmp", "*.bmp"}, {"all", "*.*"}};
    // Differs in case from the folder "bmp" made above, and the dialog must still open there.
    r.initialFolder = "BMP";
    r.defaultExtension = "BMP";
    r.proposedName = "PASS2.BMP";
    r.overwritePrompt = true;
    r.pathMustExist = true;
    AnswerNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->windowTitle(), QString("Save Bitmap"));
      QCOMPARE(dialog->nameFilters(), QStringList({"*.bmp (*.bmp)", "all (*)"}));
      QCOMPARE(dialog->selectedNameFilter(), QString("*.bmp (*.bmp)"));
      QCOMPARE(dialog->directory().absolutePath(), QDir(top.path()).absoluteFilePath("bmp"));
      QCOMPARE(dialog->defaultSuffix(), QString("BMP"));
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
      QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
      // QFileDialog keeps its accept protected, while QDialog's is public; the call is virtual, so
      // the file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<std::string> chosen = window_->ChooseFile(r);
    QDir::setCurrent(previous);
    QVERIFY(chosen.has_value());
    // The proposed name keeps its capitals, the folder has its real spelling, and the extension is
    // not added twice.
    QCOMPARE(QString::fromStdString(*chosen), QDir(top.path()).absoluteFilePath("bmp/PASS2.BMP"));

    // A cancelled dialog gives no path at all, not an empty one.
    AnswerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QVERIFY(!window_->ChooseFile(r).has_value());
  }

 private:
  std::unique_ptr<QtWindow> window_;
  std::unique_ptr<FakeEvents> events_;
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
