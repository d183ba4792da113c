/*
 * Builds up the parameters from a list of configuration files, presets and single values. Each
 * change works on what the ones before it left, so a configuration file has to come before a
 * preset that is to be taken from it. The first failure stops the run, and the changes already
 * made stay in out.
 */
#include "cli/parameter_changes.h"

#include <algorithm>

#include <strings.h>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "config/configuration_file.h"
#include "config/parameter_names.h"
#include "platform/file.h"

namespace tolma::cli {
namespace {

std::optional<std::string> ReadConfig(const std::string& path, Parameters& out) {
  platform::File file;
  const auto refused = [&path](int error) {
    return "cannot read the configuration file " + path + ": " + std::strerror(error);
  };
  if (const int error = file.Open(path, platform::File::Mode::Read); error != 0) {
    return refused(error);
  }
  // Only the first 8192 bytes of the file count.
  std::string text(8192, '\0');
  const int64_t read = file.Read(text.data(), text.size());
  if (read < 0) return refused(errno);
  text.resize(static_cast<size_t>(read));
  // The parser starts from the current values, and only the settings, the presets and audio16Bit
  // are taken back; the other parameters stay as they are.
  config::Configuration start;
  start.settings = out.settings;
  start.presets = out.presets;
  start.audio16Bit = out.parameters.audio16Bit;
  const config::Configuration c = config::ParseConfiguration(text, start);
  out.settings = c.settings;
  out.presets = c.presets;
  out.parameters.audio16Bit = c.audio16Bit;
  return std::nullopt;
}

// Names are tried first, ignoring case, so a preset named "3" wins over the number 3. Presets
// without a name can be reached only by number.
std::optional<int> PresetIndex(const std::string& text, const config::PresetTable& presets) {
  for (int i = 0; i < config::kPresetCount; ++i) {
    const config::Preset& p = presets[static_cast<size_t>(i)];
    if (p.NameLength() > 0 && strcasecmp(p.NameText(), text.c_str()) == 0) return i;
  }
  // At most two characters, both digits, keep std::stoi from throwing: "7" and "07" give 7, while
  // "007" is refused.
  if (!text.empty() && text.size() <= 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
      std::isdigit(static_cast<unsigned char>(text.back()))) {
    const int n = std::stoi(text);
    if (n < config::kPresetCount) return n;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ApplyParameterChanges(const std::vector<ParameterChange>& changes,
                                                 Parameters& out) {
  for (const ParameterChange& change : changes) {
    switch (change.kind) {
      case ParameterChange::Kind::Config:
        if (auto error = ReadConfig(change.text, out)) return error;
        break;
      case ParameterChange::Kind::Preset: {
        const std::optional<int> index = PresetIndex(change.text, out.presets);
        if (!index) return "no preset '" + change.text + "' (a number 0..11 or a preset's name)";
        config::ApplyPreset(out.presets, *index, out.parameters, out.selection);
        break;
      }
      case ParameterChange::Kind::Set: {
        const size_t eq = change.text.find('=');
        if (change.text.substr(0, eq) == "bitmapKBytes") out.bitmapKBytesGiven = true;
        if (auto error =
                config::SetNamedValue(change.text.substr(0, eq), change.text.substr(eq + 1),
                                      out.parameters, out.settings)) {
          return error;
        }
        break;
      }
    }
  }
  return std::nullopt;
}

bool SetsByName(const std::vector<ParameterChange>& changes, const std::string& name) {
  return std::any_of(changes.begin(), changes.end(), [&name](const ParameterChange& c) {
    // The "=" belongs to the test, so that "fm" does not match "fmMode=1"; rfind from 0 looks only
    // at the start of the text.
    return c.kind == ParameterChange::Kind::Set && c.text.rfind(name + "=", 0) == 0;
  });
}

}  // namespace tolma::cli
