/*
 * Gives a conversion its file on disk: it opens a working file, lets ConvertRecording fill it,
 * closes it and renames it to the final name. Each later step runs only if the earlier ones
 * succeeded. When the working name equals the output name, the file is written in place, with
 * neither rename nor removal.
 */
#include "conversion/converted_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/replacing_file.h"

namespace tolma::conversion {
namespace {

ConversionResult OutputFailed(ConversionResult r, const char* step, int error) {
  r.failure = ConversionFailure::Output;
  r.message = std::string(step) + ": " + std::strerror(error);
  return r;
}

}  // namespace

ConversionResult ConvertToFile(const std::string& inputPath, const std::string& outputPath,
                               const ConversionOptions& options) {
  const std::string temporary = platform::WritingNameFor(outputPath);
  const bool inPlace = temporary == outputPath;
  // O_EXCL: never write into a file that happens to have the temporary's name.
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (inPlace ? 0 : O_EXCL), 0666);
  // Returns without unlinking: if O_EXCL refused the name, the file there belongs to someone else.
  if (fd < 0) return OutputFailed({}, "cannot create", errno);
  ConversionResult r = ConvertRecording(inputPath, fd, options);
  // Some file systems report a failed write only at close, so its result counts, but it does not
  // displace an earlier failure.
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (r.failure == ConversionFailure::None && closed != 0)
    r = OutputFailed(r, "cannot write", closed);
  if (r.failure == ConversionFailure::None && !inPlace &&
      std::rename(temporary.c_str(), outputPath.c_str()) != 0)
    r = OutputFailed(r, "cannot rename the finished file to this name", errno);
  if (r.failure != ConversionFailure::None && !inPlace) ::unlink(temporary.c_str());
  return r;
}

}  // namespace tolma::conversion
