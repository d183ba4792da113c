/*
 * Builds the station's web page from what lies in its folder and from the day's slots. ChartsIn
 * reads the charts back from the text inside their PNG files, so the page needs no list of its own
 * and can be rebuilt at any time. GalleryPage turns charts and slots into HTML, and WriteGallery
 * joins the two and replaces index.html. Text from charts and the schedule goes through Escaped,
 * and file names through Link, before they enter the page.
 */
#include "acquisition/station/station_gallery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "acquisition/station/chart_names.h"
#include "picture/png_file.h"
#include "platform/replacing_file.h"

namespace tolma::acquisition {
namespace {

namespace fs = std::filesystem;

// A chart's copy with the coastlines drawn on, and its GeoTIFF.
constexpr std::string_view kMapEnding = "-map.png";
constexpr std::string_view kGeoTiffEnding = ".tif";

// The class names here must match those written by ChartCard, GalleryPage and OutcomeWords. A
// "coming" row has no rule and keeps the plain table look.
constexpr const char* kStyle = R"(
body{font-family:sans-serif;margin:1em;background:#f4f4f0;color:#222}
h1{font-size:1.4em}h2{font-size:1.1em;margin-top:1.5em}
.charts{display:flex;flex-wrap:wrap;gap:1em}
.chart{background:#fff;border:1px solid #ccc;padding:.5em;width:330px}
.chart img{display:block;max-width:320px;border:1px solid #999}
.chart .title{font-weight:bold;margin:.3em 0}
.chart .meta{font-size:.85em;color:#555}
table{border-collapse:collapse;background:#fff}
td,th{border:1px solid #ccc;padding:.2em .6em;text-align:left}
tr.missed td{background:#fdd}tr.received td{background:#dfd}
tr.next td{background:#ffd;font-weight:bold}tr.listening td{background:#def}
)";

// Covers element text and attributes in double quotes. A single quote passes unchanged, so
// attributes on this page have to be written with double quotes.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A file name as the path part of a link: what is not plainly safe is
// percent-encoded, so a name from an odd schedule still links.
std::string Link(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // Character functions need a non-negative value, and a plain char may be negative for bytes
    // above 127. It also keeps the hex form to two digits: a space becomes "%20".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::strchr("-_./", c) != nullptr) {
      out += c;
    } else {
      // Room for the percent sign, two digits and the closing NUL.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    }
  }
  return out;
}

// Eight digits and at least one more character. Only digits are checked, not whether they form a
// real date.
bool StartsWithDate(const std::string& name) {
  return name.size() > 8 &&
         std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
}

std::string HourMinute(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%H%MZ", &utc);
  return text;
}

// The row's class for the style and the word in its last column.
std::pair<const char*, const char*> OutcomeWords(const SlotReport& r) {
  // The next slot is marked as such whatever its outcome, so this test comes before the switch.
  if (r.next) return {"next", "next"};
  switch (r.outcome) {
    case SlotOutcome::Coming:
      return {"coming", ""};
    case SlotOutcome::Listening:
      return {"listening", "listening"};
    case SlotOutcome::Received:
      return {"received", "received"};
    case SlotOutcome::Missed:
      return {"missed", "missed"};
  }
  return {"", ""};
}

// A chart without a thumbnail still gets its card, with the title as the link to the full picture.
std::string ChartCard(const GalleryChart& c) {
  std::string html = "<div class=\"chart\">";
  const std::string link = Link(c.file);
  if (!c.thumb.empty()) {
    html += "<a href=\"" + link + "\"><img src=\"" + Link(c.thumb) + "\" alt=\"" +
            Escaped(c.title) + "\"></a>";
  }
  html += "<div class=\"title\"><a href=\"" + link + "\">" + Escaped(c.title) + "</a></div>";
  html += "<div class=\"meta\"><time>" + Escaped(c.created) + "</time><br>" + Escaped(c.source) +
          "<br>" + Escaped(c.comment);
  if (!c.map.empty()) html += "<br><a href=\"" + Link(c.map) + "\">on the map</a>";
  if (!c.geoTiff.empty()) html += " <a href=\"" + Link(c.geoTiff) + "\">GeoTIFF</a>";
  html += "</div></div>\n";
  return html;
}

}  // namespace

std::vector<GalleryChart> ChartsIn(const std::string& dir, size_t most) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception, and the page then says that no chart was received.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, error)) {
    const std::string name = e.path().filename().string();
    // The map copies are PNG files with the same date in front, so without the last test each
    // would be listed as a chart of its own.
    if (e.path().extension() == ".png" && StartsWithDate(name) && !name.ends_with(kMapEnding))
      names.push_back(name);
  }
  // The names begin with the chart's time: the newest sort last.
  std::sort(names.rbegin(), names.rend());
  std::vector<GalleryChart> charts;
  for (const std::string& name : names) {
    // The limit counts charts accepted, not names seen, so files skipped below take no place.
    // Since the names are already sorted, older files are not even opened once the limit is
    // reached.
    if (charts.size() >= most) break;
    std::vector<picture::PngText> text;
    // A non-zero result means the text could not be read; the file is left out and the rest of the
    // page still appears.
    if (picture::ReadPngText((fs::path(dir) / name).string(), text)) continue;
    GalleryChart c{name, {}, {}, {}, {}, {}, {}, {}};
    for (const picture::PngText& t : text) {
      if (t.keyword == "Title") c.title = t.text;
      if (t.keyword == "Source") c.source = t.text;
      if (t.keyword == "Creation Time") c.created = t.text;
      if (t.keyword == "Comment") c.comment = t.text;
    }
    // Title is what marks a PNG as a chart here; the other texts may be missing and stay empty.
    if (c.title.empty()) continue;
    if (fs::exists(fs::path(dir) / "thumbs" / name, error)) c.thumb = "thumbs/" + name;
    // Takes off the four characters of ".png", so "20250102-A.png" leads to "20250102-A-map.png"
    // and "20250102-A.tif".
    const std::string stem = name.substr(0, name.size() - 4);
    if (fs::exists(fs::path(dir) / (stem + std::string(kMapEnding)), error))
      c.map = stem + std::string(kMapEnding);
    if (fs::exists(fs::path(dir) / (stem + std::string(kGeoTiffEnding)), error))
      c.geoTiff = stem + std::string(kGeoTiffEnding);
    charts.push_back(c);
  }
  return charts;
}

std::string GalleryPage(const FaxSchedule& schedule, const std::vector<GalleryChart>& charts,
                        const std::vector<SlotReport>& today, std::time_t now) {
  const std::string station = Escaped(schedule.station);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n<title>" +
      station + " weather fax</title>\n<style>" + kStyle + "</style></head>\n<body>\n<h1>" +
      station + " weather fax</h1>\n<p>Updated " + Rfc3339(now) +
      ". <a href=\"station.jsonl\">The station log</a>.</p>\n<h2>Charts, newest first</h2>\n";
  if (charts.empty()) html += "<p>No chart received yet.</p>\n";
  html += "<div class=\"charts\">\n";
  for (const GalleryChart& c : charts) html += ChartCard(c);
  html +=
      "</div>\n<h2>Today's schedule (UTC)</h2>\n<table class=\"schedule\">\n"
      "<tr><th>Time</th><th>Chart</th><th>kHz</th><th>Minutes</th><th></th></tr>\n";
  for (const SlotReport& r : today) {
    // The slot holds an index into the schedule's charts, so `today` must have been made from this
    // same schedule.
    const ScheduledChart& c = schedule.charts[r.slot.chart];
    char khz[32];
    // %g drops trailing zeros: 3855000 Hz shows as "3855" and 7880500 Hz as "7880.5".
    std::snprintf(khz, sizeof khz, "%g", static_cast<double>(c.frequencyHz) / 1000);
    const auto [style, word] = OutcomeWords(r);
    html += std::string("<tr class=\"") + style + "\"><td>" + HourMinute(r.slot.start) +
            "</td><td>" + Escaped(ChartTitle(c)) + "</td><td>" + khz + "</td><td>" +
            std::to_string(c.durationMinutes) + "</td><td>" + word + "</td></tr>\n";
  }
  html += "</table>\n</body></html>\n";
  return html;
}

std::optional<std::string> WriteGallery(const std::string& dir, const FaxSchedule& schedule,
                                        const std::vector<SlotReport>& today, std::time_t now) {
  constexpr size_t kChartsShown = 200;
  // The whole page is put together in memory before the file is touched.
  const std::string page = GalleryPage(schedule, ChartsIn(dir, kChartsShown), today, now);
  const std::string path = (fs::path(dir) / "index.html").string();
  const int error = platform::WriteWholeFile(
      path, std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
  if (error != 0) return path + ": " + std::strerror(error);
  return std::nullopt;
}

}  // namespace tolma::acquisition
