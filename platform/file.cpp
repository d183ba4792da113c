/*
 * Wraps one POSIX descriptor, with -1 for none, and closes it on reopening, move assignment and
 * destruction. Read and Write loop because the system may move fewer bytes than asked. Failed
 * writes, resizes and closes go through Failed, which keeps errno for LastError; reads and seeks
 * report only by their return value.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tolma::platform {

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lastError_(std::exchange(other.lastError_, 0)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    lastError_ = std::exchange(other.lastError_, 0);
  }
  return *this;
}

File::~File() {
  Close();
}

int File::Open(const std::string& name, Mode mode) {
  Close();
  // Cleared after Close, so that an error in closing the previous file is not taken for one of the
  // new file.
  lastError_ = 0;
  int flags = O_RDONLY;
  if (mode == Mode::ReadWrite) flags = O_RDWR;
  if (mode == Mode::Create) flags = O_WRONLY | O_CREAT | O_TRUNC;
  fd_ = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0) return errno;
  // A folder opens for reading on Linux but is no file to read.
  struct stat st {};
  if (mode == Mode::Read && ::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    Close();
    return EISDIR;
  }
  return 0;
}

int64_t File::Read(void* buffer, size_t bytes) {
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < bytes) {
    const ssize_t n = ::read(fd_, out + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // The end of the file gives a short count, not an error: 100 bytes asked of a 60-byte file
    // return 60.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Write(const void* buffer, size_t bytes) {
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < bytes) {
    const ssize_t n = ::write(fd_, in + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed();
    // A write that takes nothing is a full disk that did not say so.
    if (n == 0) {
      // A write that returns 0 sets no errno, and Failed copies errno.
      errno = ENOSPC;
      return Failed();
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool File::Seek(int64_t offset) {
  return ::lseek(fd_, offset, SEEK_SET) == offset;
}

int64_t File::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::Resize(int64_t bytes) {
  if (::ftruncate(fd_, bytes) == 0) return true;
  Failed();
  return false;
}

int File::Close() {
  if (fd_ < 0) return 0;
  const int rc = ::close(fd_);
  // Dropped even when close fails: Linux has freed the number by then, and a second close could
  // hit another file.
  fd_ = -1;
  return rc == 0 ? 0 : Failed();
}

// Call it right after the failed system call, before anything else can change errno.
int File::Failed() {
  lastError_ = errno;
  return -1;
}

}  // namespace tolma::platform
