#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tolma::platform {

// A file as the system knows it, whatever name or link reaches it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file a path names (through links), or none when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The file an open descriptor reads.
std::optional<FileIdentity> IdentityOf(int descriptor);

// Two paths that name one file: the same device and inode when it exists,
// else the same path once made absolute and its links resolved.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tolma::platform
