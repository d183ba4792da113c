/*
 * Reads the options of the synth command into a SynthRequest and prints their help, both from one
 * table, kOptions. A word of the command line is looked up there by name, its scope is checked
 * against the chosen signal, and the entry's setter parses the next word and stores it. Errors
 * travel back as text, and an empty string means success. Options may come in any order, so what
 * depends on several of them waits until the last word is read, when SettleHfChannel builds the
 * final channel. The caller must have set the request's apt flag before parsing.
 */
#include "cli/synth_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/exit_codes.h"

namespace tolma::cli {
namespace {

// Shared upper limit of --lead, --tail, --start-seconds and --stop-seconds. The help texts spell
// out 600 themselves, so a change here has to be made there too.
constexpr double kMaxSeconds = 600;

// Each setter returns what is wrong with the value, or nothing.
using Setter = std::string (*)(SynthRequest&, std::string_view);

// Decides both who may use an option and under which heading the help lists it. Both and Channel
// are accepted for either signal and differ only in the heading.
enum class Scope { Both, Apt, Wefax, Channel };

// One row of the option table. The texts are views, so they must point at storage that outlives
// the table, as string literals do.
struct Option {
  // Compared with the whole word, dashes included, so "--lines=5" does not match "--lines".
  std::string_view name;
  // Shown in the help only; the setter alone decides what is accepted.
  std::string_view value;
  Scope scope;
  // Written as one run of text without line feeds, because PrintOption counts characters to break
  // it at spaces.
  std::string_view help;
  // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
  // request through their argument.
  Setter set;
};

// Reads the text as a T by std::from_chars, which ignores the locale and takes no leading space or
// plus sign. Empty text and a number too large for T give nullopt. For double it does accept "inf"
// and "nan", which Real has to turn away.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check matters as much as the error code: from_chars stops quietly at the first
  // character that does not fit, so "60x" would otherwise pass as 60.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Both bounds are allowed values, and target keeps its old value when the text is refused. T is
// deduced from lo, hi and target together, so they must have the same type unless the caller names
// T.
template <class T>
std::string Integer(std::string_view text, T lo, T hi, T& target) {
  const auto v = ParseWhole<T>(text);
  if (!v || *v < lo || *v > hi)
    return "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  target = *v;
  return {};
}

// For settings with a few fixed values. Text that is no number and a number outside the list get
// the same message, built from the list itself: for {8, 16} it ends in "8, 16".
std::string OneOf(std::string_view text, std::initializer_list<int> allowed, int& target) {
  const auto v = ParseWhole<int>(text);
  if (v && std::find(allowed.begin(), allowed.end(), *v) != allowed.end()) {
    target = *v;
    return {};
  }
  std::string list;
  for (int a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
  return "must be one of " + list;
}

std::string Real(std::string_view text, double lo, double hi, double& target) {
  const auto v = ParseWhole<double>(text);
  // NaN compares false with both bounds, so the range test alone would let it through; isfinite
  // stops it.
  if (!v || !std::isfinite(*v) || *v < lo || *v > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "must be a number from %g to %g", lo, hi);
    return range;
  }
  target = *v;
  return {};
}

// Shared by --pattern and --pattern-b. The names come from the synth library, so a pattern added
// there needs no change in this function.
std::string PatternName(std::string_view text, synth::Pattern& target) {
  const auto p = synth::ParsePattern(text);
  if (!p) return "must be one of " + std::string(synth::kPatternNames);
  target = *p;
  return {};
}

// Matches the exact lower-case words. For "pattern" this records only the choice; which pattern it
// is comes from --pattern-b, before or after it on the command line.
std::string ChannelBContent(std::string_view text, synth::ChannelB& target) {
  if (text == "same")
    target = synth::ChannelB::Same;
  else if (text == "invert")
    target = synth::ChannelB::Invert;
  else if (text == "pattern")
    target = synth::ChannelB::Pattern;
  else
    return "must be same, invert or pattern";
  return {};
}

// Stores only the name. Its numbers are put into the channel by SettleHfChannel after the whole
// command line is read, so that values given by name win wherever they stand.
std::string Condition(std::string_view text, std::optional<synth::HfCondition>& target) {
  if (text == "good")
    target = synth::HfCondition::Good;
  else if (text == "moderate")
    target = synth::HfCondition::Moderate;
  else if (text == "poor")
    target = synth::HfCondition::Poor;
  else
    return "must be good, moderate or poor";
  return {};
}

// A value of the receiver's part of the channel: giving it switches the receiver on.
std::string ReceiverReal(SynthRequest& r, std::string_view text, double lo, double hi,
                         double& target) {
  // Happens whatever the value is, so an offset of 0 also switches the receiver on. A refused
  // value does no harm here, since ParseSynthOptions stops at the error.
  r.common.hf.receiver = true;
  return Real(text, lo, hi, target);
}

// Keeps "not given" apart from a given 0. With --hf-channel poor, for example, --hf-doppler-hz 0
// asks for steady paths, while leaving it out keeps the 1 Hz of that condition.
std::string ReceiverOptional(SynthRequest& r, std::string_view text, double lo, double hi,
                             std::optional<double>& target) {
  double v = 0;
  std::string error = ReceiverReal(r, text, lo, hi, v);
  if (error.empty()) target = v;
  return error;
}

std::string PhasingName(std::string_view text, synth::WefaxPhasing& target) {
  if (text == "wmo")
    target = synth::WefaxPhasing::Wmo;
  else if (text == "bw")
    target = synth::WefaxPhasing::Bw;
  else
    return "must be wmo or bw";
  return {};
}

std::string LineMarkName(std::string_view text, synth::WefaxLineMark& target) {
  if (text == "none")
    target = synth::WefaxLineMark::None;
  else if (text == "bw")
    target = synth::WefaxLineMark::Bw;
  else
    return "must be none or bw";
  return {};
}

// Copies the word without looking at any file. Empty text is refused because an empty string in
// the request stands for an option that was not given.
std::string Text(std::string_view text, std::string& target) {
  if (text.empty()) return "needs a file name";
  target = text;
  return {};
}

// The order of the rows is their order in the help within a group. Lookup takes the first row with
// a matching name, so names must be unique. Ranges and defaults in the help texts are typed by
// hand and have to follow the setters and the defaults of the option structs.
constexpr Option kOptions[] = {
    {"-o", "OUT.wav", Scope::Both, "the recording to write (required)",
     [](SynthRequest& r, std::string_view v) { return Text(v, r.output); }},
    {"--truth", "OUT.pgm", Scope::Both,
     "also write the known picture as 8-bit PGM: the full 2080-word APT lines, or the fax "
     "picture lines (not phasing) at the full line width",
     [](SynthRequest& r, std::string_view v) { return Text(v, r.truth); }},
    {"--bits", "8|16", Scope::Both, "bits a sample (default 16)",
     [](SynthRequest& r, std::string_view v) {
       return OneOf(v, {8, 16}, r.bits);
     }},
    {"--lines", "N", Scope::Both, "picture lines, 1..4000 (default 60, or the --picture height)",
     [](SynthRequest& r, std::string_view v) {
       // The number alone cannot tell a given 60 from the default, and the default depends on
       // whether there is a --picture.
       r.linesGiven = true;
       return Integer(v, 1, kSynthMaxLines, r.common.lines);
     }},
    {"--pattern", "NAME", Scope::Both,
     "built-in picture: bars (eight grey steps), ramp (gradient) or checker (default bars)",
     [](SynthRequest& r, std::string_view v) { return PatternName(v, r.common.pattern); }},
    {"--picture", "IN.pgm", Scope::Both,
     "picture from a binary PGM (P5) instead of a pattern, resized nearest-neighbour to "
     "909 columns (APT channel A) or to the fax line after its opening mark",
     [](SynthRequest& r, std::string_view v) { return Text(v, r.picture); }},
    {"--amplitude", "A", Scope::Both,
     "peak of the tone as a fraction of full scale, 0..4; above 1 it clips (default 0.7)",
     [](SynthRequest& r, std::string_view v) { return Real(v, 0, 4, r.common.amplitude); }},
    {"--snr", "DB", Scope::Both,
     "add white Gaussian noise at this SNR to the signal power, -30..100 (default none)",
     [](SynthRequest& r, std::string_view v) {
       // Goes through a local because Real writes to a plain double, while snrDb must stay empty
       // unless a valid value was given.
       double snr = 0;
       auto error = Real(v, -30, 100, snr);
       if (error.empty()) r.common.snrDb = snr;
       return error;
     }},
    {"--seed", "N", Scope::Both,
     "seed of the noise, fading and crashes, 0..18446744073709551615 (default 1)",
     [](SynthRequest& r, std::string_view v) {
       // T is named because the literal 0 is an int and deduction would conflict with the 64-bit
       // limit. The bounds cover the whole type, so a number that is too large is caught by
       // from_chars, and so is a minus sign.
       return Integer<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max(), r.common.seed);
     }},
    {"--hf-channel", "NAME", Scope::Channel,
     "good, moderate or poor: two equal fading paths 0.5 ms apart with 0.1 Hz Doppler spread, "
     "1 ms with 0.5 Hz, or 2 ms with 1 Hz; the options below change any of these",
     [](SynthRequest& r, std::string_view v) {
       r.common.hf.receiver = true;
       return Condition(v, r.hfCondition);
     }},
    {"--hf-paths", "1|2", Scope::Channel,
     "paths from transmitter to receiver (default 1, with --hf-channel 2)",
     [](SynthRequest& r, std::string_view v) {
       int paths = 0;
       r.common.hf.receiver = true;
       std::string error = OneOf(v, {1, 2}, paths);
       // Left empty on failure or when the option is absent, so that SettleHfChannel can fall back
       // on the paths of the condition.
       if (error.empty()) r.hfPaths = paths;
       return error;
     }},
    {"--hf-delay-ms", "MS", Scope::Channel,
     "delay of the second path, 0..10, in whole samples (default 0)",
     [](SynthRequest& r, std::string_view v) {
       return ReceiverOptional(r, v, 0, 10, r.hfDelayMs);
     }},
    {"--hf-path2-db", "DB", Scope::Channel,
     "mean power of the second path relative to the first, -30..30 (default 0)",
     [](SynthRequest& r, std::string_view v) {
       // secondPathDb is a plain number, so this flag is what lets SettleHfChannel notice the
       // option when there is just one path, even if the value was 0.
       r.hfSecondPathGiven = true;
       return ReceiverReal(r, v, -30, 30, r.common.hf.secondPathDb);
     }},
    {"--hf-doppler-hz", "HZ", Scope::Channel,
     "Rayleigh fading of every path with this Doppler spread (twice the standard deviation of "
     "its Gaussian spectrum), 0..10; 0 keeps the paths steady (default 0)",
     [](SynthRequest& r, std::string_view v) {
       return ReceiverOptional(r, v, 0, 10, r.hfDopplerHz);
     }},
    {"--hf-offset-hz", "HZ", Scope::Channel,
     "tuning offset: every frequency moves up by it, -1000..1000 (default 0)",
     [](SynthRequest& r, std::string_view v) {
       return ReceiverReal(r, v, -1000, 1000, r.common.hf.offsetHz);
     }},
    {"--snr-band", "DB", Scope::Channel,
     "white Gaussian noise with this SNR counted in the 300-2700 Hz band, -30..100; alone it "
     "adds the noise over the whole band and nothing else",
     [](SynthRequest& r, std::string_view v) {
       // Calls Real and not ReceiverReal on purpose: this option alone must add noise without
       // switching on the receiver and its pass band.
       double snr = 0;
       std::string error = Real(v, -30, 100, snr);
       if (error.empty()) r.common.hf.snrBandDb = snr;
       return error;
     }},
    {"--crashes-per-minute", "N", Scope::Channel,
     "static crashes (noise bursts dying away in 5-40 ms) at random times, 0..600 (default 0)",
     [](SynthRequest& r, std::string_view v) {
       return ReceiverReal(r, v, 0, 600, r.common.hf.crashesPerMinute);
     }},
    {"--crash-db", "DB", Scope::Channel,
     "a crash's peak power relative to the signal, -20..40 (default 20)",
     [](SynthRequest& r, std::string_view v) {
       // Lets SettleHfChannel refuse a crash level when no crashes were asked for.
       r.crashDbGiven = true;
       return ReceiverReal(r, v, -20, 40, r.common.hf.crashDb);
     }},
    {"--carrier-hz", "HZ", Scope::Channel, "an interfering carrier at this frequency, 0..5512",
     [](SynthRequest& r, std::string_view v) {
       // The target is optional because 0 Hz is an accepted frequency and so cannot stand for "no
       // carrier".
       return ReceiverOptional(r, v, 0, 5512, r.common.hf.carrierHz);
     }},
    {"--carrier-db", "DB", Scope::Channel,
     "the carrier's power relative to the signal, -60..20 (default -10)",
     [](SynthRequest& r, std::string_view v) {
       r.carrierDbGiven = true;
       return ReceiverReal(r, v, -60, 20, r.common.hf.carrierDb);
     }},
    {"--ppm", "X", Scope::Both,
     "sample-rate error: record as if the sound card ran at 11025*(1+X/1e6) Hz, "
     "-20000..20000 (default 0)",
     [](SynthRequest& r, std::string_view v) { return Real(v, -20000, 20000, r.common.ppm); }},
    {"--lead", "SECONDS", Scope::Both,
     "silence (noise with --snr) before the transmission, 0..600 (default 2)",
     [](SynthRequest& r, std::string_view v) {
       return Real(v, 0, kMaxSeconds, r.common.leadSeconds);
     }},
    {"--tail", "SECONDS", Scope::Both,
     "after it: silence in apt, black tone in wefax, 0..600 (default 2)",
     [](SynthRequest& r, std::string_view v) {
       return Real(v, 0, kMaxSeconds, r.common.tailSeconds);
     }},
    {"--chb", "same|invert|pattern", Scope::Apt,
     "channel B: channel A's picture, its inverse, or the --pattern-b pattern (default same)",
     [](SynthRequest& r, std::string_view v) { return ChannelBContent(v, r.aptOptions.channelB); }},
    {"--pattern-b", "NAME", Scope::Apt, "channel B's pattern with --chb pattern (default ramp)",
     [](SynthRequest& r, std::string_view v) { return PatternName(v, r.aptOptions.patternB); }},
    {"--tle", "FILE", Scope::Apt,
     "draw a pass of this orbit instead of a pattern: land light (200), sea dark (40), "
     "from the map that comes with the program; needs --start",
     [](SynthRequest& r, std::string_view v) { return Text(v, r.tle); }},
    {"--satellite", "NAME", Scope::Apt, "the set of --tle to use (default: the only one)",
     [](SynthRequest& r, std::string_view v) { return Text(v, r.satellite); }},
    {"--start", "UTC", Scope::Apt,
     "with --tle: the time of the recording's first sample, as 2016-11-20T10:15:30Z; the first "
     "line begins --lead seconds later",
     [](SynthRequest& r, std::string_view v) { return Text(v, r.start); }},
    {"--ioc", "576|288", Scope::Wefax,
     "index of cooperation: 1810 or 905 columns a line, start tone 300 or 675 Hz (default 576)",
     [](SynthRequest& r, std::string_view v) {
       return OneOf(v, {576, 288}, r.wefaxOptions.ioc);
     }},
    {"--lpm", "60|90|120|240", Scope::Wefax, "lines per minute (default 120)",
     [](SynthRequest& r, std::string_view v) {
       return OneOf(v, {60, 90, 120, 240}, r.wefaxOptions.lpm);
     }},
    {"--start-seconds", "S", Scope::Wefax, "length of the start tone, 0..600 (default 5)",
     [](SynthRequest& r, std::string_view v) {
       return Real(v, 0, kMaxSeconds, r.wefaxOptions.startSeconds);
     }},
    {"--phasing-lines", "N", Scope::Wefax, "phasing lines, 0..1000 (default 20)",
     [](SynthRequest& r, std::string_view v) {
       return Integer(v, 0, 1000, r.wefaxOptions.phasingLines);
     }},
    {"--phasing", "wmo|bw", Scope::Wefax,
     "wmo: phasing lines black with a white pulse over their last 5%, as stations send; "
     "bw: white with a black pulse over the first 5% (default wmo)",
     [](SynthRequest& r, std::string_view v) { return PhasingName(v, r.wefaxOptions.phasing); }},
    {"--line-mark", "none|bw", Scope::Wefax,
     "none: picture lines carry only the picture, as stations send; bw: each opens with "
     "black for 5% of the line, then white for 2.5% (default none)",
     [](SynthRequest& r, std::string_view v) { return LineMarkName(v, r.wefaxOptions.lineMark); }},
    {"--deviation", "HZ", Scope::Wefax,
     "black and white this far below and above 1900 Hz, 100..600; 425 for the stations with "
     "an 850 Hz shift (default 400)",
     [](SynthRequest& r, std::string_view v) {
       // The value is the distance to one side of 1900 Hz, half of the whole shift: 400 gives 1500
       // and 2300 Hz, 425 gives 1475 and 2325 Hz.
       return Real(v, 100, 600, r.wefaxOptions.deviationHz);
     }},
    {"--stop-seconds", "S", Scope::Wefax, "length of the 450 Hz stop tone, 0..600 (default 5)",
     [](SynthRequest& r, std::string_view v) {
       return Real(v, 0, kMaxSeconds, r.wefaxOptions.stopSeconds);
     }},
};

// The help text of one option: name and value, then its text wrapped beside them.
void PrintOption(const Option& o) {
  // Column where the help text starts. With kWidth of 92 it leaves 62 characters of text a line.
  constexpr size_t kIndent = 30;
  constexpr size_t kWidth = 92;
  std::string line = "  " + std::string(o.name) + " " + std::string(o.value);
  std::string_view rest = o.help;
  while (!rest.empty()) {
    // Pads to the text column, or by one space if name and value already reach it. On continuation
    // lines the string is empty, so this makes the whole indent.
    line.resize(std::max(line.size() + 1, kIndent), ' ');
    size_t take = rest.size();
    if (kIndent + take > kWidth) {
      // The search starts at index 62, one past the last character that fits, so a piece of
      // exactly 62 characters followed by a space is kept whole. If no space is found, the rest
      // goes out as one overlong line.
      const size_t space = rest.rfind(' ', kWidth - kIndent);
      if (space != std::string_view::npos && space > 0) take = space;
    }
    std::cout << line << rest.substr(0, take) << "\n";
    line.clear();
    // Drops the printed piece and the space it was broken at. The last piece has no such space,
    // and min keeps the removal within the text.
    rest.remove_prefix(std::min(rest.size(), take + 1));
  }
}

// Fills the channel from --hf-channel and the values given by name, and
// refuses combinations that would silently do nothing or twice.
std::string SettleHfChannel(SynthRequest& r) {
  synth::HfChannel& hf = r.common.hf;
  // Every Channel option except --snr-band sets receiver, so these two tests together cover the
  // whole group.
  if (r.common.snrDb && (hf.receiver || hf.snrBandDb))
    return "--snr does not go with the HF channel: give --snr-band";
  // Has to run before the lines below, which replace single values of the condition. With
  // --hf-channel poor --hf-delay-ms 1 the result is two paths, 1 ms apart, with 1 Hz of spread.
  if (r.hfCondition) synth::ApplyHfCondition(*r.hfCondition, hf);
  hf.paths = r.hfPaths.value_or(hf.paths);
  hf.delayMs = r.hfDelayMs.value_or(hf.delayMs);
  hf.dopplerSpreadHz = r.hfDopplerHz.value_or(hf.dopplerSpreadHz);
  // Tests the settled number of paths, so a delay is fine with --hf-channel good, which brings two
  // paths, but is refused if --hf-paths 1 is given as well.
  if (hf.paths == 1 && (r.hfDelayMs || r.hfSecondPathGiven))
    return "--hf-delay-ms and --hf-path2-db are for the second path: give --hf-paths 2";
  // A rate of 0 counts as no crashes, even when it was given. The carrier test below asks only
  // whether a frequency was given, so 0 Hz passes there.
  if (r.crashDbGiven && !(hf.crashesPerMinute > 0)) return "--crash-db needs --crashes-per-minute";
  if (r.carrierDbGiven && !hf.carrierHz) return "--carrier-db needs --carrier-hz";
  return {};
}

}  // namespace

