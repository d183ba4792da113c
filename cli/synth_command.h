#pragma once

namespace tolma::cli {

// tolma-cli synth apt|wefax [options] -o OUT.wav [--truth OUT.pgm]. argv[0] is
// "synth". Returns 0, 2 for a usage error or 3 for a failed read or write.
int RunSynth(int argc, char** argv);

}  // namespace tolma::cli
