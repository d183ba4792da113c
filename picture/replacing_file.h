#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace tolma::picture {

// A file written under a temporary name in its own folder and renamed to its
// real name only when every byte is written and closed, so a failed write
// never leaves half a file behind.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // An unfinished file is discarded.
  ~ReplacingFile();

  // 0, or the errno of the failed create. An existing file that may not be
  // written is refused as opening it for writing would be.
  int Create();
  // 0, or the errno of the failed write.
  int Write(std::span<const uint8_t> bytes);
  // 0 once the file stands under its name; -1 when a write, the close or the
  // rename failed, and then nothing of it is left.
  int Close();

 private:
  void Discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int writeError_ = 0;
};

}  // namespace tolma::picture