void PrintSynthHelp() {
  std::cout << "Usage: tolma-cli synth apt|wefax [options] -o OUT.wav [--truth OUT.pgm]\n\n"
               "Writes a test recording with a known picture: 11025 Hz mono WAV, 8-bit unsigned\n"
               "or 16-bit signed. apt: 2400 Hz subcarrier, amplitude-modulated (index 87%) by\n"
               "2080-word lines, two a second. wefax: FM between 1500 Hz (black) and 2300 Hz\n"
               "(white): start tone, phasing lines, picture lines, stop tone, black tail.\n"
               "The same options give the same bytes on every machine.\n";
  // Sets the order of the help sections. A scope missing from this list would leave its options
  // out of the help without any error.
  const std::pair<Scope, std::string_view> groups[] = {
      {Scope::Both, "Options"},
      {Scope::Channel,
       "HF channel, for both signals (levels are powers relative to the signal's in the\n"
       "300-2700 Hz band; every option but --snr-band also passes the receiver's SSB\n"
       "pass band)"},
      {Scope::Apt, "Options for apt"},
      {Scope::Wefax, "Options for wefax"}};
  for (const auto& [scope, title] : groups) {
    std::cout << "\n" << title << ":\n";
    // Written by hand, spaced to the text column of PrintOption, because --help takes no value and
    // has no row in kOptions.
    if (scope == Scope::Both) std::cout << "  --help                      this text\n";
    for (const Option& o : kOptions) {
      if (o.scope == scope) PrintOption(o);
    }
  }
  std::cout << "\nA --picture that is not a PGM is a usage error.\n\n" << kExitCodesHelp;
}

// Stops at the first error and leaves r partly filled, so r is usable only after an empty result.
// When an option is repeated, the last value stands.
std::string ParseSynthOptions(int argc, char** argv, SynthRequest& r) {
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto* option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                      [&](const Option& o) { return o.name == arg; });
    // An unknown name is reported before a wrong scope, and that before a missing value, so the
    // message names the more basic mistake.
    if (option == std::end(kOptions)) return "unknown option '" + std::string(arg) + "'";
    if (option->scope == Scope::Apt && !r.apt) return std::string(arg) + " is for apt only";
    if (option->scope == Scope::Wefax && r.apt) return std::string(arg) + " is for wefax only";
    if (i + 1 >= argc) return std::string(arg) + " needs a value";
    // The next word is taken as the value whatever it looks like, which is what lets negative
    // numbers such as --ppm -50 through.
    const std::string_view value = argv[++i];
    const std::string error = option->set(r, value);
    if (!error.empty()) return std::string(arg) + " " + std::string(value) + ": " + error;
  }
  // Checked after the loop because -o may stand anywhere among the options.
  if (r.output.empty()) return "no output file: give -o OUT.wav";
  return SettleHfChannel(r);
}

}  // namespace tolma::cli
