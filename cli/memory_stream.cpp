/*
 * Wraps open_memstream, whose buffer the caller must free after closing the stream.
 */
#include "cli/memory_stream.h"

#include <cstdlib>

namespace tolma::cli {

MemoryStream::MemoryStream() : file(open_memstream(&data_, &size_)) {}

MemoryStream::~MemoryStream() {
  if (file) std::fclose(file);
  std::free(data_);
}

std::optional<std::string> MemoryStream::Take() {
  if (!file) return std::nullopt;
  const bool written = std::ferror(file) == 0;
  // Closing flushes, so data_ and size_ are final only afterwards.
  const bool closed = std::fclose(file) == 0;
  // Keeps the destructor from closing twice.
  file = nullptr;
  if (!written || !closed) return std::nullopt;
  return std::string(data_, size_);
}

}  // namespace tolma::cli
