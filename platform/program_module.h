#pragma once

#include <string>

namespace tolma::platform {

// Loads one of the program's own modules (the parts that bring large
// libraries, loaded only when used) and returns the address of its entry
// function; null with the reason in `error` when it cannot. Installed, the
// modules sit in the prefix's lib/tolma; in a build folder, in lib/tolma
// beside the programs or one folder up for the tests. A loaded module stays
// for the rest of the run.
void* ProgramModuleEntry(const std::string& file, const std::string& entry, std::string& error);

}  // namespace tolma::platform
