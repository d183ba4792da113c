#pragma once

#include <string>

namespace tolma::platform {

// An anonymous file in memory. While it lives it has a path
// (/proc/self/fd/N), so whatever opens files by name reads, sizes and seeks
// it as any other file; nothing appears in the file system.
class MemoryFile {
 public:
  MemoryFile() = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile();

  // A new empty file in place of any before; 0, or the errno of the failure.
  int Create();
  // Creates the file and copies all that the descriptor source gives until
  // its end into it (for standard input); 0, or the errno of the failure.
  int CreateFrom(int source);

  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace tolma::platform
