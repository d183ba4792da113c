#include "acquisition/station/leftover_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/station/station_log.h"
#include "acquisition/station/station_report.h"
#include "acquisition/wave_header.h"
#include "platform/file.h"
#include "platform/replacing_file.h"

namespace tolma::acquisition {
namespace {

// The folders a station writes into: stand-by's in the current folder, or a
// chart station's own with its rejected/ and thumbs/.
std::vector<std::string> StationFolders(const Program& program) {
  if (program.chartStation == nullptr) return {"wav", "bmp", "rejected"};
  const std::string dir = program.chartStation->Folder();
  return {dir, dir + "/" + program.station.rejectedFolder, dir + "/thumbs"};
}

// Finishes a recording cut short: the header it was created with says the
// sample width; the data is what follows it, in whole samples. The number
// of data bytes, or -1 with errno in `error` when it holds no recording.
int64_t MendRecording(const std::string& path, int& error) {
  platform::File file;
  if ((error = file.Open(path, platform::File::Mode::ReadWrite)) != 0) return -1;
  WaveHeader header{};
  const int64_t size = file.Size();
  const uint16_t bytes = file.Read(header.data(), header.size()) == kWaveHeaderBytes
                             ? HeaderBlockAlignment(header)
                             : uint16_t{0};
  if (!HasWaveSignature(header) || (bytes != 1 && bytes != 2)) {
    error = EINVAL;
    return -1;
  }
  const int64_t data = std::min<int64_t>((size - kWaveHeaderBytes) / bytes * bytes, INT32_MAX);
  header = BuildWaveHeader(bytes, static_cast<int32_t>(data));
  const bool written = file.Seek(0) && file.Write(header.data(), header.size()) >= 0 &&
                       file.Resize(kWaveHeaderBytes + data) && file.Close() == 0;
  error = written ? 0 : file.LastError();
  return written ? data : -1;
}

bool IsRecording(const std::string& path) {
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
}

// A recording is recovered under its name; a picture, or a recording that
// cannot be mended, is removed: it would only be found again.
Leftover Finish(const std::string& from, const std::string& path) {
  Leftover l{.outcome = Leftover::Outcome::Removed, .path = path, .from = from, .why = {}};
  if (std::error_code ignored; IsRecording(path) && std::filesystem::exists(path, ignored)) {
    l.outcome = Leftover::Outcome::Left;
    l.why = "its name is taken by another file";
    return l;
  }
  if (!IsRecording(path)) {
    l.why = "a picture left half written";
  } else if (int error = 0; MendRecording(from, error) < 0) {
    l.why = std::string("a recording that cannot be mended: ") + std::strerror(error);
  } else if (std::rename(from.c_str(), path.c_str()) != 0) {
    l.why = std::string("a recording that cannot take its name: ") + std::strerror(errno);
  } else {
    l.outcome = Leftover::Outcome::Recovered;
    return l;
  }
  std::remove(from.c_str());
  return l;
}

// "Recovered wav/05231430.wav, cut short by an earlier run", ...
std::string LeftoverTitle(const Leftover& l) {
  switch (l.outcome) {
    case Leftover::Outcome::Recovered:
      return "Recovered " + l.path + ", cut short by an earlier run";
    case Leftover::Outcome::Removed:
      return "Removed " + l.from + ": " + l.why;
    case Leftover::Outcome::Left:
      return "Left " + l.from + ": " + l.why;
  }
  return {};
}

}  // namespace

void FinishLeftovers(Program& program) {
  for (const std::string& folder : StationFolders(program)) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      names.push_back(entry.path().filename().string());
    }
    for (const std::string& name : names) {
      const std::optional<platform::WritingName> writing = platform::ParseWritingName(name);
      if (!writing || platform::ProcessRuns(writing->processId)) continue;
      const std::string leftover = folder + "/" + name;
      const std::string path = folder + "/" + writing->path;
      const Leftover l = Finish(leftover, path);
      TellStation(program,
                  LeftoverLine(l, program.station.input, program.now(), program.station.utc));
      program.window.SetTitle(LeftoverTitle(l));
    }
  }
}

}  // namespace tolma::acquisition
