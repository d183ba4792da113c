/*
 * Turns the outcome of one decode into what scripts see: an exit code and a line of JSON. Both the
 * name and the code derive from the same DecodeEnd, so they cannot disagree.
 */
#include "cli/decode_result.h"

#include "base/json_object.h"
#include "cli/exit_codes.h"

namespace tolma::cli {
namespace {

// Scripts read these names, so changing one changes the output format. The switch has no default,
// which lets a compiler warn when a new DecodeEnd is not handled.
const char* EndName(DecodeEnd end) {
  switch (end) {
    case DecodeEnd::EndOfRecording:
      return "end-of-recording";
    case DecodeEnd::PictureFull:
      return "picture-full";
    case DecodeEnd::NoPicture:
      return "no-line-sync";
    case DecodeEnd::ParametersRefused:
      return "parameters-refused";
    case DecodeEnd::InputRefused:
      return "input-refused";
    case DecodeEnd::OutputFailed:
      return "output-failed";
    case DecodeEnd::OutputsRefused:
      return "outputs-refused";
  }
  return "";
}

}  // namespace

// Refused parameters and refused outputs share the usage code; only the name in the JSON tells
// them apart.
int ExitCodeOf(DecodeEnd end) {
  switch (end) {
    case DecodeEnd::EndOfRecording:
      return kExitOk;
    case DecodeEnd::PictureFull:
      return kExitPictureFull;
    case DecodeEnd::NoPicture:
      return kExitNoPicture;
    case DecodeEnd::ParametersRefused:
      return kExitUsage;
    case DecodeEnd::InputRefused:
      return kExitInput;
    case DecodeEnd::OutputFailed:
      return kExitOutput;
    case DecodeEnd::OutputsRefused:
      return kExitUsage;
  }
  return kExitInput;
}

std::string DecodeResultJson(const DecodeResult& r) {
  JsonObject json;
  json.Add("input", r.input).Add("outputs", r.outputs).Add("lines", r.lines);
  json.Add("firstSyncSample", r.firstSyncSample).Add("clockErrorPpm", r.clockErrorPpm);
  acquisition::AddFaxMode(json, r.fax);
  if (r.values) json.Add("values", *r.values);
  // The corners are read on the strength of track alone, so whoever sets track must set corners as
  // well.
  if (r.track) {
    json.Add("track", *r.track).Add("corners", *r.corners);
    json.Add("timeShiftS", r.timeShiftSeconds);
  }
  return json.Add("end", EndName(r.end)).Add("exitCode", ExitCodeOf(r.end)).Text();
}

}  // namespace tolma::cli
