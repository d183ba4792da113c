#pragma once

namespace tolma::cli {

// The exit codes of decode, convert and standby.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoPicture = 1;  // the input held no picture
inline constexpr int kExitUsage = 2;      // the command line or its parameters
inline constexpr int kExitInput = 3;      // the input (or the device) was refused
inline constexpr int kExitOutput = 4;     // an output could not be written

}  // namespace tolma::cli
