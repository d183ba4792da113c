/*
 * Reads bytes from a descriptor while a second one, an eventfd, lets another thread break the
 * wait. Read polls both and stops when the eventfd is set, which is not the same as the input
 * having ended. Open and Adopt start afresh through Close, and a descriptor is closed here only if
 * Open opened it.
 */
#include "platform/stream/input_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tolma::platform::stream {

InputReader::~InputReader() {
  Close();
}

int InputReader::Open(const std::string& path) {
  if (path == "-") return Adopt(STDIN_FILENO);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // A directory opens for reading without complaint and would fail only at the first read, so it
  // is refused here.
  const int error = fd < 0 ? errno : fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error == 0) {
    if (const int adopted = Adopt(fd); adopted != 0) {
      close(fd);
      return adopted;
    }
    // Set after Adopt, which clears it.
    ownsFd_ = true;
    return 0;
  }
  if (fd >= 0) close(fd);
  return error;
}

int InputReader::Adopt(int descriptor) {
  Close();
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) return errno;
  fd_ = descriptor;
  ownsFd_ = false;
  ended_ = false;
  readError_ = 0;
  return 0;
}

void InputReader::Close() {
  if (ownsFd_ && fd_ >= 0) close(fd_);
  if (wakeFd_ >= 0) close(wakeFd_);
  // The end flag and read error are left alone, so they can still be asked for after closing.
  fd_ = -1;
  wakeFd_ = -1;
  ownsFd_ = false;
}

size_t InputReader::Read(uint8_t* destination, size_t size) {
  size_t done = 0;
  while (done < size && !ended_ && fd_ >= 0) {
    pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      readError_ = errno;
      ended_ = true;
      break;
    }
    // The eventfd is not read here, so it stays set and later reads return at once until
    // ClearInterrupt. Input that is ready stays unread.
    if (waits[1].revents != 0) break;
    const ssize_t got = read(fd_, destination + done, size - done);
    if (got < 0) {
      // A descriptor in non-blocking mode may have nothing after all; poll then waits again.
      if (errno == EINTR || errno == EAGAIN) continue;
      readError_ = errno;
      ended_ = true;
    } else if (got == 0) {
      ended_ = true;
    } else {
      done += static_cast<size_t>(got);
    }
  }
  return done;
}

void InputReader::Interrupt() {
  const uint64_t one = 1;
  // A failed write means the counter is already set, which wakes the reader too.
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void InputReader::ClearInterrupt() {
  uint64_t count = 0;
  // Nothing to read means no interrupt was pending.
  [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
}

}  // namespace tolma::platform::stream
