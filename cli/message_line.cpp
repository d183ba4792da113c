/*
 * Turns each line break of a text into a space.
 */
#include "cli/message_line.h"

namespace tolma::cli {

std::string MessageLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

}  // namespace tolma::cli
