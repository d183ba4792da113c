/*
 * Owns one memfd descriptor, replaced by Create and closed by the destructor. CreateFrom fills it
 * in blocks of 64 KiB; if the copy fails, the file stays open with what was written so far.
 */
#include "platform/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tolma::platform {

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

int MemoryFile::Create() {
  if (fd_ >= 0) ::close(fd_);
  path_.clear();
  fd_ = ::memfd_create("tolma", MFD_CLOEXEC);
  if (fd_ < 0) return errno;
  // The path holds the descriptor's number, so it must not be used after the file is closed or
  // created anew.
  path_ = "/proc/self/fd/" + std::to_string(fd_);
  return 0;
}

int MemoryFile::CreateFrom(int source) {
  if (const int error = Create(); error != 0) return error;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(source, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(fd_, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
  // Copying left the offset at the end; reading through the descriptor has to begin at the start.
  return ::lseek(fd_, 0, SEEK_SET) < 0 ? errno : 0;
}

}  // namespace tolma::platform
