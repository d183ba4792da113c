/*
 * Turns one recording into the WAV file the decoder reads, and reports the outcome as an exit code
 * plus lines on stderr. RunConvert goes from parsing to opening the input, checking the output
 * against it, converting and reporting, and the first step that fails ends the run. The input must
 * be opened before the output check, which compares against the opened input's identity. The
 * helpers for exit codes and the clipping warning are shared with the decode path, which also
 * converts recordings.
 */
#include "cli/convert_command.h"

#include <cstdio>
#include <optional>

#include "cli/exit_codes.h"
#include "cli/output_checks.h"
#include "cli/standard_input.h"
#include "cli/usage_error.h"
#include "conversion/converted_file.h"

namespace tolma::cli {
namespace {

constexpr const char* kConvertUsage =
    "usage: tolma-cli convert IN|- OUT.wav [--bits 8|16] [--channel N]\n"
    "\n"
    "Turns a recording of any sampling rate and format that libsndfile reads (WAV of\n"
    "any layout, FLAC, Ogg, AIFF, ...) into the 11025 Hz mono WAV file the program\n"
    "decodes: one channel is taken, resampled to 11025 Hz (high quality) and\n"
    "rounded to whole samples; louder than full scale is clipped and counted.\n"
    "A recording already at 11025 Hz keeps its samples exactly. The input - is\n"
    "standard input.\n"
    "\n"
    "  --bits 8|16   bits a sample of OUT.wav (default 16)\n"
    "  --channel N   the channel to take, counting from 1 (default 1)\n"
    "\n"
    "No such channel in the input is a usage error.\n"
    "\n";

struct ConvertOptions {
  std::string input;
  std::string output;
  conversion::ConversionOptions conversion;
};

// Accepts text only when the number uses all of it: %n stores how many characters were read, so
// "8x" gives 1 against a size of 2 and is refused. %n does not count towards the result of sscanf,
// hence the comparison with 1.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%d%n", &value, &consumed) != 1) return std::nullopt;
  if (static_cast<size_t>(consumed) != text.size()) return std::nullopt;
  return value;
}

// The one-line reason of a usage error, or empty.
std::string ParseConvertOptions(const std::vector<std::string>& args, ConvertOptions& o) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--bits" || a == "--channel") {
      if (i + 1 >= args.size()) return "option " + a + " needs a value";
      // Taking the next argument here, whatever it looks like, lets "--channel -1" reach the range
      // check below instead of being reported as an unknown option. When an option is repeated,
      // the last value wins.
      const std::optional<int> n = WholeNumber(args[++i]);
      if (a == "--bits") {
        // An empty optional is unequal to both 8 and 16, so text that is no number is refused here
        // too, and *n below is reached only with a value.
        if (n != 8 && n != 16) return "--bits takes 8 or 16, not '" + args[i] + "'";
        o.conversion.bitsPerSample = *n;
      } else {
        if (!n || *n < 1) return "--channel takes a channel number from 1, not '" + args[i] + "'";
        o.conversion.channel = *n;
      }
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return "unknown option " + a;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return "give one input and one output file";
  o.input = files[0];
  o.output = files[1];
  // The header is written last, so the output must be a file that can be sought.
  if (o.output == kStandardInput) return "the output must be a file, not standard output";
  return {};
}

}  // namespace

// The switch has no default, so a compiler can warn when a new failure kind is not handled; the
// return after it covers values outside the enumeration.
int ConversionExitCode(conversion::ConversionFailure failure) {
  switch (failure) {
    case conversion::ConversionFailure::None:
      return kExitOk;
    case conversion::ConversionFailure::Channel:
      return kExitUsage;
    case conversion::ConversionFailure::Input:
      return kExitInput;
    case conversion::ConversionFailure::Output:
      return kExitOutput;
  }
  return kExitInput;
}

std::string ClippingWarning(const conversion::ConversionResult& r) {
  if (r.clippedSamples == 0) return {};
  return std::to_string(r.clippedSamples) + " of " + std::to_string(r.samples) +
         " samples were beyond full scale and clipped";
}

int RunConvert(const std::vector<std::string>& args) {
  if (AsksForHelp(args)) return PrintHelp(kConvertUsage);
  ConvertOptions o;
  if (const std::string error = ParseConvertOptions(args, o); !error.empty())
    return UsageError("convert", error);
  const std::string inputName = InputName(o.input);
  OpenedInput input;
  if (const std::string error = input.Open(o.input); !error.empty()) {
    std::fprintf(stderr, "tolma-cli convert: %s\n", error.c_str());
    return kExitInput;
  }
  const std::vector<NamedOutput> outputs{{"the output", o.output}};
  // Both output checks come before ConvertToFile, so a refused run ends before the conversion
  // starts. A clash counts as a usage error, an unwritable output as an output error.
  if (auto clash = OutputClash(outputs, {{inputName, input.Identity()}})) {
    std::fprintf(stderr, "tolma-cli convert: %s; nothing written\n", clash->c_str());
    return kExitUsage;
  }
  if (auto why = UnwritableOutput(outputs)) {
    std::fprintf(stderr, "tolma-cli convert: %s\n", why->c_str());
    return kExitOutput;
  }
  const conversion::ConversionResult r =
      conversion::ConvertToFile(input.Path(), o.output, o.conversion);
  if (r.failure != conversion::ConversionFailure::None) {
    // Only an output failure is blamed on the output; a missing channel is reported under the
    // input's name, as is an unreadable input.
    const std::string& named =
        r.failure == conversion::ConversionFailure::Output ? o.output : inputName;
    std::fprintf(stderr, "tolma-cli convert: %s: %s\n", named.c_str(), r.message.c_str());
    return ConversionExitCode(r.failure);
  }
  // Clipping is only a warning: the summary still follows and the exit code stays kExitOk.
  if (const std::string warning = ClippingWarning(r); !warning.empty())
    std::fprintf(stderr, "tolma-cli convert: %s: %s\n", inputName.c_str(), warning.c_str());
  std::fprintf(stderr,
               "tolma-cli convert: %s: channel %d of %d at %d Hz -> %s: %lld samples at 11025 Hz, "
               "%d-bit\n",
               inputName.c_str(), o.conversion.channel, r.inputChannels, r.inputRate,
               o.output.c_str(), static_cast<long long>(r.samples), o.conversion.bitsPerSample);
  return kExitOk;
}

}  // namespace tolma::cli
