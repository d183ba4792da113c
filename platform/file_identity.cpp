/*
 * Compares files by the device and inode that stat reports, not by how their paths are spelled.
 * SameFile turns to the paths themselves only when neither can be looked up.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <filesystem>

namespace tolma::platform {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

std::optional<FileIdentity> IdentityOf(int descriptor) {
  struct stat st {};
  if (::fstat(descriptor, &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  const std::optional<FileIdentity> second = IdentityOf(b);
  // If just one lookup succeeded, an empty optional is unequal to a filled one, so the answer is
  // false without comparing paths.
  if (first || second) return first == second;
  // Made absolute first: a relative path of which nothing exists stays
  // relative otherwise.
  const auto resolved = [](const std::string& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) return std::filesystem::path(path).lexically_normal();
    const std::filesystem::path resolvedPath = std::filesystem::weakly_canonical(whole, error);
    // When links cannot be resolved the text is still tidied: /a/b/../c compares as /a/c.
    return error ? whole.lexically_normal() : resolvedPath;
  };
  return resolved(a) == resolved(b);
}

}  // namespace tolma::platform
