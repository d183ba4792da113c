/*
 * Turns written dates into seconds since 1970 and back. Both readers go through DateTimeAt, which
 * only recognises digits and separators, and then Instant, which checks the ranges and does the
 * calendar arithmetic. ParseUtc wants the whole text to be one time, while TimeInFileName tries
 * each place in a name in turn. FormatUtc runs the same calendar arithmetic backwards.
 */
#include "geo/utc_time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tolma::geo {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(long y, long m, long d) {
  // Years are counted from March, so that a leap day falls at the end of its year: January and
  // February belong to the year before.
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Days since 1 March. The fraction gives the days in the months before: 1 April has month 1,
  // (153 + 2) / 5 = 31; 1 January has month 10, 1532 / 5 = 306.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and
  // 1970-01-01. For that day itself: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

bool LeapYear(long y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

struct Fields {
  long year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
};

std::optional<double> Instant(const Fields& f) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (f.year < 1970 || f.year > 2200 || f.month < 1 || f.month > 12 || f.day < 1)
    return std::nullopt;
  const int days = kDays[f.month - 1] + (f.month == 2 && LeapYear(f.year) ? 1 : 0);
  // Hour and minute need no lower bound, as Digits yields no negative number. A leap second
  // written as 60 is refused.
  if (f.day > days || f.hour > 23 || f.minute > 59 || f.second < 0 || f.second >= 60) {
    return std::nullopt;
  }
  return static_cast<double>(DaysFromCivil(f.year, f.month, f.day)) * 86400.0 +
         static_cast<double>(f.hour * 3600 + f.minute * 60) + f.second;
}

// Reads n digits at pos, moving pos past them.
std::optional<long> Digits(std::string_view text, size_t& pos, int n) {
  if (pos + static_cast<size_t>(n) > text.size()) return std::nullopt;
  long value = 0;
  for (int i = 0; i < n; ++i) {
    const char c = text[pos + static_cast<size_t>(i)];
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Reached only when all n characters were digits, so a failed read leaves pos where it was.
  pos += static_cast<size_t>(n);
  return value;
}

bool Take(std::string_view text, size_t& pos, std::string_view oneOf) {
  if (pos < text.size() && oneOf.find(text[pos]) != std::string_view::npos) {
    ++pos;
    return true;
  }
  return false;
}

// A date and time from pos; separators as given (an empty set: none).
std::optional<Fields> DateTimeAt(std::string_view text, size_t pos, std::string_view dateSeparator,
                                 std::string_view middle, std::string_view timeSeparator) {
  Fields f;
  // An empty set counts as found and moves nothing, which lets one function read both 20161120 and
  // 2016-11-20.
  const auto separated = [&](std::string_view set) { return set.empty() || Take(text, pos, set); };
  const auto y = Digits(text, pos, 4);
  if (!y || !separated(dateSeparator)) return std::nullopt;
  const auto mo = Digits(text, pos, 2);
  if (!mo || !separated(dateSeparator)) return std::nullopt;
  const auto d = Digits(text, pos, 2);
  if (!d || !Take(text, pos, middle)) return std::nullopt;
  const auto h = Digits(text, pos, 2);
  if (!h || !separated(timeSeparator)) return std::nullopt;
  const auto mi = Digits(text, pos, 2);
  if (!mi || !separated(timeSeparator)) return std::nullopt;
  const auto s = Digits(text, pos, 2);
  if (!s) return std::nullopt;
  f = {*y, *mo, *d, *h, *mi, static_cast<double>(*s)};
  return f;
}

}  // namespace

std::optional<double> ParseUtc(std::string_view text) {
  size_t pos = 0;
  auto f = DateTimeAt(text, 0, "-", "T ", ":");
  if (!f) return std::nullopt;
  // DateTimeAt advances its own copy of pos. With these one-character separators a match is
  // exactly 19 characters long: 14 digits and 5 separators.
  pos = 19;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    double scale = 0.1;
    const size_t digitsFrom = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      // ".25" adds 2 * 0.1, then 5 * 0.01.
      f->second += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == digitsFrom) return std::nullopt;
  }
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) ++pos;
  if (pos != text.size()) return std::nullopt;
  return Instant(*f);
}

std::optional<double> TimeInFileName(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // 15 characters is the shortest form, 20161120-101530; Digits and Take check the length again
  // for the longer one.
  for (size_t pos = 0; pos + 15 <= name.size(); ++pos) {
    // A date may not begin inside a run of digits: in 920161120-101530 the 2 is passed over, since
    // a 9 stands before it.
    if (pos > 0 && std::isdigit(static_cast<unsigned char>(name[pos - 1]))) continue;
    for (const auto& f :
         {DateTimeAt(name, pos, "", "-_T", ""), DateTimeAt(name, pos, "-", "-_T ", "-:")}) {
      if (f) {
        // Digits that fit the pattern but name no real date, such as month 13, do not end the
        // search.
        if (const auto t = Instant(*f)) return t;
      }
    }
  }
  return std::nullopt;
}

std::string FormatUtc(double unixSeconds) {
  // Floor, not truncation, keeps times before 1970 right: -0.5 gives whole -1, day -1, second
  // 86399 and tenth 5, which is 1969-12-31 23:59:59.5.
  const double whole = std::floor(unixSeconds);
  long days = static_cast<long>(std::floor(whole / 86400.0));
  const long secondOfDay = static_cast<long>(whole) - days * 86400;
  // Civil date from days since 1970 (the inverse of DaysFromCivil).
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the era's final day in
  // year 399: (146096 - 100 + 4 - 1) / 365 = 399.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months since March again: day 306 gives 1532 / 153 = 10, which becomes month 1, and the day is
  // 306 - 306 + 1 = 1.
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[160];
  // Tenths cut, not rounded: 59.96 s stays in its minute.
  const long tenths = std::min(9L, static_cast<long>((unixSeconds - whole) * 10.0));
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld %02ld:%02ld:%02ld.%ld UTC", year, month, day,
                secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, tenths);
  return text;
}

}  // namespace tolma::geo
