/*
 * Reads the command line of the scheduled station, including the UTC time that anchors a replay.
 * ParseStationOptions passes each word to standby's shared parser and handles what that declines,
 * so standby words outside the shared set, such as --log, --raw or --subcarrier, are unknown here.
 * When the words are used up it settles the decoder mode, then checks that the required options
 * are there and that the source and the clock fit together. The first error is returned as text
 * and may leave StationOptions partly filled.
 */
#include "cli/station_options.h"

#include <cstdio>

#include "base/number_text.h"

namespace tolma::cli {

// A const at namespace scope is private to its source unless it was declared extern first, so the
// header included above is what lets the command link to this text.
const char* const kStationUsage =
    "usage: tolma-cli station --schedule FILE --station NAME [--frequency KHZ]\n"
    "                         [--rig MODEL[:PORT]] (--device NAME | --input FILE --clock UTC)\n"
    "                         --out-dir DIR [--save-bitmap] [--save-wave] [--json]\n"
    "                         [--keep-rejected] [--confirm-seconds S] [--min-lines N]\n"
    "                         [--no-auto [--enhanced]] [--config FILE] [--preset N|NAME]\n"
    "                         [--set name=value]...\n"
    "\n"
    "A weather fax station that runs by a station's published schedule. From a\n"
    "minute before each chart's time until its end it listens for the start tone,\n"
    "decodes the chart and saves it as DIR/YYYYMMDD-HHMMZ-STATION-CHART.png (with\n"
    "-2, -3, ... when that name is taken), its text chunks telling the chart\n"
    "(Title), the station and frequency (Source), when it was made (Creation Time,\n"
    "UTC), the program (Software) and how it was received (Comment). A slot that\n"
    "passes without a chart is logged as missed; a picture outside every slot is\n"
    "saved too, as ...-UNSCHEDULED.png. Each event is one JSON line in\n"
    "DIR/station.jsonl; DIR/index.html, a page of the charts (thumbnails in\n"
    "DIR/thumbs/) and of the day's schedule, is rewritten after each. Runs until\n"
    "interrupted (Ctrl-C or SIGTERM) or, with --input, until the input ends.\n"
    "\n"
    "  --schedule FILE   the schedules, in the XML of the chart plotters' weather fax\n"
    "                    schedules (OCPNWeatherFaxSchedules): Station Name, Frequency\n"
    "                    khz=\"a,b,c\", Map Time (UTC HHMM) Contents Valid Area Duration\n"
    "                    (minutes, default 15), and our own Lpm and Ioc\n"
    "  --station NAME    the station to follow (its Name, in any case)\n"
    "  --frequency KHZ   listen on this of its frequencies (default: the first of\n"
    "                    each Frequency group); the charts of groups without it are\n"
    "                    left out\n"
    "  --rig MODEL[:PORT]  tune the receiver through Hamlib before each chart: upper\n"
    "                    sideband, the dial 1.9 kHz below the assigned frequency, read\n"
    "                    back into the log. 1 is Hamlib's dummy rig, 2 rigctld\n"
    "                    (2:localhost:4532); PORT is the radio's serial device or\n"
    "                    host:port. A rig that does not answer is logged and the\n"
    "                    station goes on listening\n"
    "  --device NAME     capture from this ALSA device, on the real clock\n"
    "  --input FILE      replay a WAV recording (11025 Hz mono, 8 or 16 bit) as fast\n"
    "                    as it is read ...\n"
    "  --clock UTC       ... whose first sample was at this UTC time\n"
    "                    (2027-01-04T05:50:00Z)\n"
    "  --out-dir DIR     where the charts, the log and the page go (made if missing)\n"
    "  --save-bitmap     save each chart as BMP too\n"
    "  --save-wave       save each chart's audio as WAV\n"
    "  --json            print each log line on standard output too\n"
    "  --keep-rejected, --confirm-seconds S, --min-lines N\n"
    "                    as for standby; rejected files go to DIR/rejected/\n"
    "  --no-auto         decode every chart in the mode of the parameters (the exact\n"
    "                    decoder, or with --enhanced the enhanced one) instead of the\n"
    "                    automatic fax mode (standby --auto), which by default finds\n"
    "                    the lines a minute, IOC and polarity of each chart whose Map\n"
    "                    has no Lpm or Ioc from its own start; a WAV --input of any\n"
    "                    rate and format is then converted first\n"
    "  --config FILE     read start-up settings and presets from a tolma.dat\n"
    "  --preset, --set   as for decode, in the order given; with --no-auto a fax\n"
    "                    preset (FAX120) or fmMode=1. A chart's Lpm and Ioc set its\n"
    "                    line length and width for its slot (with the enhanced\n"
    "                    decoder unless --no-auto)\n"
    "\n"
    "Without --config, tolma.dat in the current folder is read; without either,\n"
    "station refuses to start: its start and hold counts come from that file.\n"
    "\n"
    "The log's lines (times UTC, RFC 3339):\n"
    "  event \"picture\" or \"rejected\": the lines of standby --json, and\n"
    "        chart (null outside every slot), scheduled, frequencyHz, lpm, ioc\n"
    "  event \"missed\": chart, scheduled, ended, frequencyHz, lpm, ioc\n"
    "  event \"tuned\": chart, scheduled, frequencyHz, dialHz, readBackHz (null when\n"
    "        the rig did not answer), rig, and error when it did not\n"
    "\n";

// Reads the date, hour and minute with sscanf, takes the optional seconds and Z by hand, and lets
// timegm show whether the fields were in range. The result does not depend on the machine's time
// zone. A time with an offset such as +01:00 is refused, not converted.
std::optional<std::time_t> ParseUtcTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = 0;
  int used = 0;
  const char* t = text.c_str();
  // %n stores how many characters were read and is not counted among the 6 conversions. For
  // "2027-01-04T05:50:00Z" used becomes 16, which leaves ":00Z". The widths are upper limits, so
  // "2027-1-4T5:50" is read too, with used at 13.
  if (std::sscanf(t, "%4d-%2d-%2d%c%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                  &used) != 6 ||
      (separator != 'T' && separator != ' ')) {
    return std::nullopt;
  }
  std::string rest = text.substr(static_cast<size_t>(used));
  // The seconds stay 0 when they are left out. A colon and two characters are needed here; a
  // shorter tail such as ":5" skips this block and is refused by the next check.
  if (rest.size() >= 3 && rest[0] == ':') {
    if (!ParseNumberText(rest.substr(1, 2), second)) return std::nullopt;
    rest = rest.substr(3);
  }
  // What is left must be nothing or a single capital Z, so fractions of a second and trailing
  // blanks are refused.
  if (rest != "" && rest != "Z") return std::nullopt;
  // tm counts years from 1900 and months from 0: January 2027 is stored as 127 and 0. The
  // comparison below has to use the same shifts.
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm writes the normalised fields back into utc, and the comparison relies on that. Hour 24
  // becomes hour 0 of the next day and second 60 becomes second 0, so both are refused. The return
  // value cannot serve as the test, since -1 is also the last second of 1969.
  const std::time_t time = timegm(&utc);
  // timegm carries 2027-02-30 into March: a field out of its range shows.
  if (utc.tm_year != year - 1900 || utc.tm_mon != month - 1 || utc.tm_mday != day ||
      utc.tm_hour != hour || utc.tm_min != minute || utc.tm_sec != second) {
    return std::nullopt;
  }
  return time;
}

// Fills o.standBy through the shared parser and the other fields itself, then checks the whole.
// The log path is not set here: RunStation puts it into the output folder afterwards.
std::optional<std::string> ParseStationOptions(const std::vector<std::string>& args,
                                               StationOptions& o) {
  StandByOptions& b = o.standBy;
  // Set before the loop and final: no word accepted here turns it back to false.
  b.startTone = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (std::optional<std::string> error; ParseSharedStandByOption(args, i, b, error)) {
      if (error) return error;
      continue;
    }
    // The shared words have had their own check by now. This list must name each of the station's
    // words that reads args[++i] below.
    const bool takesValue = a == "--schedule" || a == "--station" || a == "--frequency" ||
                            a == "--rig" || a == "--clock" || a == "--out-dir";
    if (takesValue && i + 1 >= args.size()) return "option " + a + " needs a value";
    if (a == "--schedule") {
      o.schedule = args[++i];
    } else if (a == "--station") {
      o.station = args[++i];
    } else if (a == "--frequency") {
      const std::string& v = args[++i];
      double khz = 0;
      // Written as !(khz > 0) and not as khz <= 0 because a NaN compares false either way and
      // would pass the second form.
      if (!ParseNumberText(v, khz) || !(khz > 0)) {
        return "--frequency needs a frequency in kHz, not '" + v + "'";
      }
      o.frequencyKhz = khz;
    } else if (a == "--rig") {
      o.rig = args[++i];
    } else if (a == "--clock") {
      const std::string& v = args[++i];
      o.clock = ParseUtcTime(v);
      if (!o.clock) return "--clock needs a UTC time such as 2027-01-04T05:50:00Z, not '" + v + "'";
    } else if (a == "--out-dir") {
      o.outDir = args[++i];
    } else if (a == "--no-auto") {
      o.fixedMode = true;
    } else {
      return "unknown option " + a;
    }
  }
  // At this point b.automatic can be true only through --auto. --enhanced may go with --no-auto
  // and then selects the enhanced decoder in the parameters' mode.
  if (o.fixedMode && b.automatic) return "--no-auto and --auto exclude each other";
  // The automatic fax mode decides every chart the schedule gives no mode.
  if (!o.fixedMode) b.automatic = b.enhanced = true;
  // An empty string stands both for an option left out and for one given an empty value, so
  // --out-dir "" is refused as well.
  if (o.schedule.empty()) return "give the schedule with --schedule FILE";
  if (o.station.empty()) return "give the station with --station NAME";
  if (o.outDir.empty()) return "give the folder for the charts with --out-dir DIR";
  if (b.device.has_value() == b.input.has_value()) return "give either --device or --input";
  // The schedule's slots are in UTC, so a replay must know when it began. RunStation adds the
  // seconds of audio taken so far to this time: with --clock at 05:50:00, the station's clock
  // reads 06:00:00 after 600 seconds of audio.
  if (b.input && !o.clock) return "--input needs --clock, the UTC time of its first sample";
  if (b.device && o.clock) return "--clock goes with --input; --device runs on the real clock";
  return std::nullopt;
}

}  // namespace tolma::cli
