/*
 * Builds one ordered list of changes from the command line, with the current folder's file put in
 * front when no --config is given, and applies it in a single call. The source reported to the
 * caller is filled in on the way.
 */
#include "cli/configuration_source.h"

#include <algorithm>
#include <filesystem>

namespace tolma::cli {

std::optional<std::string> LoadConfiguration(const std::vector<ParameterChange>& changes,
                                             Parameters& out, ConfigurationSource& source) {
  using Kind = ParameterChange::Kind;
  source = {};
  std::vector<ParameterChange> applied;
  const auto given = std::find_if(changes.begin(), changes.end(),
                                  [](const ParameterChange& c) { return c.kind == Kind::Config; });
  if (given != changes.end()) {
    // The first --config is the one reported; later ones are still applied in their turn below.
    source.file = given->text;
  } else {
    // With an error code, a failed look-up counts as no file instead of throwing.
    std::error_code ignored;
    if (std::filesystem::exists(kCurrentFolderConfiguration, ignored)) {
      applied.push_back({Kind::Config, kCurrentFolderConfiguration});
      source.file = kCurrentFolderConfiguration;
      source.foundInCurrentFolder = true;
    }
  }
  bool fileRead = !applied.empty();
  for (const ParameterChange& change : changes) {
    // Order matters: "--config F --preset A" passes, while "--preset A --config F" is refused.
    if (change.kind == Kind::Config) fileRead = true;
    if (change.kind == Kind::Preset && !fileRead) {
      return "--preset " + change.text +
             " needs the presets of a configuration file: give --config FILE before it, or run "
             "where a " +
             kCurrentFolderConfiguration + " is";
    }
    applied.push_back(change);
  }
  if (auto error = ApplyParameterChanges(applied, out)) return error;
  // A tolma.dat found here was not named for this run: its block, as the
  // default one, grows to hold the whole recording.
  if (given != changes.end()) out.bitmapKBytesGiven = true;
  return std::nullopt;
}

}  // namespace tolma::cli
