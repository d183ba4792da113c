/*
 * Looks for the last "DOS Code " in a message and, if one to four digits and nothing else follow
 * it, appends strerror's text for that number.
 */
#include "platform/error_reason.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tolma::platform {

std::string WithErrorReason(std::string text) {
  constexpr std::string_view kCode = "DOS Code ";
  const size_t at = text.rfind(kCode);
  if (at == std::string::npos) return text;
  const std::string number = text.substr(at + kCode.size());
  // The limit of four digits keeps atoi within int.
  const bool digits = !number.empty() && number.size() <= 4 &&
                      number.find_first_not_of("0123456789") == std::string::npos;
  if (digits) text += " (" + std::string(std::strerror(std::atoi(number.c_str()))) + ")";
  return text;
}

}  // namespace tolma::platform
