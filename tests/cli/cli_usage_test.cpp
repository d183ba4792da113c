// What every command says about how it was called: the one exit-code table in
// each --help, a usage error as one line and where the help is.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/wave_fixture.h"
#include "cli/exit_codes.h"
#include "cli_run.h"

namespace tolma {
namespace {

// The empty entry asks the program itself for help, the others each a command. Their trailing
// space separates them from the --help that is appended.
TEST(CliUsage, EveryHelpEndsWithTheExitCodeTable) {
  const test::CliFolder f("cli-help");
  for (const char* command : {"", "decode ", "convert ", "synth apt ", "standby ", "parameters "}) {
    SCOPED_TRACE(command);
    const test::CliResult r = f.Run(std::string(command) + "--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find(cli::kExitCodesHelp), std::string::npos) << r.out;
  }
}

TEST(CliUsage, AUsageErrorIsOneLineAndWhereTheHelpIs) {
  const test::CliFolder f("cli-usage-line");
  // A good recording makes sure that the cases naming apt.wav fail for their arguments and not for
  // a missing input.
  test::WriteBytes(f.dir / "apt.wav", test::AptRecording(4));
  struct Case {
    const char* args;
    const char* line;
  };
  // The second line points to the help of the command that was used. An unknown command has none,
  // so that case points to the general help.
  const Case cases[] = {
      {"frobnicate", "tolma-cli: unknown command 'frobnicate'\nsee tolma-cli --help\n"},
      {"decode apt.wav --frob",
       "tolma-cli decode: unknown option --frob\nsee tolma-cli decode --help\n"},
      {"decode", "tolma-cli decode: no input file\nsee tolma-cli decode --help\n"},
      {"convert apt.wav",
       "tolma-cli convert: give one input and one output file\n"
       "see tolma-cli convert --help\n"},
      {"synth fm -o x.wav", "tolma-cli synth: say apt or wefax\nsee tolma-cli synth --help\n"},
      {"standby --frob",
       "tolma-cli standby: unknown option --frob\nsee tolma-cli standby --help\n"},
      {"parameters --frob",
       "tolma-cli parameters: unexpected argument --frob\nsee tolma-cli parameters --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::CliResult r = f.Run(c.args);
    EXPECT_EQ(r.exitCode, cli::kExitUsage);
    // The whole error output is compared, so any additional line fails the test, and standard
    // output must stay empty for scripts that read it.
    EXPECT_EQ(r.err, c.line);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tolma
