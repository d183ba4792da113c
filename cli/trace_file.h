#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace tolma::cli {

// The file of one decode's trace. It is written under a temporary name and
// takes its own when the decode is over, so a trace file always holds a
// whole decode.
class TraceFile {
 public:
  explicit TraceFile(std::string path) : path_(std::move(path)) {}
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  // An unfinished trace is discarded.
  ~TraceFile();

  // 0, or the errno of the failed create.
  int Open();
  std::FILE* Stream() const { return stream_; }
  // 0 once the trace stands under its name, else the errno of what failed.
  int Finish();

 private:
  std::string path_;
  std::string writing_;
  std::FILE* stream_ = nullptr;
};

}  // namespace tolma::cli
