#pragma once

#include <string>

namespace tolma::picture {

// The name Save as proposes from a bitmap or recording name: its base name
// (after the last / or \, up to the first .) with .bmp, unless the base name
// already has 50 characters or more.
std::string ProposedBitmapName(const std::string& name);

}  // namespace tolma::picture
