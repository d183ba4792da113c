/*
 * Feeds one text to the configuration parser and then, line by line, to the name=value setter. The
 * same parameter set passes through the presets in index order and on to the named values, so a
 * later step works on what the earlier ones left. IocValue and MaxPictureLines run after each
 * stage.
 */
#include <string_view>

#include "config/configuration_file.h"
#include "config/parameter_names.h"
#include "config/parameter_set.h"
#include "fuzz/fuzz_inputs.h"

namespace tolma::fuzz {
namespace {

// Every line of the text that holds a '=' as a --set name=value.
void SetNamedValues(std::string_view text, config::ParameterSet& p, config::StartupSettings& s) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (const size_t equals = line.find('='); equals != std::string_view::npos) {
      config::SetNamedValue(line.substr(0, equals), line.substr(equals + 1), p, s);
    }
    // The last line may lack a newline: npos + 1 wraps to 0, which would remove nothing and loop
    // forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

int FuzzConfiguration(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  config::Configuration c = config::ParseConfiguration(text);
  config::ParameterSet p;
  config::PresetSelection selection;
  for (int i = 0; i < config::kPresetCount; ++i) {
    config::ApplyPreset(c.presets, i, p, selection);
    selection.iocValue = config::IocValue(p, selection.iocValue);
    config::MaxPictureLines(p, c.settings.bitmapKBytes);
  }
  SetNamedValues(text, p, c.settings);
  config::IocValue(p, selection.iocValue);
  config::MaxPictureLines(p, c.settings.bitmapKBytes);
  return 0;
}

}  // namespace tolma::fuzz
