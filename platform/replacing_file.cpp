/*
 * Writes a file under a temporary name beside its target and renames it into place once complete.
 * The order is Create, any number of Writes, then Close; leaving out Close makes the destructor
 * throw the file away. Errors travel as errno values with 0 for success, and a write error is
 * remembered until Close, which then discards instead of renaming.
 */
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace tolma::platform {
namespace {

constexpr const char* kWritingMark = ".tolma-";
constexpr const char* kWritingEnd = ".part";

}  // namespace

std::string WritingNameFor(const std::string& path) {
  struct stat existing {};
  // stat follows symbolic links, so a link to a device also counts as the device and is written
  // directly.
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return path;
  return path + kWritingMark + std::to_string(::getpid()) + kWritingEnd;
}

std::optional<WritingName> ParseWritingName(const std::string& name) {
  // The last mark is the one that counts, so a target name that itself contains the mark still
  // parses. For "a.bmp.tolma-4711.part", mark is 5, digits 12 and end 16, giving "a.bmp" and 4711.
  const size_t mark = name.rfind(kWritingMark);
  const size_t end = name.size() - std::strlen(kWritingEnd);
  // For a name shorter than the ending, end has wrapped around; the size test must therefore come
  // before compare uses it.
  if (mark == std::string::npos || mark == 0 || name.size() < std::strlen(kWritingEnd) ||
      name.compare(end, std::string::npos, kWritingEnd) != 0) {
    return std::nullopt;
  }
  const size_t digits = mark + std::strlen(kWritingMark);
  int64_t id = 0;
  const auto [stop, error] = std::from_chars(name.data() + digits, name.data() + end, id);
  if (error != std::errc() || stop != name.data() + end || digits == end || id <= 0) {
    return std::nullopt;
  }
  return WritingName{name.substr(0, mark), id};
}

bool ProcessRuns(int64_t processId) {
  // Signal 0 delivers nothing and only tests for the process. EPERM means it exists but may not be
  // signalled.
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

int WriteRefusal(const std::string& path) {
  if (path.empty()) return ENOENT;
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    // A rename needs rights on the folder only, so without this test a write-protected file would
    // be replaced.
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  // A new file needs a folder that takes it; the temporary name lives there too.
  const size_t slash = path.rfind('/');
  // The slash is kept so that "/x" gives "/" and not an empty folder name.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    Discard();
  }
}

int ReplacingFile::Create() {
  if (const int refusal = WriteRefusal(path_); refusal != 0) return refusal;
  temporary_ = WritingNameFor(path_);
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ < 0 ? errno : 0;
}

int ReplacingFile::Write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  // write may take only part of the bytes, so the loop continues from there. After the first
  // error, later calls write nothing and return that same error.
  while (done < bytes.size() && writeError_ == 0) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) writeError_ = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<size_t>(n);
  }
  return writeError_;
}

int ReplacingFile::Close() {
  if (fd_ < 0) return EBADF;
  int error = ::close(fd_) == 0 ? writeError_ : errno;
  fd_ = -1;
  // Renaming comes after the close, because close can still report a failed write. A device
  // written directly has nothing to rename.
  if (error == 0 && temporary_ != path_ && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) Discard();
  return error;
}

void ReplacingFile::Discard() {
  // When both names are equal the target is a device or pipe, which must not be unlinked.
  if (temporary_ != path_) ::unlink(temporary_.c_str());
}

int WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  ReplacingFile file(path);
  if (const int error = file.Create(); error != 0) return error;
  // On this early return the destructor closes and removes the temporary file.
  if (const int error = file.Write(bytes); error != 0) return error;
  return file.Close();
}

}  // namespace tolma::platform
