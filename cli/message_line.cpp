/*
 * Flattens line breaks first, so WithErrorReason gets the text as one line.
 */
#include "cli/message_line.h"

#include <utility>

#include "platform/error_reason.h"

namespace tolma::cli {

std::string MessageLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return platform::WithErrorReason(std::move(text));
}

}  // namespace tolma::cli
