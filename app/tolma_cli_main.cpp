/*
 * Passes the command line to tolma::cli::Main and returns its exit code.
 */
#include "cli/cli_main.h"

int main(int argc, char** argv) {
  return tolma::cli::Main(argc, argv);
}
