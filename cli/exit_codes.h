#pragma once

namespace tolma::cli {

// The exit codes of every command, chosen from what the run returned.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoPicture = 1;    // the input held no picture line; nothing written
inline constexpr int kExitUsage = 2;        // the command line or its parameters
inline constexpr int kExitInput = 3;        // the input (or the device) was refused
inline constexpr int kExitOutput = 4;       // an output could not be written
inline constexpr int kExitPictureFull = 5;  // written, but filled before the recording ended

// The same table in every --help.
inline constexpr const char* kExitCodesHelp =
    "Exit codes (the same for every command):\n"
    "  0  done\n"
    "  1  no picture line was decoded; nothing written\n"
    "  2  usage error, parameters that cannot make a picture, or an output that\n"
    "     is an input or another output (nothing is written)\n"
    "  3  the input or the sound card was refused or could not be read\n"
    "  4  an output could not be written\n"
    "  5  the picture was written, but it filled before the recording ended\n"
    "With several inputs decode exits with the most serious code of theirs,\n"
    "from the most serious: 4 3 2 1 5 0.\n";

// The more serious of two codes, as a batch reports them: a cut-off picture
// is still a picture, so it ranks below every failure.
constexpr int WorseExit(int a, int b) {
  const auto rank = [](int code) {
    return code == kExitPictureFull ? 1 : code == kExitOk ? 0 : code + 1;
  };
  return rank(a) >= rank(b) ? a : b;
}

}  // namespace tolma::cli
