/*
 * Builds the file stems and time texts of scheduled charts, all in UTC. ChartStem joins folder,
 * time, station and chart, then looks on the disk for a free name; it creates nothing, so two
 * calls before a file is written give the same stem.
 */
#include "acquisition/station/chart_names.h"

#include <filesystem>

namespace tolma::acquisition {
namespace {

constexpr size_t kLongestPart = 48;

// One stem serves three files, so it is free only when none of them is there.
bool Taken(const std::string& stem) {
  std::error_code ignored;
  for (const char* extension : {".png", ".bmp", ".wav"}) {
    if (std::filesystem::exists(stem + extension, ignored)) return true;
  }
  return false;
}

std::string UtcText(std::time_t time, const char* format) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

}  // namespace

std::string SafeNamePart(const std::string& text) {
  std::string part;
  bool gap = false;
  for (const char c : text) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!kept) {
      // The '-' is written only once another kept character follows, so " North  Sea/2 " becomes
      // "North-Sea-2".
      gap = !part.empty();
      continue;
    }
    if (gap) part += '-';
    gap = false;
    part += c;
    if (part.size() >= kLongestPart) break;
  }
  return part.empty() ? "CHART" : part;
}

std::string ChartStem(const std::string& dir, std::time_t time, const std::string& station,
                      const std::optional<std::string>& chart) {
  const std::string stem =
      (std::filesystem::path(dir) / (UtcText(time, "%Y%m%d-%H%MZ-") + SafeNamePart(station) + "-" +
                                     SafeNamePart(chart.value_or("UNSCHEDULED"))))
          .string();
  if (!Taken(stem)) return stem;
  // With files of the plain stem and of "-2" present, the result ends in "-3".
  for (int n = 2;; ++n) {
    const std::string next = stem + "-" + std::to_string(n);
    if (!Taken(next)) return next;
  }
}

std::string Rfc3339(std::time_t time) {
  return UtcText(time, "%Y-%m-%dT%H:%M:%SZ");
}

}  // namespace tolma::acquisition
