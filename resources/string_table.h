#pragma once

#include <string_view>

namespace tolma::resources {

// The program's texts by number; an unknown number gives an empty text.
std::string_view LoadString(int id);

}  // namespace tolma::resources
