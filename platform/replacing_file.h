#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace tolma::platform {

// The name a file meant for `path` is written under until it is complete: a
// temporary name in its folder ("bmp/05231430.bmp.tolma-4711.part"), or
// `path` itself where that is a device or a pipe, which nothing could
// replace. The process id keeps two programs writing the same name apart,
// and tells a program that looks for what a killed one left.
std::string WritingNameFor(const std::string& path);

// A temporary name of WritingNameFor, taken apart.
struct WritingName {
  std::string path;  // the name the file was meant to get
  int64_t processId = 0;
};
// None for a name that is not one of them.
std::optional<WritingName> ParseWritingName(const std::string& name);

// A process of that id runs (also one of another user).
bool ProcessRuns(int64_t processId);

// 0, or the errno with which opening `path` for writing would be refused: a
// file that is complete under a temporary name must be allowed to replace it,
// and a new one needs a folder that takes files.
int WriteRefusal(const std::string& path);

// A file written under its temporary name and renamed to its real name only
// when every byte is written and closed, so a failed write never leaves half
// a file behind.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // An unfinished file is discarded.
  ~ReplacingFile();

  // 0, or the errno of the failed create (or of WriteRefusal).
  int Create();
  // 0, or the errno of the failed write.
  int Write(std::span<const uint8_t> bytes);
  // 0 once the file stands under its name, else the errno of the write,
  // close or rename that failed, and then nothing of it is left.
  int Close();

 private:
  void Discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int writeError_ = 0;
};

// Writes `bytes` as the whole file at `path` through a ReplacingFile. 0, or
// the errno of the step that failed.
int WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace tolma::platform
