#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace tolma::cli {

// A stream into memory: for the texts of one input of a batch, and for a
// trace until its decode is over.
class MemoryStream {
  // Before `file`: open_memstream fills them in.
  char* data_ = nullptr;
  size_t size_ = 0;

 public:
  MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  ~MemoryStream();

  // Closes the stream and hands over what was written; nothing when the
  // stream could not be made or a write failed.
  std::optional<std::string> Take();

  std::FILE* file;  // nullptr when the stream could not be made
};

}  // namespace tolma::cli
