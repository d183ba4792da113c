#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/decode_harness.h"
#include "support/test_paths.h"

namespace tolma::test {

struct CliResult {
  int exitCode = -1;  // 128 + n when a signal ended it
  std::string out;
  std::string err;

  int ErrLines() const {
    int n = 0;
    for (char c : err) n += c == '\n';
    return n;
  }
  bool SanitizerSpoke() const {
    return err.find("Sanitizer") != std::string::npos ||
           err.find("runtime error") != std::string::npos;
  }
};

// A working folder for tolma-cli and a separate one for what it prints, so
// that the working folder holds only what the program wrote.
struct CliFolder {
  explicit CliFolder(const std::string& name) : dir(TempDir(name)), io(TempDir(name + "-io")) {}

  CliResult Run(const std::string& args) const {
    const std::string command = "cd '" + dir.string() + "' && '" + CliPath() + "' " + args + " >'" +
                                (io / "out").string() + "' 2>'" + (io / "err").string() + "'";
    const int status = std::system(command.c_str());
    CliResult r;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    const auto out = ReadBytes((io / "out").string());
    const auto err = ReadBytes((io / "err").string());
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
  }

  // The files in the working folder, by name.
  std::vector<std::string> Files() const { return FilesIn(dir); }

  std::filesystem::path dir;
  std::filesystem::path io;
};

// The number after "name": in a JSON line; nan when absent or null.
inline double JsonNumber(const std::string& json, const std::string& name) {
  const size_t at = json.find("\"" + name + "\":");
  double value = 0;
  if (at == std::string::npos ||
      std::sscanf(json.c_str() + at + name.size() + 3, "%lf", &value) != 1)
    return std::nan("");
  return value;
}

// The repository's example tolma.dat, quoted for a command line.
inline std::string ExampleConfiguration() {
  return "'" + (std::filesystem::path(TOLMA_SOURCE_DIR) / "tolma.dat").string() + "'";
}

// The stamps of the files in a folder of the working folder, each checked to
// be an automatic name "MMDDHHMM.<kind>" or, for a later picture of the same
// minute, "MMDDHHMM-N.<kind>"; in the order of the day (05231430,
// 05231430-2, 05231431), which is not the order of the names.
inline std::vector<std::string> Stamps(const CliFolder& f, const std::string& kind) {
  const auto digits = [](const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::vector<std::string> stamps;
  for (const std::string& file : FilesIn(f.dir / kind)) {
    const std::string stamp = file.substr(0, file.rfind('.'));
    const std::string minute = stamp.substr(0, 8);
    const bool suffixOk = stamp.size() == 8 || (stamp.size() > 9 && stamp[8] == '-' &&
                                                digits(stamp.substr(9)) && stamp[9] != '0');
    EXPECT_TRUE(minute.size() == 8 && digits(minute) && suffixOk && file == stamp + "." + kind)
        << kind << "/" << file;
    stamps.push_back(stamp);
  }
  const auto dayOrder = [](const std::string& stamp) {
    return std::pair(stamp.substr(0, 8), stamp.size() > 9 ? std::stoi(stamp.substr(9)) : 1);
  };
  std::sort(stamps.begin(), stamps.end(),
            [&](const std::string& a, const std::string& b) { return dayOrder(a) < dayOrder(b); });
  return stamps;
}

// The fields of a BMP file that the tests look at.
struct Bmp {
  std::vector<uint8_t> bytes;
  uint32_t Get32(size_t at) const {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
  }
  int32_t Width() const { return static_cast<int32_t>(Get32(18)); }
  int32_t Height() const { return static_cast<int32_t>(Get32(22)); }
  int Bits() const { return bytes[28] | (bytes[29] << 8); }
  uint32_t Stride() const { return ((static_cast<uint32_t>(Width()) * Bits() + 31) / 32) * 4; }
  // Signature, sizes and offsets agree with each other and with the file.
  bool Consistent() const {
    return bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M' && Get32(2) == bytes.size() &&
           Get32(10) == 54 + 4u * (1u << Bits()) &&
           Get32(10) + Stride() * static_cast<uint32_t>(Height()) == bytes.size() &&
           Get32(34) == Stride() * static_cast<uint32_t>(Height());
  }
  // The colour-table index of a pixel; rows count from the bottom.
  int Index(int x, int row) const {
    const size_t at =
        Get32(10) + static_cast<size_t>(row) * Stride() + static_cast<size_t>(x) * Bits() / 8;
    const int shift = 8 - Bits() - (x * Bits()) % 8;
    return (bytes[at] >> shift) & ((1 << Bits()) - 1);
  }
  // Red, green and blue of a colour-table entry.
  std::array<uint8_t, 3> Colour(int index) const {
    const size_t at = 54 + 4 * static_cast<size_t>(index);
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

}  // namespace tolma::test
