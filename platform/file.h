#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolma::platform {

// A file by handle, as the program opens, reads and writes its WAV and BMP files.
// Open failures keep errno, which the messages show in the system's words.
class File {
 public:
  enum class Mode { Read, ReadWrite, Create };

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Returns 0, or the errno of the failed open.
  int Open(const std::string& name, Mode mode);
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // Bytes moved, or -1.
  int64_t Read(void* buffer, size_t bytes);
  int64_t Write(const void* buffer, size_t bytes);
  bool Seek(int64_t offset);
  int64_t Size() const;
  // Cuts or extends the file to `bytes`.
  bool Resize(int64_t bytes);
  // 0 on success.
  int Close();
  // The errno of the last failed write, resize or close; 0 when none failed.
  int LastError() const { return lastError_; }

 private:
  int Failed();

  int fd_ = -1;
  int lastError_ = 0;
};

}  // namespace tolma::platform
