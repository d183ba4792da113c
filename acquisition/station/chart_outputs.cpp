/*
 * Handles the files of a scheduled station's picture at its start and its end. OpenChartOutputs
 * asks the station for the chart, stores it in the run's record and derives the WAV and BMP names
 * from its stem. After decoding, DecodedFaxMode settles the mode and SaveChartPng writes the
 * picture with its texts. The latter two read the chart in the record, so it must have been set
 * first.
 */
#include "acquisition/station/chart_outputs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "acquisition/station/chart_names.h"
#include "acquisition/wave_file.h"
#include "base/numeric.h"
#include "picture/png_file.h"
#include "picture/thumbnail.h"
#include "platform/replacing_file.h"

namespace tolma::acquisition {
namespace {

constexpr int kThumbnailWidth = 320;
constexpr const char* kThumbnailFolder = "thumbs";

// 7880000 gives "7880.0 kHz".
std::string KhzText(int64_t hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f kHz", static_cast<double>(hz) / 1000);
  return text;
}

std::string Fixed(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// What a reader of the picture wants to know of how it was made.
std::string Comment(const Program& program, const StationEvent& event) {
  // Gives for example "fax 120 LPM IOC 576, enhanced decoder; start: ..., level 0.850; end: ...,
  // 1200 lines; clock error 12.3 ppm". A missing mode value is left out, but a missing clock error
  // is written as unknown, since 0.0 would claim a measurement.
  const StationRecord& r = event.record;
  std::string text = program.parameters.fmMode != 0 ? "fax" : "AM";
  if (event.lpm) text += " " + std::to_string(*event.lpm) + " LPM";
  if (event.ioc) text += " IOC " + std::to_string(*event.ioc);
  text += program.enhancedDecoding ? ", enhanced decoder" : ", exact decoder";
  text += "; start: " + std::string(StartText(r.start)) + ", level " +
          Fixed(static_cast<double>(r.startLevel), 3);
  text += "; end: " + std::string(EndText(r.end)) + ", " + std::to_string(event.lines) + " lines";
  text += "; clock error " +
          (event.clockErrorPpm ? Fixed(*event.clockErrorPpm, 1) + " ppm" : std::string("unknown"));
  return text;
}

std::vector<picture::PngText> ChartText(const Program& program, const StationEvent& event) {
  const ChartPicture& c = *event.record.chart;
  const std::time_t made = timegm(const_cast<std::tm*>(&event.endTime));
  return {{"Title", c.chart.value_or("unscheduled")},
          {"Source", c.station + ", " + KhzText(c.frequencyHz)},
          {"Creation Time", Rfc3339(made)},
          {"Software", "Tolma " TOLMA_VERSION},
          {"Comment", Comment(program, event)}};
}

}  // namespace

void OpenChartOutputs(Program& program) {
  RunState& run = program.run;
  ChartPicture chart = program.chartStation->PictureStarting();
  std::string& waveName = run.status.waveFileName;
  waveName = chart.stem + ".wav";
  // The chart is moved from here, so the stem is read from the record afterwards.
  run.record.chart = std::move(chart);
  if (run.autoSaveWave != 0) {
    // A failure does not stop the picture: name and error are kept, and the bitmap name is still
    // set.
    if (const int error = CreateRecording(run, waveName, run.status.bytesPerSample); error != 0) {
      run.recordingName = waveName;
      run.recordingError = error;
    }
  }
  // As stand-by's names: blank as a whole, the stem readable after the last '/'.
  waveName[0] = '\0';
  // The last '.' is that of the ".wav" added above, so only the extension is cut off. The string
  // keeps its length; the end is marked by the zero character.
  waveName[waveName.rfind('.')] = '\0';
  if (run.autoSaveBitmap != 0) program.picture.bitmapFileName = run.record.chart->stem + ".bmp";
}

FaxMode DecodedFaxMode(const Program& program, const std::optional<FaxModeFound>& found) {
  // A mode found counts only when the automatic fax mode is on; a measured 119.98 becomes 120.
  if (found && program.automaticFax) return {TruncTo<int>(std::round(found->lpm)), found->ioc};
  const ChartPicture& c = *program.run.record.chart;
  // Speed and IOC are filled in separately, so a schedule that gives just one keeps it. In AM a
  // value the schedule lacks stays empty.
  FaxMode mode{c.lpm, c.ioc};
  if (!mode.lpm && program.parameters.fmMode != 0) {
    mode.lpm = TruncTo<int>(
        std::round(static_cast<double>(config::RpmFromLineLength(program.parameters.lineLength))));
  }
  // A fax line of IOC n holds n times pi pixels.
  if (!mode.ioc && program.parameters.fmMode != 0 && program.picture.pictureWidth > 0) {
    // A width of 1810 pixels gives 576.1, so 576.
    mode.ioc = TruncTo<int>(std::round(program.picture.pictureWidth / std::numbers::pi));
  }
  return mode;
}

int SaveChartPng(const Program& program, StationEvent& event, const std::string& base) {
  const std::string png = base + ".png";
  const auto encoded = picture::EncodePng(program.picture, ChartText(program, event));
  if (!encoded) return ENOMEM;
  if (const int error = platform::WriteWholeFile(png, *encoded); error != 0) return error;
  // Set only after the file is written, so a failed save leaves the event without a PNG name.
  event.png = png;
  if (IsRejection(event.record.end)) return 0;
  const std::filesystem::path path(png);
  const std::filesystem::path folder = path.parent_path() / kThumbnailFolder;
  std::error_code ignored;
  // The error is dropped because the folder may be there already or fail to be made; neither
  // changes the result, as the PNG is saved by now.
  std::filesystem::create_directory(folder, ignored);
  // A picture without its thumbnail is still the picture: the gallery shows
  // its name alone.
  picture::WriteRgbPngFile((folder / path.filename()).string(),
                           picture::Thumbnail(program.picture, kThumbnailWidth));
  return 0;
}

}  // namespace tolma::acquisition
