#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolma::test {

// ../shared beside the project: golden decodes and real recordings. Absent on
// a developer's own machine; tests that need it skip with a message.
std::filesystem::path SharedDir();
bool HaveShared();
// A fresh folder for one test's files.
std::filesystem::path TempDir(const std::string& name);
std::string CliPath();
// The files of a folder, by name, sorted; none when it does not exist.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

}  // namespace tolma::test
