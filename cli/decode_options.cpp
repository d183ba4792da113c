/*
 * Turns the words after "decode" into a DecodeOptions and refuses combinations that cannot be
 * carried out together. One pass over the words fills the fields, offering each word to the map
 * options first and matching the rest here. Checks that involve more than one option run after
 * that pass, because options may come in any order. A returned text is the usage error and nullopt
 * means accepted. Options that depend on APT or fax have their own check, since the mode is not
 * among the options and the caller has to supply it.
 */
#include "cli/decode_options.h"

#include <algorithm>
#include <charconv>

namespace tolma::cli {

// The literals join into one string, so each line needs its own \n. The text repeats facts held in
// code, such as the default of one job in DecodeOptions and the options that imply others, so a
// change there needs one here too. It ends with an empty line, which sets it apart from whatever
// is printed next.
const char* const kDecodeUsage =
    "usage: tolma-cli decode IN.wav|- [-o OUT.bmp] [--png OUT.png] [--config FILE]\n"
    "                        [--preset N|NAME] [--set name=value]... [--values] [--titles]\n"
    "                        [--quiet] [--trace FILE] [--resample] [--json]\n"
    "                        [--enhanced [--normalise] [--false-colour OUT.png]] [--auto]\n"
    "                        [--tle FILE [--satellite NAME] [--start UTC] [--time-offset-s S]\n"
    "                         [--yaw-deg D] [--map-overlay OUT.png] [--map OUT.tif]]\n"
    "                        [--chart-area AREA [--map-overlay OUT.png] [--map OUT.tif]]\n"
    "       tolma-cli decode IN1.wav IN2.wav... [--jobs N] [--out-dir DIR] [options]\n"
    "\n"
    "Decodes an 11025 Hz mono 8- or 16-bit WAV recording exactly as Start Processing does\n"
    "and writes the picture as Save as would (default: the input's base name with .bmp,\n"
    "in the current folder). The input - is standard input (default picture stdin.bmp).\n"
    "\n"
    "With several inputs each is decoded on its own, as if alone, and written under its\n"
    "default name; the texts of each input are printed together once it is done, in\n"
    "the order of the inputs, after a line with the input's name.\n"
    "\n"
    "  -o OUT.bmp        where to write the BMP (one input only)\n"
    "  --png OUT.png     also write the picture as PNG (one input only)\n"
    "  --out-dir DIR     write the default names into DIR instead of the current folder\n"
    "  --jobs N          decode N inputs at a time (default 1; 0: one per core)\n"
    "  --config FILE     read start-up settings and presets from a tolma.dat\n"
    "  --preset N|NAME   apply preset N (0..11) or the preset of that name, as the\n"
    "                    dialog's preset button does\n"
    "  --set name=value  set a decoding parameter or start-up setting by its name\n"
    "                    (tolma-cli parameters lists them)\n"
    "  --values          print the calibration values of the run on stdout (the Peak\n"
    "                    Values are measured only with --set genCalibValues=1)\n"
    "  --titles          print every status text of the run on stderr\n"
    "  --quiet           no progress on stderr\n"
    "  --trace FILE      write the line synchroniser's events to FILE (one input only)\n"
    "  --resample        take a recording of any rate and format (its first channel)\n"
    "                    and decode it as tolma-cli convert would turn it into an\n"
    "                    11025 Hz WAV file; the converted samples are held in memory\n"
    "  --enhanced        decode with the enhanced receivers (APT, or fax with fmMode 1):\n"
    "                    lines from the first sync on, through noise and fading, the\n"
    "                    clock error measured and followed (no fsCorrection needed);\n"
    "                    --values then adds what the receiver found\n"
    "  --auto            weather fax as stations send it, whatever the parameters say: the\n"
    "                    enhanced fax receiver finds the lines a minute and the IOC\n"
    "                    (1810 or 905 pixels unless --set pixelsPerLine= is given), the\n"
    "                    phasing's polarity and the line start, the tuning offset, the\n"
    "                    deviation and the clock error from the transmission itself;\n"
    "                    any rate and format is taken, as with --resample\n"
    "  --normalise       with --enhanced, APT: each channel's wedge 8 becomes white and\n"
    "                    wedge 9 black\n"
    "  --false-colour OUT.png\n"
    "                    with --enhanced, APT: also write a false-colour picture of the\n"
    "                    two channels, one row a line (one input only)\n"
    "  --json            print one JSON object a line per input on stdout: input,\n"
    "                    outputs, lines, firstSyncSample, clockErrorPpm (null when\n"
    "                    not known), lpm, ioc, polarity, offsetHz (an enhanced fax\n"
    "                    decode), values (with --values), end, exitCode\n"
    "  --tle FILE        the satellite's orbit (two- or three-line element sets) for\n"
    "                    the map outputs of an APT pass; the recording's time comes\n"
    "                    from --start, else a date and time in its name\n"
    "                    (20161120-101530, 2016-11-20T10-15-30, ...), else its\n"
    "                    modification time less its length\n"
    "  --satellite NAME  the set to use (\"NOAA 19\", noaa19 or the catalogue number);\n"
    "                    default: the satellite the file name names, or the only set\n"
    "  --start UTC       the time of the recording's first sample, as\n"
    "                    2016-11-20T10:15:30Z\n"
    "  --time-offset-s S move the lines' times by S seconds (a late clock: positive)\n"
    "  --yaw-deg D       turn the scan line by D degrees, clockwise seen from above\n"
    "  --map-overlay OUT.png\n"
    "                    write the picture with coastlines (yellow), borders (orange)\n"
    "                    and a 10 degree graticule (cyan) drawn in (one input only);\n"
    "                    --json then adds track (the point below the satellite at the\n"
    "                    first and last line) and corners (the first line's west and\n"
    "                    east end, then the last line's), as [lat, lon] in degrees\n"
    "  --map OUT.tif     write channel A reprojected onto latitude and longitude\n"
    "                    (WGS-84), or a fax chart placed on its map, as a GeoTIFF\n"
    "                    with a world file (OUT.tfw) (one input only)\n"
    "  --chart-area AREA the map area of a fax chart (fmMode 1): mercator:LAT1,LON1,\n"
    "                    LAT2,LON2, polar-stereographic:LAT1,LON1,LAT2,LON2,LON0[,LATTS]\n"
    "                    or lambert:LAT1,LON1,LAT2,LON2,LON0,LAT_A,LAT_B, with the top\n"
    "                    left corner first and the bottom right one second, degrees\n"
    "                    north and east; LON0 the meridian straight down the chart\n"
    "\n"
    "Without --config, tolma.dat in the current folder is read when there is one,\n"
    "else the built-in defaults apply; --preset needs presets from such a file.\n"
    "--config, --preset and --set apply in the order given; later ones win.\n"
    "Unless --config or --set bitmapKBytes sizes it, the picture block (the default\n"
    "one, or that of a tolma.dat found in the current folder) grows to hold the whole\n"
    "recording, up to 8000 lines. A picture that fills before the recording ends is\n"
    "told on stderr, with the bitmapKBytes that would hold it, and exits with 5.\n"
    "\n";

// Fields are written as the words are read and are not reset first: inputs and changes are
// appended to, so the caller should pass a fresh DecodeOptions. After an error it holds whatever
// was read up to that point. When an option with a single value is repeated the last one wins,
// while --config, --preset and --set pile up in the list of changes.
std::optional<std::string> ParseDecodeOptions(const std::vector<std::string>& args,
                                              DecodeOptions& options) {
  // The index also moves inside the body, here and in TakeMapOption, whenever an option consumes
  // its value; the loop's own increment then steps past that value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as it stands, even one with a leading dash, so "-o --quiet" names a
    // picture "--quiet" and does not switch progress off. It fails only when the option is the
    // last word, and then leaves the index alone.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::optional<std::string> mapError;
    // A true return means the word was a map option, whether or not its value was good, so the
    // error has to be looked at before going on. On false the index has not moved and the same
    // word is matched below.
    if (TakeMapOption(args, i, options.map, mapError)) {
      if (mapError) return mapError;
      continue;
    }
    std::string v;
    // An option with a value must be named in this condition as well as in the body. Left out
    // here, it would fall through to the unknown option error, or its value would be taken as an
    // input.
    if (a == "-o" || a == "--png" || a == "--config" || a == "--preset" || a == "--set" ||
        a == "--trace" || a == "--out-dir" || a == "--jobs" || a == "--false-colour") {
      // The reference a still names the option after the index has moved on to the value, which is
      // why the comparisons below keep working.
      if (!value(v)) return "option " + a + " needs a value";
      if (a == "-o") options.bmpOutput = v;
      if (a == "--out-dir") options.outDir = v;
      if (a == "--jobs") {
        // The whole word has to be a number: "4x" stops at the x and fails the end test, an empty
        // word or "+4" gives an error code, and so does a number too large for int. "-2" parses
        // and is caught by the sign test. 0 passes and stands for one thread per core.
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), options.jobs);
        if (error != std::errc() || end != v.data() + v.size() || options.jobs < 0) {
          return "--jobs needs a number of threads (0: one per core), not '" + v + "'";
        }
      }
      if (a == "--png") options.pngOutput = v;
      if (a == "--trace") options.traceOutput = v;
      if (a == "--false-colour") options.falseColourOutput = v;
      // The three kinds share one list to keep their order on the command line. With "--set
      // fmMode=1 --config f" the file comes second and can override the setting. Nothing is opened
      // or looked up here.
      if (a == "--config") options.changes.push_back({ParameterChange::Kind::Config, v});
      if (a == "--preset") options.changes.push_back({ParameterChange::Kind::Preset, v});
      if (a == "--set") {
        // Only the presence of "=" is tested; whether the name exists and the value suits it is
        // not decided here.
        if (v.find('=') == std::string::npos) return "--set needs name=value, not '" + v + "'";
        options.changes.push_back({ParameterChange::Kind::Set, v});
      }
    } else if (a == "--values") {
      options.values = true;
    } else if (a == "--titles") {
      options.titles = true;
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--resample") {
      options.resample = true;
    } else if (a == "--enhanced") {
      options.enhanced = true;
    } else if (a == "--auto") {
      // Setting all three here lets the checks below look at enhanced alone: --auto satisfies
      // those that ask for --enhanced, and it is refused together with --trace just as --enhanced
      // is.
      options.automatic = options.enhanced = options.resample = true;
    } else if (a == "--normalise") {
      options.normalise = true;
    } else if (a == "--json") {
      options.json = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return "unknown option " + a;
    } else {
      // Reached by words without a leading dash, by a lone "-" for standard input, and by an empty
      // word.
      options.inputs.push_back(a);
    }
  }
  if (options.inputs.empty()) return "no input file";
  // Tested after the loop so that "--normalise --enhanced" is accepted in either order.
  if (!options.enhanced) {
    if (options.normalise) return "--normalise belongs to the enhanced path: add --enhanced";
    if (options.falseColourOutput) {
      return "--false-colour belongs to the enhanced path: add --enhanced";
    }
  } else if (options.traceOutput) {
    return "--trace follows the exact decoder's line sync; it does not go with --enhanced";
  }
  if (auto error = CheckMapOptions(options.map, options.inputs.size())) return error;
  // One "-" among several files is fine, as in "a.wav - b.wav"; a second one would find the stream
  // already consumed by the first.
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1)
    return "standard input (-) can be read only once";
  // Each option refused here names one fixed file, which every input of the batch would write in
  // turn. --out-dir is left out because it only places the default names, and it is accepted with
  // a single input too.
  if (options.inputs.size() > 1) {
    if (options.bmpOutput) return "-o names one picture; with several inputs use --out-dir";
    if (options.pngOutput) return "--png names one picture; it takes a single input";
    if (options.traceOutput) return "--trace names one file; it takes a single input";
    if (options.falseColourOutput) {
      return "--false-colour names one picture; it takes a single input";
    }
  }
  return std::nullopt;
}

// Kept apart from the parsing because fmMode can come from a configuration file, a preset or
// --set, so fax is known only once the changes have been applied. Only the first conflict is
// reported, --normalise before --false-colour.
std::optional<std::string> CheckAptOnlyOptions(const DecodeOptions& options, bool fax) {
  if (!fax) return std::nullopt;
  if (options.normalise) {
    return "--normalise reads the telemetry wedges of APT; the parameters are set for fax "
           "(fmMode 1)";
  }
  if (options.falseColourOutput) {
    return "--false-colour needs the two channels of APT; the parameters are set for fax "
           "(fmMode 1)";
  }
  return std::nullopt;
}

}  // namespace tolma::cli
