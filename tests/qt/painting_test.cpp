/*
 * Checks the drawing calls of the window's canvas pixel by pixel: bitmap transfers, shapes, lines,
 * text and drawing outside a repaint. A test puts its drawing into the paint hook of FakeEvents,
 * invalidates the client area and calls Grab(), which lets the repaint run and returns the shown
 * image. TestBitmap supplies a source in which every pixel has its own colour, so a wrong row or
 * column shows up as a wrong colour.
 */
#include <array>
#include <set>
#include <vector>

#include <QTest>

#include "platform/qt/qt_window.h"
#include "tests/qt/fake_events.h"

using tolma::Rect;
using tolma::platform::BitmapView;
using tolma::platform::Canvas;
using tolma::platform::Rgb;
using tolma::platform::qt::QtWindow;
using tolma::tests::FakeEvents;

namespace {

// A small DIB whose every pixel index tells its column and row apart, with a
// colour table of distinct colours.
struct TestBitmap {
  // DIB rows fill whole groups of four bytes; 12 one-byte pixels do so without padding, so stride
  // and width agree.
  static constexpr int kWidth = 12, kHeight = 9, kStride = 12;
  std::array<uint8_t, kStride * kHeight> bits{};
  std::array<uint8_t, 4 * 256> colours{};

  TestBitmap() {
    for (int y = 0; y < kHeight; ++y) {
      // The row goes into the high four bits and the column into the low four: column 2 of row 6
      // is 6 * 16 + 2 = 98. Columns stay below 16, so no two pixels share an index, and the
      // largest, 139, fits a byte.
      for (int x = 0; x < kWidth; ++x) bits[y * kStride + x] = static_cast<uint8_t>(y * 16 + x);
    }
    // Blue equals the index, so all 256 colours differ. Entry 98 is blue 98, green 157 and red 686
    // & 255 = 174.
    for (int i = 0; i < 256; ++i) {
      colours[4 * i + 0] = static_cast<uint8_t>(i);              // blue
      colours[4 * i + 1] = static_cast<uint8_t>(255 - i);        // green
      colours[4 * i + 2] = static_cast<uint8_t>((i * 7) & 255);  // red
    }
  }
  // The view points into this object's arrays, so the bitmap has to live until the repaint in
  // Grab() is done.
  BitmapView View() const { return {bits.data(), kWidth, kHeight, 8, kStride, colours.data()}; }
  // Takes the row in storage order, where row 0 is the bottom of the picture. Table entries are
  // stored blue, green, red and are turned round for qRgb.
  QRgb Colour(int column, int row) const {
    const uint8_t* q = &colours[4 * bits[row * kStride + column]];
    return qRgb(q[2], q[1], q[0]);
  }
};

}  // namespace

class PaintingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<QtWindow>();
    events_ = std::make_unique<FakeEvents>();
    window_->Attach(*events_);
    // Fixed before the frame is shown, so layout cannot change it; the tests rely on an area of
    // exactly 64 by 48.
    window_->client().setFixedSize(64, 48);
    window_->frame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window_->frame()));
  }
  void cleanup() {
    window_.reset();
    events_.reset();
  }

  void sizeEventGivesTheClientSize() {
    QVERIFY(!events_->sizes.empty());
    QCOMPARE(events_->sizes.back().width, 64);
    QCOMPARE(events_->sizes.back().height, 48);
  }

  // Zoom 1: screen (x, y) shows column srcX + x and row srcY + height - 1 - y.
  void equalSizesCopyPixelForPixel() {
    const TestBitmap bitmap;
    // The target runs from (4, 3) up to but not including (12, 9), so it is 8 by 6 like the source
    // part. Its first pixel (4, 3) shows column 2, row 6, which is index 98.
    events_->paint = [&](Canvas& c) { c.DrawBitmap(Rect{4, 3, 12, 9}, 2, 1, 8, 6, bitmap.View()); };
    window_->Invalidate(nullptr);
    const QImage shown = Grab();
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        QCOMPARE(shown.pixel(4 + x, 3 + y), bitmap.Colour(2 + x, 1 + 5 - y));
      }
    }
  }

  // Enlarged and reduced: every pixel is a colour of the table, and whole
  // source rows and columns are repeated or dropped.
  void scaledTransferNeverBlends() {
    const TestBitmap bitmap;
    // An exact threefold enlargement, a reduction, and an enlargement by an uneven factor.
    for (const Rect dest : {Rect{0, 0, 36, 27}, Rect{0, 0, 5, 4}, Rect{0, 0, 17, 13}}) {
      events_->paint = [&](Canvas& c) {
        c.DrawBitmap(dest, 0, 0, TestBitmap::kWidth, TestBitmap::kHeight, bitmap.View());
      };
      window_->Invalidate(nullptr);
      const QImage shown = Grab();
      const int w = dest.right, h = dest.bottom;
      for (int y = 0; y < h; ++y) {
        // Integer division picks the source row, counted from the top, and the subtraction turns
        // it into a stored row. For the 5 by 4 target, screen rows 0 to 3 show stored rows 8, 6, 4
        // and 2, and its columns are 0, 2, 4, 7 and 9.
        const int row = TestBitmap::kHeight - 1 - y * TestBitmap::kHeight / h;
        for (int x = 0; x < w; ++x) {
          const int column = x * TestBitmap::kWidth / w;
          QCOMPARE(shown.pixel(x, y), bitmap.Colour(column, row));
        }
      }
    }
  }

  void packedPixelsUseTheirColourTable() {
    // One row of 1-bit pixels 10110000 and one of 4-bit pixels 3, 12.
    const std::array<uint8_t, 8> bits{0xB0, 0, 0, 0, 0x3C, 0, 0, 0};
    std::array<uint8_t, 4 * 256> colours{};
    // Only red is set, 16 * i + 15, so index 0 gives 15, 1 gives 31, 3 gives 63 and 12 gives 207.
    for (int i = 0; i < 16; ++i) colours[4 * i + 2] = static_cast<uint8_t>(16 * i + 15);
    events_->paint = [&](Canvas& c) {
      // The leftmost pixel sits in the highest bits: 0xB0 starts with 1, 0, 1, 1, and 0x3C holds
      // 3, then 12. Both rows take four bytes, so the second bitmap starts at byte 4.
      c.DrawBitmap(Rect{0, 0, 4, 1}, 0, 0, 4, 1,
                   BitmapView{bits.data(), 4, 1, 1, 4, colours.data()});
      c.DrawBitmap(Rect{0, 1, 2, 2}, 0, 0, 2, 1,
                   BitmapView{bits.data() + 4, 2, 1, 4, 4, colours.data()});
    };
    window_->Invalidate(nullptr);
    const QImage shown = Grab();
    const QRgb zero = qRgb(15, 0, 0), one = qRgb(31, 0, 0);
    QCOMPARE(shown.pixel(0, 0), one);
    QCOMPARE(shown.pixel(1, 0), zero);
    QCOMPARE(shown.pixel(2, 0), one);
    QCOMPARE(shown.pixel(3, 0), one);
    QCOMPARE(shown.pixel(0, 1), qRgb(63, 0, 0));
    QCOMPARE(shown.pixel(1, 1), qRgb(207, 0, 0));
  }

  // Right and bottom are exclusive; a line leaves its end point undrawn;
  // text stands black on an opaque white ground unless told otherwise.
  void primitivesKeepTheirEdges() {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), grey = qRgb(128, 128, 128);
    events_->paint = [&](Canvas& c) {
      c.SelectPen({128, 128, 128});
      c.SelectBrush({128, 128, 128});
      // Grey covers the whole area first, so a pixel that is still grey later was not drawn on.
      c.Rectangle(0, 0, 64, 48);
      c.SelectPen({255, 0, 0});
      c.SelectBrush({0, 255, 0});
      // The pen takes columns 2 and 6 and rows 2 and 5, the brush the inside. Column 7 and row 6
      // stay grey.
      c.Rectangle(2, 2, 7, 6);
      c.MoveTo(10, 1);
      c.LineTo(15, 1);
      c.TextOut(20, 20, "Wx");
      c.SetTextColours({0, 0, 255}, {255, 255, 0});
      c.TextOut(40, 30, "W");
    };
    window_->Invalidate(nullptr);
    const QImage shown = Grab();
    QCOMPARE(shown.pixel(2, 2), red);
    QCOMPARE(shown.pixel(6, 5), red);
    QCOMPARE(shown.pixel(3, 3), green);
    QCOMPARE(shown.pixel(5, 4), green);
    QCOMPARE(shown.pixel(7, 3), grey);
    QCOMPARE(shown.pixel(3, 6), grey);
    QCOMPARE(shown.pixel(10, 1), red);
    QCOMPARE(shown.pixel(14, 1), red);
    QCOMPARE(shown.pixel(15, 1), grey);
    QCOMPARE(shown.pixel(20, 20), qRgb(255, 255, 255));
    // Collects the colours in the text's cell, since the shapes of the letters depend on the font.
    // Black must occur, and grey must not, as it would show through a transparent ground.
    std::set<QRgb> inText;
    for (int y = 20; y < 20 + window_->client().fontMetrics().height(); ++y) {
      for (int x = 20; x < 20 + window_->client().fontMetrics().horizontalAdvance("Wx"); ++x) {
        inText.insert(shown.pixel(x, y));
      }
    }
    QVERIFY(inText.count(qRgb(0, 0, 0)) == 1);
    QVERIFY(inText.count(grey) == 0);
    QCOMPARE(shown.pixel(40, 30), qRgb(255, 255, 0));
  }

  // Drawing at once stays until that area is repainted.
  void drawNowStaysUntilTheNextRepaint() {
    events_->paint = [](Canvas& c) {
      c.SelectPen({255, 255, 255});
      c.SelectBrush({255, 255, 255});
      c.Rectangle(0, 0, 64, 48);
    };
    window_->Invalidate(nullptr);
    Grab();
    // Taken after the first repaint, so that any OnPaint caused by DrawNow would show as a higher
    // count.
    const int paints = events_->paints;
    window_->DrawNow(Rect{10, 10, 20, 20}, [](Canvas& c) {
      c.SelectPen({0, 0, 255});
      c.SelectBrush({0, 0, 255});
      c.Rectangle(0, 0, 64, 48);  // clipped to the area
    });
    QImage shown = Grab();
    QCOMPARE(events_->paints, paints);
    QCOMPARE(shown.pixel(10, 10), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(19, 19), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(20, 19), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(9, 10), qRgb(255, 255, 255));
    const Rect part{15, 15, 20, 20};
    // The hook paints the whole area white again, but only this part may change: (16, 16) turns
    // white while (10, 10) stays blue.
    window_->Invalidate(&part);
    shown = Grab();
    QCOMPARE(events_->paints, paints + 1);
    QCOMPARE(shown.pixel(10, 10), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(16, 16), qRgb(255, 255, 255));
  }

 private:
  // What the client area shows, once pending repaints are done.
  QImage Grab() {
    // Invalidate only requests a repaint, so the waiting events have to run before the image is
    // taken. The conversion to RGB32 gives opaque pixels that compare directly with qRgb values.
    QCoreApplication::processEvents();
    return window_->client().grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<QtWindow> window_;
  std::unique_ptr<FakeEvents> events_;
};

QTEST_MAIN(PaintingTest)
#include "painting_test.moc"
