// The desktop program as a person uses it, on the offscreen platform: choose a
// recording, Start Processing, look at the picture, Save as, Load it again.
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/qt/qt_window.h"
#include "synth/apt_signal.h"
#include "synth/wave_writer.h"
#include "tests/qt/modal_answer.h"
#include "ui/main_window.h"

using tolma::platform::qt::QtWindow;
using tolma::tests::AnswerNextModal;

namespace {

// Reads the whole file in binary mode, so no byte is translated. A file that cannot be opened
// gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Chooses `name` in the next file dialog, then presses OK in the message
// box that follows, when one is expected.
void ChooseInNextFileDialog(const QString& name, bool thenMessageBox = false) {
  // Only arms the answer and returns, so it has to be called before the command that opens the
  // dialog. The lambda runs later from a timer, hence the captures by value.
  AnswerNextModal([name, thenMessageBox](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    if (thenMessageBox) {
      // Armed before accept(), because the message box opens inside the same command once the file
      // dialog has closed. The answer only checks the type and leaves the box open;
      // AnswerNextModal then ends it with done(0).
      AnswerNextModal([](QWidget* box) { QVERIFY(qobject_cast<QMessageBox*>(box) != nullptr); });
    }
    // Typed into the name field, as a person would; selectFile needs the
    // dialog's file list to know the file already.
    auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(nameField != nullptr);
    nameField->setText(name);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs and takes up the typed name.
    static_cast<QDialog*>(dialog)->accept();
  });
}

}  // namespace

class DesktopSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void decodeShowSaveAndLoad() {
    QTemporaryDir top;
    const std::filesystem::path dir = top.path().toStdString();
    std::filesystem::copy_file(std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat",
                               dir / "tolma.dat");
    std::filesystem::create_directory(dir / "wav");
    std::filesystem::create_directory(dir / "bmp");
    tolma::synth::AptOptions o;
    o.lines = 40;
    o.snrDb = 30;
    o.pattern = tolma::synth::Pattern::Checker;
    const std::vector<uint8_t> wave =
        *tolma::synth::EncodeWave(tolma::synth::SynthesiseApt(o).samples, 16);
    // The stream is a temporary that closes at the end of this statement, so the recording is
    // completely written before the program opens it.
    std::ofstream(dir / "wav" / "pass.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()),
               static_cast<std::streamsize>(wave.size()));
    // The current directory belongs to the whole process, so it is kept and put back at the end.
    // Until then "bmp/pass.bmp", "cli.bmp" and the command line given to std::system resolve
    // inside the temporary folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(top.path());

    QtWindow window;
    tolma::ui::MainWindow main(window);
    // The handler has to be attached before the frame is resized and shown, or those first events
    // would not reach it.
    window.Attach(main);
    QVERIFY(main.OnCreate());
    window.frame().resize(1100, 820);
    window.frame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.frame()));
    QTest::qWait(50);
    // The samples below reach column 999 and row 690, so a smaller client area would put them
    // outside the grabbed image.
    QVERIFY2(window.client().width() >= 1000 && window.client().height() >= 700,
             "the client area must show the whole width of the picture");

    // Armed first, because trigger() does not return until the modal dialog it opens has been
    // closed.
    ChooseInNextFileDialog(QDir(top.path()).absoluteFilePath("wav/pass.wav"));
    window.menu().commands.at(5)->trigger();
    QVERIFY(window.frame().windowTitle().startsWith("New data from "));
    QVERIFY(window.menu().commands.at(20)->isEnabled());

    // The checks follow without a wait, so the decoding has to be finished when trigger() returns.
    window.menu().commands.at(20)->trigger();
    tolma::acquisition::Program& program = *main.program();
    QCOMPARE(program.picture.pictureValid, int16_t{1});
    QCOMPARE(window.frame().windowTitle(), QDir(top.path()).absoluteFilePath("wav/pass.wav"));
    QTest::qWait(50);

    // At zoom 1 the picture area shows the picture's own pixels.
    const QImage shot = window.client().grab().toImage();
    const tolma::picture::PictureStore& pic = program.picture;
    // The picture may be taller than the client area or shorter; the smaller height keeps every
    // sample inside both.
    const int rows = std::min<int>(pic.linesInPicture, shot.height());
    for (auto [x, y] : {std::pair{0, 0}, {500, rows / 2}, {999, rows - 1}, {123, 7}}) {
      // Rows are stored bottom up: with 40 lines in the picture, screen row 0 is stored row 39 and
      // screen row 39 is stored row 0.
      const int dibRow = pic.linesInPicture - 1 - y;
      // One byte per pixel, an index into the colour table. Rows lie rowStride bytes apart, which
      // may be more than the picture's width.
      const uint8_t index =
          pic.bits[static_cast<size_t>(pic.bitsOffset + dibRow * pic.rowStride + x)];
      const tolma::picture::RgbQuad q = pic.colourTable[index];
      QVERIFY2(shot.pixelColor(x, y) == QColor(q.red, q.green, q.blue),
               qPrintable(QString("pixel %1,%2 of a %3x%4 client")
                              .arg(x)
                              .arg(y)
                              .arg(shot.width())
                              .arg(shot.height())));
    }
    QCOMPARE(shot.pixelColor(500, 690), QColor(128, 128, 128));  // grey below the picture

    // Save as writes what tolma-cli decode writes for the same file.
    ChooseInNextFileDialog(QDir(top.path()).absoluteFilePath("bmp/pass.bmp"), true);
    window.menu().commands.at(6)->trigger();
    QTest::qWait(50);
    // Same recording, same settings file and the same working folder, so the two bitmaps can be
    // compared byte for byte, headers included.
    const std::string cli =
        std::string(TOLMA_CLI_PATH) + " decode wav/pass.wav -o cli.bmp --quiet --config tolma.dat";
    QCOMPARE(std::system(cli.c_str()), 0);
    const std::vector<uint8_t> saved = Bytes("bmp/pass.bmp");
    const std::vector<uint8_t> decoded = Bytes("cli.bmp");
    // Serves the failure message only. When one file is the beginning of the other, this ends at
    // the shorter length: sizes 100 and 90 report byte 90.
    size_t first = 0;
    while (first < saved.size() && first < decoded.size() && saved[first] == decoded[first])
      ++first;
    QVERIFY2(saved == decoded, qPrintable(QString("sizes %1 and %2, first difference at byte %3")
                                              .arg(saved.size())
                                              .arg(decoded.size())
                                              .arg(first)));

    // Load shows it again, as the loaded file.
    ChooseInNextFileDialog(QDir(top.path()).absoluteFilePath("bmp/pass.bmp"));
    window.menu().commands.at(7)->trigger();
    QCOMPARE(program.picture.pictureValid, int16_t{1});
    QVERIFY2(window.frame().windowTitle().endsWith("pass.bmp"),
             qPrintable(window.frame().windowTitle()));
    QCOMPARE(program.picture.linesInPicture, int16_t(pic.linesInPicture));

    // main is declared after window and would be destroyed before it at the end of the function,
    // so the window is taken down here while its handler still exists.
    window.Destroy();
    QDir::setCurrent(previous);
  }
};

QTEST_MAIN(DesktopSessionTest)
#include "desktop_session_test.moc"
