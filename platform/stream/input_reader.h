#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolma::platform::stream {

// The stream device's input: a file or standard input. Reads run on the
// device's thread and may wait for a pipe; another thread can cut such a
// wait short, so that stopping the device never hangs on a silent pipe.
class InputReader {
 public:
  InputReader() = default;
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;
  ~InputReader();

  // "-" is standard input. Returns 0, or the errno of the failure.
  int Open(const std::string& path);
  // Reads from a descriptor its owner keeps open. 0, or the errno.
  int Adopt(int descriptor);
  void Close();
  // Fills up to `size` bytes; fewer only at the end of the input, after a read
  // error, or when interrupted.
  size_t Read(uint8_t* destination, size_t size);
  // The input has no more bytes (its end, or a read error).
  bool Ended() const { return ended_; }
  // errno of a failed read, 0 when none failed.
  int ReadError() const { return readError_; }

  // Any thread: makes the current and every later read return at once.
  void Interrupt();
  // Lets reads wait again.
  void ClearInterrupt();

 private:
  int fd_ = -1;
  bool ownsFd_ = false;
  int wakeFd_ = -1;
  bool ended_ = false;
  int readError_ = 0;
};

}  // namespace tolma::platform::stream
