// The window's stand-by over a whole recorded day, for tools/soak:
//
//   tolma-window-standby INPUT.wav subcarrier|starttone [name=value]...
//
// in a folder with tolma.dat (which holds the start-up settings), wav/ and
// bmp/; name=value sets a decoding parameter. Exits 0 when the stand-by ran
// to the end of the recording and stopped.
#include <QApplication>
#include <cstdio>
#include <string>

#include "tests/qt/window_stand_by.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: tolma-window-standby INPUT.wav subcarrier|starttone [name=value]...\n",
               stderr);
    return 2;
  }
  // No screen needed: the window is drawn off screen unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tolma::tests::WindowStandByDay day;
  day.input = argv[1];
  day.startTone = std::string(argv[2]) == "starttone";
  for (int i = 3; i < argc; ++i) day.parameters.emplace_back(argv[i]);
  const std::string error = tolma::tests::RunWindowStandBy(day);
  if (!error.empty()) {
    std::fprintf(stderr, "tolma-window-standby: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
