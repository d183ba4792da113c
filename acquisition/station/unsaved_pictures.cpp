/*
 * Writes a picture's BMP file and queues the encoded bytes when that fails, oldest first.
 * RetryUnsavedPictures later empties the queue, and the station is told of each picture that
 * leaves it, written or dropped.
 */
#include "acquisition/station/unsaved_pictures.h"

#include "acquisition/station/station_log.h"
#include "acquisition/station/station_report.h"
#include "picture/bmp_file.h"
#include "platform/replacing_file.h"

namespace tolma::acquisition {
namespace {

void Drop(Program& program, const UnsavedPicture& picture, int error) {
  program.run.outputFailed = true;
  TellStation(program, UnsavedPictureLine(picture, program.station.input, program.now(), error,
                                          program.station.utc));
}

}  // namespace

int SaveStationBitmap(Program& program, const std::string& path) {
  const std::optional<int> error =
      picture::WriteBitmapFile(path, program.picture, program.bmpFileHeader);
  if (!error) return 0;
  std::deque<UnsavedPicture>& kept = program.run.unsavedPictures;
  // Room is made before the push, so the queue never exceeds its limit. The dropped picture is
  // reported with the error of the newest failure.
  if (kept.size() >= kUnsavedPicturesKept) {
    Drop(program, kept.front(), *error);
    kept.pop_front();
  }
  // The bytes are encoded now, so a retry does not depend on what program.picture holds by then.
  kept.push_back({path, picture::EncodeBitmapFile(program.picture, program.bmpFileHeader)});
  return *error;
}

void RetryUnsavedPictures(Program& program, bool lastChance) {
  std::deque<UnsavedPicture>& kept = program.run.unsavedPictures;
  // The header has no increment: a picture that stays is stepped over, and erase returns the one
  // after a picture that leaves.
  for (auto it = kept.begin(); it != kept.end();) {
    const int error = platform::WriteWholeFile(it->path, it->bytes);
    if (error != 0 && !lastChance) {
      ++it;
      continue;
    }
    if (error != 0) {
      Drop(program, *it, error);
    } else {
      TellStation(program, UnsavedPictureLine(*it, program.station.input, program.now(), 0,
                                              program.station.utc));
    }
    it = kept.erase(it);
  }
}

}  // namespace tolma::acquisition
