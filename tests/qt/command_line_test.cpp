// The desktop program's own options answer on the terminal without a window:
// the display is taken away, so opening one would fail the run; a start
// without a display says so.
#include <QProcess>
#include <QTest>

// Runs the built program once per row as a child process and compares its exit code and both
// output streams.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // The two texts are compared differently: out is the beginning of standard output, or demands
  // silence when empty, while err must match to the last character. The exit code is 0 for an
  // answered option, 2 for a bad argument and 1 when no display can be used.
  void answersWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("display");  // empty: none set
    QTest::newRow("version") << QStringList{"--version"} << 0 << "tolma " TOLMA_VERSION "\n"
                             << ""
                             << "";
    // Only the first words of the help are held, so its list of options can grow without touching
    // this row.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "usage: tolma"
                          << ""
                          << "";
    QTest::newRow("unknown") << QStringList{"--bogus"} << 2 << ""
                             << "tolma: unknown argument '--bogus' (see tolma --help)\n"
                             << "";
    QTest::newRow("stray file") << QStringList{"pass.wav"} << 2 << ""
                                << "tolma: unknown argument 'pass.wav' (see tolma --help)\n"
                                << "";
    QTest::newRow("missing value") << QStringList{"--input"} << 2 << ""
                                   << "tolma: --input needs a value (see tolma --help)\n"
                                   << "";
    QTest::newRow("no display") << QStringList{} << 1 << ""
                                << "tolma: no display to open the window on (DISPLAY is not "
                                   "set); tolma-cli decodes without one\n"
                                << "";
    // This row needs display number 87 to be unused on the machine that runs the test.
    QTest::newRow("display with no server")
        << QStringList{} << 1 << ""
        << "tolma: cannot open the display :87 (no X server there, or it refuses this user); "
           "tolma-cli decodes without one\n"
        << ":87";
  }

  void answersWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, display);
    QProcess tolma;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set over whatever the caller's environment says: with a platform such as offscreen the rows
    // without a display would open a window and never exit.
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Removed first and set again only for a row that names a display, so the tester's own never
    // leaks in.
    env.remove("DISPLAY");
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    env.remove("WAYLAND_DISPLAY");
    tolma.setProcessEnvironment(env);
    tolma.start(TOLMA_PATH, arguments);
    // A window that opened after all would keep the program running and fail here after 30
    // seconds.
    QVERIFY(tolma.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(tolma.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tolma.exitCode(), exitCode);
    const QString stdoutText = QString::fromUtf8(tolma.readAllStandardOutput());
    QVERIFY2(out.isEmpty() ? stdoutText.isEmpty() : stdoutText.startsWith(out),
             qPrintable(stdoutText));
    // An exact match, so a stray warning from Qt on standard error fails the row too.
    QCOMPARE(QString::fromUtf8(tolma.readAllStandardError()), err);
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
