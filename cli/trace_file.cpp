#include "cli/trace_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/replacing_file.h"

namespace tolma::cli {

TraceFile::~TraceFile() {
  if (stream_ == nullptr) return;
  std::fclose(stream_);
  if (writing_ != path_) ::unlink(writing_.c_str());
}

int TraceFile::Open() {
  if (const int refusal = platform::WriteRefusal(path_); refusal != 0) return refusal;
  writing_ = platform::WritingNameFor(path_);
  stream_ = std::fopen(writing_.c_str(), "w");
  return stream_ == nullptr ? errno : 0;
}

int TraceFile::Finish() {
  if (stream_ == nullptr) return EBADF;
  const bool written = std::ferror(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  int error = 0;
  if (!written || !closed) {
    error = errno != 0 ? errno : EIO;
  } else if (writing_ != path_ && std::rename(writing_.c_str(), path_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0 && writing_ != path_) ::unlink(writing_.c_str());
  return error;
}

}  // namespace tolma::cli
