#pragma once

namespace tolma::resources {

// The command ids of the main menu. The numbers are the ones the menu was
// built with; the window, the run commands and the stand-by cycle address
// items by them.
enum CommandId : int {
  // File
  kWaveInputFile = 5,
  kParameters = 10,
  kStationSchedule = 70,
  kStartProcessing = 20,
  kManualSync = 15,
  kStopProcessing = 30,
  kAbort = 98,
  kExit = 99,
  // File > Recent Files: the last recordings opened, newest first.
  kRecentFile1 = 71,
  kRecentFile2 = 72,
  kRecentFile3 = 73,
  kRecentFile4 = 74,
  // Recording
  kRecordingParameters = 9,
  kPicture = 22,
  kPictureAndWaveFile = 21,
  kStartAtSubcarrier = 63,
  kStartAtSubcarrierBitmap = 631,
  kStartAtSubcarrierWave = 632,
  kStartAtSubcarrierBitmapAndWave = 633,
  kStartAtStartTone = 64,
  kStartAtStartToneBitmap = 641,
  kStartAtStartToneWave = 642,
  kStartAtStartToneBitmapAndWave = 643,
  kActive = 65,
  kStandBy = 66,
  kRecordingManualSync = 25,
  kStop = 29,
  kRecordingAbort = 97,
  kTest = 23,
  kFmTuning = 24,
  // Edit
  kCorrectX = 80,
  kSubstituteLine = 81,
  kEnhancedDecoding = 82,
  kAutomaticFaxMode = 83,
  // Bitmap
  kSaveAs = 6,
  kLoad = 7,
  // Zoom & Move
  kZoom1 = 11,
  kZoom2 = 12,
  kZoom4 = 13,
  kZoomHalf = 14,
  kZoomX2 = 18,
  kZoomYHalf = 16,
  kMove = 17,
  kFitWidth = 19,
  kMapOverlay = 26,
  kLoadOrbit = 27,
  kChartArea = 28,
  // Calibrate
  kValues = 40,
  kHistogram = 50,
  kProbeCursor = 55,
  // Info
  kHelp = 91,
  kInfo = 92,
  kCopyright = 94,
};

inline constexpr int kRecentFileCount = 4;

}  // namespace tolma::resources
