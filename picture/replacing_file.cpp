/*
 * Create opens a temporary file beside the target, Write appends to it, and Close renames it over
 * the target. The first write error is kept, so later writes do nothing and Close discards the
 * file.
 */
#include "picture/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace tolma::picture {

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    Discard();
  }
}

int ReplacingFile::Create() {
  // Refuse what opening the name itself for writing would refuse.
  if (path_.empty()) return ENOENT;
  struct stat existing {};
  if (::stat(path_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    // Renaming needs rights on the folder, not the file, so a read-only file would be replaced
    // without this check.
    if (::access(path_.c_str(), W_OK) != 0) return errno;
  }
  // The process id keeps two programs saving the same name apart.
  temporary_ = path_ + ".tmp-" + std::to_string(::getpid());
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ < 0 ? errno : 0;
}

int ReplacingFile::Write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size() && writeError_ == 0) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes counts as an I/O error, or the loop might never end.
    if (n <= 0) writeError_ = n < 0 ? errno : EIO;
    if (n > 0) done += static_cast<size_t>(n);
  }
  return writeError_;
}

int ReplacingFile::Close() {
  if (fd_ < 0) return -1;
  const bool closed = ::close(fd_) == 0;
  // Cleared even when the close failed, so the destructor does not close or unlink again.
  fd_ = -1;
  if (closed && writeError_ == 0 && std::rename(temporary_.c_str(), path_.c_str()) == 0) return 0;
  Discard();
  return -1;
}

void ReplacingFile::Discard() {
  ::unlink(temporary_.c_str());
}

}  // namespace tolma::picture
