/*
 * Turns the words after the command name into StandByOptions in one pass from left to right.
 * ParseStandByOptions offers each word to ParseSharedStandByOption first and tries standby's own
 * words only when that returns false, so the station command can use the shared part too. Values
 * are stored as they are met, and the rules that span several options are checked once the pass is
 * over. The first error ends the parse and may leave the options half filled, so a caller must not
 * use them then.
 */
#include "cli/standby_options.h"

#include "base/number_text.h"

namespace tolma::cli {

// The defaults quoted here (60 seconds, 50 lines) are plain text. The values themselves start out
// in StationRules, so a change there needs one here.
const char* const kStandByUsage =
    "usage: tolma-cli standby (--device NAME | --input FILE|-) [--realtime] [--raw]\n"
    "                         [--subcarrier | --start-tone] [--save-bitmap] [--save-wave]\n"
    "                         [--log FILE] [--json] [--keep-rejected] [--confirm-seconds S]\n"
    "                         [--min-lines N] [--enhanced] [--auto] [--config FILE]\n"
    "                         [--preset N|NAME] [--set name=value]...\n"
    "\n"
    "Waits for a satellite's subcarrier (AM) or a fax start tone, decodes one picture,\n"
    "saves it and its audio under time-stamped names (bmp/MMDDHHMM.bmp and\n"
    "wav/MMDDHHMM.wav in the current folder, bmp/MMDDHHMM-2.bmp for a second picture\n"
    "in the same minute) and waits again, until interrupted (Ctrl-C or SIGTERM) or,\n"
    "with --input, until the input ends. A start is kept only when a picture follows:\n"
    "without phasing or line sync within --confirm-seconds of the start, or with fewer\n"
    "than --min-lines lines at its end, nothing of it is saved. Status texts go to\n"
    "stderr.\n"
    "\n"
    "  --device NAME     capture from this ALSA device (e.g. default, hw:1,0)\n"
    "  --input FILE|-    take the audio from a WAV file (11025 Hz mono, 8 or 16 bit as\n"
    "                    its header says; raw with --raw) or from standard input (raw\n"
    "                    samples: 11025 Hz mono, 8 bit unsigned, or 16 bit signed\n"
    "                    little-endian with audio16Bit=1)\n"
    "  --realtime        pace --input as a sound card would (default: as fast as\n"
    "                    taken; the names of a replayed file then take the time\n"
    "                    from the position in the recording, counted from the\n"
    "                    start of the command)\n"
    "  --raw             --input holds samples without a header\n"
    "  --subcarrier      start at the subcarrier (the default in AM)\n"
    "  --start-tone      start at a fax start tone (the default in FM)\n"
    "  --save-bitmap     save each picture as BMP\n"
    "  --save-wave       save each picture's audio as WAV\n"
    "  --log FILE        append one JSON line a picture to FILE (the station log)\n"
    "  --json            print the same line on standard output\n"
    "  --keep-rejected   move a rejected start's files to rejected/ instead of\n"
    "                    removing them\n"
    "  --confirm-seconds S  phasing or line sync must come within S seconds of audio\n"
    "                    after a start (default 60)\n"
    "  --min-lines N     a picture that ends with fewer lines is rejected (default 50)\n"
    "  --enhanced        decode the pictures with the enhanced receivers (as decode\n"
    "                    --enhanced); fax starts at a start tone or phasing and ends\n"
    "                    at the stop tone as heard against the band's own power,\n"
    "                    whatever the recording level\n"
    "  --auto            weather fax of any mode, as decode --auto: each picture takes\n"
    "                    its lines a minute, IOC, polarity and tuning from its own\n"
    "                    start tone and phasing (implies --enhanced and --start-tone);\n"
    "                    a WAV --input of any rate and format is converted first\n"
    "  --config FILE     read start-up settings and presets from a tolma.dat\n"
    "  --preset, --set   as for decode, in the order given\n"
    "\n"
    "Without --config, tolma.dat in the current folder is read; without either,\n"
    "standby refuses to start: its start and hold counts come from that file.\n"
    "\n"
    "Each picture that ended, saved or rejected, is one JSON object on one line:\n"
    "  event     \"picture\" (saved) or \"rejected\"\n"
    "  input     the device or the recording\n"
    "  outputs   the files saved, or moved to rejected/\n"
    "  lines     picture lines decoded\n"
    "  started, ended   local time, YYYY-MM-DDTHH:MM:SS\n"
    "  startSample, endSample   where in the input its audio began and ended\n"
    "  start     \"subcarrier\", \"start tone 300 Hz\", \"start tone 675 Hz\", \"phasing\"\n"
    "            or \"Active\"\n"
    "  level     the start detector's level that made the start\n"
    "  end       stop-tone, new-chart, signal-lost, picture-full, end-of-input, stand-by,\n"
    "            stop, output-failed, rejected-no-sync or rejected-too-few-lines\n"
    "  firstSyncSample  the input's sample of the first line sync (null: none)\n"
    "  clockErrorPpm    the sample clock's error the lock measured (null: no lock)\n"
    "  lpm, ioc, polarity, offsetHz   an enhanced fax picture's mode as its receiver\n"
    "            found it: lines a minute, IOC, the phasing's polarity (bk-wh or\n"
    "            wh-bk) and the tuning offset\n"
    "  failed    for output-failed: the files that could not be written\n"
    "  why       for a rejected one or a failed one: why, in words\n"
    "A file that cannot be written (a full disk, a folder gone) does not stop the\n"
    "station: a picture whose BMP failed is kept in memory (the last 3) and written\n"
    "when a later picture ends or the station stops, told by a line with event\n"
    "\"saved-later\", or given up at the end with event \"dropped\" and why; a\n"
    "recording keeps what was written. The exit code is then 4.\n"
    "\n";

bool ParseSharedStandByOption(const std::vector<std::string>& args, size_t& i, StandByOptions& o,
                              std::optional<std::string>& error) {
  // Bound to the element and not to i, so a still names the option after ++i has moved on to its
  // value.
  const std::string& a = args[i];
  // An option that reads args[++i] below must be listed here as well: this test is what keeps the
  // index inside args.
  const bool takesValue = a == "--device" || a == "--input" || a == "--config" || a == "--preset" ||
                          a == "--set" || a == "--confirm-seconds" || a == "--min-lines";
  if (takesValue && i + 1 >= args.size()) {
    error = "option " + a + " needs a value";
    return true;
  }
  if (a == "--device") {
    // The next word is taken whatever it looks like, so "--device --json" names a device "--json",
    // just as "--input -" passes its dash through.
    o.device = args[++i];
  } else if (a == "--input") {
    o.input = args[++i];
  } else if (a == "--config") {
    // One list for --config, --preset and --set keeps the order in which they were typed, which
    // three separate fields would lose. The usage promises that order.
    o.changes.push_back({ParameterChange::Kind::Config, args[++i]});
  } else if (a == "--preset") {
    o.changes.push_back({ParameterChange::Kind::Preset, args[++i]});
  } else if (a == "--set") {
    const std::string& v = args[++i];
    // Just the presence of '=' is checked: "fmMode" is refused, while "fmMode=1" and even
    // "fmMode=" pass. The name and the value are not judged here.
    if (v.find('=') == std::string::npos) error = "--set needs name=value, not '" + v + "'";
    o.changes.push_back({ParameterChange::Kind::Set, v});
  } else if (a == "--confirm-seconds") {
    const std::string& v = args[++i];
    // The bound is tested only after the text has parsed. Text that is no number fails the first
    // half; 0 or -5 fails the second.
    if (!ParseNumberText(v, o.rules.confirmSeconds) || !(o.rules.confirmSeconds > 0)) {
      error = "--confirm-seconds needs a number of seconds above 0, not '" + v + "'";
    }
  } else if (a == "--min-lines") {
    const std::string& v = args[++i];
    // Zero is allowed, unlike for the seconds: no picture has fewer than 0 lines, so by the rule
    // in the usage none is rejected for its length.
    if (!ParseNumberText(v, o.rules.minimumLines) || o.rules.minimumLines < 0) {
      error = "--min-lines needs a number of lines (0 or more), not '" + v + "'";
    }
  } else if (a == "--json") {
    o.json = true;
  } else if (a == "--keep-rejected") {
    o.rules.keepRejected = true;
  } else if (a == "--save-bitmap") {
    o.saveBitmap = true;
  } else if (a == "--save-wave") {
    o.saveWave = true;
  } else if (a == "--enhanced") {
    o.enhanced = true;
  } else if (a == "--auto") {
    // Sets startTone along with the two decoder flags, so that the start is a definite choice and
    // not the empty default.
    o.automatic = o.enhanced = true;
    o.startTone = true;
  } else {
    return false;
  }
  return true;
}

std::optional<std::string> ParseStandByOptions(const std::vector<std::string>& args,
                                               StandByOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The error is declared anew for each word, and a word that was taken without one goes
    // straight on to the next turn of the loop.
    if (std::optional<std::string> error; ParseSharedStandByOption(args, i, o, error)) {
      if (error) return error;
    } else if (a == "--log") {
      // This word checks for its value itself because it is not among the shared ones: the station
      // command sets logPath on its own, to a file in its output folder.
      if (i + 1 >= args.size()) return "option " + a + " needs a value";
      o.rules.logPath = args[++i];
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (a == "--subcarrier") {
      // startTone is optional: with no word that sets it, it stays empty, and the start then
      // follows the mode's default as the usage tells.
      o.startTone = false;
    } else if (a == "--start-tone") {
      o.startTone = true;
    } else {
      return "unknown option " + a;
    }
  }
  // Equal means that both were given or neither was, so one test covers the two mistakes.
  if (o.device.has_value() == o.input.has_value()) return "give either --device or --input";
  // An empty optional does not compare equal to false, so this catches an explicit false and not a
  // start left open.
  if (o.automatic && o.startTone == false)
    return "--auto receives fax, which starts at a start tone: it does not go with --subcarrier";
  return std::nullopt;
}

}  // namespace tolma::cli
