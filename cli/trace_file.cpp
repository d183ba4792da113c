/*
 * Open claims the file, the decode writes to the memory stream, and Finish copies that text to the
 * file and closes it.
 */
#include "cli/trace_file.h"

#include <cerrno>
#include <span>

namespace tolma::cli {

int TraceFile::Open() {
  if (const int error = file_.Create(); error != 0) return error;
  // A missing stream is reported as lack of memory.
  return text_.file == nullptr ? ENOMEM : 0;
}

int TraceFile::Finish() {
  const std::optional<std::string> text = text_.Take();
  if (!text) return ENOMEM;
  if (const int error =
          file_.Write(std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
      error != 0) {
    return error;
  }
  return file_.Close();
}

}  // namespace tolma::cli
