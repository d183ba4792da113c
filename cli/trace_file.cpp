#include "cli/trace_file.h"

#include <cerrno>
#include <cstdlib>
#include <span>

namespace tolma::cli {

TraceFile::~TraceFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  std::free(text_);
}

int TraceFile::Open() {
  if (const int error = file_.Create(); error != 0) return error;
  stream_ = open_memstream(&text_, &size_);
  return stream_ == nullptr ? errno : 0;
}

int TraceFile::Finish() {
  if (stream_ == nullptr) return EBADF;
  const bool kept = std::ferror(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!kept || !closed) return ENOMEM;
  if (const int error = file_.Write(std::span(reinterpret_cast<const uint8_t*>(text_), size_));
      error != 0) {
    return error;
  }
  return file_.Close();
}

}  // namespace tolma::cli
