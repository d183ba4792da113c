/*
 * Turns the first thing a station could not write into one line of text. The helpers return an
 * errno value, 0 for success, and CheckStationFiles puts the path before the system's words for
 * it, the log first, then the wanted folders.
 */
#include "acquisition/station/station_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolma::acquisition {
namespace {

int LogRefusal(const std::string& path) {
  // Opening is the whole test: nothing is written, so an existing log keeps its content and a
  // missing one stays behind empty.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int FolderRefusal(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Creating a file in a folder takes search permission as well as write permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> CheckStationFiles(const StationRules& rules, bool saveBitmap,
                                             bool saveWave) {
  if (!rules.logPath.empty()) {
    if (const int error = LogRefusal(rules.logPath); error != 0) {
      return "the station log " + rules.logPath + ": " + std::strerror(error);
    }
  }
  for (const auto& [wanted, folder] : {std::pair{saveWave, "wav"}, {saveBitmap, "bmp"}}) {
    if (!wanted) continue;
    if (const int error = FolderRefusal(folder); error != 0) {
      return std::string(folder) + "/: " + std::strerror(error);
    }
  }
  return std::nullopt;
}

}  // namespace tolma::acquisition
