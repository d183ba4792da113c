/*
 * Replaces a file by writing a sibling and renaming it; staying in the same folder keeps both
 * names on one file system, which rename needs.
 */
#include "registration/replacing_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tolma::registration {
namespace {

int WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that makes no progress becomes EIO, so the loop cannot spin forever.
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

int ReplaceFileWithText(const std::string& path, std::string_view text) {
  // The process id keeps two programs registering at once apart.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = WriteAll(fd, text);
  // Close can report a late write error, but an earlier error takes precedence.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  // The error is already saved, so unlink may change errno.
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace tolma::registration
