#pragma once

#include <string>
#include <string_view>

namespace tolma::registration {

// Writes the text under a temporary name beside `path` and renames it over
// `path`, so an existing file of that name is replaced whole or not at all.
// Returns 0, or the errno of the step that failed (nothing is left behind).
int ReplaceFileWithText(const std::string& path, std::string_view text);

}  // namespace tolma::registration
