#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "cli/memory_stream.h"
#include "platform/replacing_file.h"

namespace tolma::cli {

// The file of one decode's trace: created at once, so a refusal comes
// before the decode, and written from memory when the decode is over, so
// that it always holds a whole decode.
class TraceFile {
 public:
  explicit TraceFile(std::string path) : file_(std::move(path)) {}

  // 0, or the errno with which the file was refused.
  int Open();
  std::FILE* Stream() const { return text_.file; }
  // 0 once the trace stands under its name, else the errno of what failed.
  int Finish();

 private:
  platform::ReplacingFile file_;
  MemoryStream text_;
};

}  // namespace tolma::cli
