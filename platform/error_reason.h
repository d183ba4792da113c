#pragma once

#include <string>

namespace tolma::platform {

// The program's file messages close with "DOS Code N", N being the error
// number; this adds what the number means: "DOS Code 2 (No such file or
// directory)". Other texts stay as they are.
std::string WithErrorReason(std::string text);

}  // namespace tolma::platform
