/*
 * Reads a two-line element set into the units the propagator works in. ParseElements strips line
 * ends, checks lengths and line numbers, then the checksums if asked, and only then cuts the fixed
 * columns with Field and converts them. The converters return nothing for unreadable text, so one
 * test after the cuts refuses the whole set.
 */
#include "geo/orbital_elements.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace tolma::geo {
namespace {

constexpr int kLineColumns = 69;
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kMinutesPerDay = 1440.0;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Columns counted from 1, as the format is published.
std::string_view Field(std::string_view line, int first, int last) {
  // Columns 19 to 20 become substr(18, 2). The line must reach the first column or substr throws;
  // the length check in ParseElements makes sure of this.
  return Trim(line.substr(first - 1, last - first + 1));
}

// The whole text must be one finite number: an empty field, trailing characters, or the inf and
// nan that from_chars accepts are refused. A leading plus is dropped because from_chars takes
// none.
std::optional<double> Number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars takes no leading dot ("-.00000084" is common in drag terms).
  std::string digits(text);
  if (digits.starts_with('.')) digits.insert(0, 1, '0');
  if (digits.starts_with("-.")) digits.insert(1, 1, '0');
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "-11606-4" stands for -0.11606e-4: an implied leading dot and an exponent.
std::optional<double> ImpliedDecimal(std::string_view text) {
  text = Trim(text);
  // A blank drag field counts as zero rather than as an error.
  if (text.empty()) return 0.0;
  double sign = 1;
  if (text.front() == '-' || text.front() == '+') {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  // With the mantissa's own sign gone, the last sign starts the exponent: 11606-4 splits into
  // 0.11606 and -4. A text without one, or with nothing before it, is refused.
  const auto exponentAt = text.find_last_of("+-");
  if (exponentAt == std::string_view::npos || exponentAt == 0) return std::nullopt;
  const auto mantissa = Number(std::string("0.") + std::string(Trim(text.substr(0, exponentAt))));
  const auto exponent = Number(text.substr(exponentAt));
  if (!mantissa || !exponent) return std::nullopt;
  return sign * *mantissa * std::pow(10.0, *exponent);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// UTC seconds since 1970 of the first instant of a year.
double YearStart(int year) {
  long days = 0;
  for (int y = 1970; y < year; ++y) {
    days += (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366 : 365;
  }
  return static_cast<double>(days) * 86400.0;
}

ElementsResult Refused(std::string text) {
  return {std::nullopt, std::move(text)};
}

}  // namespace

// Stops before column 69, so the result is the same whether or not the line already carries its
// checksum digit.
int LineChecksum(std::string_view line) {
  int sum = 0;
  for (char c : line.substr(0, std::min<size_t>(line.size(), kLineColumns - 1))) {
    if (std::isdigit(static_cast<unsigned char>(c))) sum += c - '0';
    if (c == '-') sum += 1;
  }
  return sum % 10;
}

ElementsResult ParseElements(std::string_view name, std::string_view line1, std::string_view line2,
                             ChecksumRule checksums) {
  while (!line1.empty() && (line1.back() == '\r' || line1.back() == '\n')) line1.remove_suffix(1);
  while (!line2.empty() && (line2.back() == '\r' || line2.back() == '\n')) line2.remove_suffix(1);
  // 68 columns are enough because a set read with ChecksumRule::Ignore may lack the last digit.
  // The fields cut below end at column 63 at the latest, so they stay inside.
  if (line1.size() < kLineColumns - 1 || line2.size() < kLineColumns - 1 || line1[0] != '1' ||
      line2[0] != '2') {
    return Refused("not a two-line element set");
  }
  if (checksums == ChecksumRule::Check) {
    for (const auto line : {line1, line2}) {
      if (line.size() < kLineColumns || !std::isdigit(static_cast<unsigned char>(line[68])) ||
          line[68] - '0' != LineChecksum(line)) {
        return Refused(std::string("wrong checksum on line ") + line[0]);
      }
    }
  }
  OrbitalElements e;
  e.name = Trim(name);
  if (e.name.starts_with("0 ")) e.name = Trim(std::string_view(e.name).substr(2));
  const auto number = Field(line1, 3, 7);
  const auto yearText = Field(line1, 19, 20);
  const auto day = Number(Field(line1, 21, 32));
  const auto bstar = ImpliedDecimal(Field(line1, 54, 61));
  const auto inclination = Number(Field(line2, 9, 16));
  const auto node = Number(Field(line2, 18, 25));
  // The decimal point is implied: 0006703 means 0.0006703.
  const auto eccentricity = Number("0." + std::string(Field(line2, 27, 33)));
  const auto perigee = Number(Field(line2, 35, 42));
  const auto anomaly = Number(Field(line2, 44, 51));
  const auto motion = Number(Field(line2, 53, 63));
  // The eccentricity must also be digits alone, since 12e3 would otherwise pass as 0.12e3.
  if (!AllDigits(number) || yearText.size() != 2 || !AllDigits(yearText) || !day || !bstar ||
      !inclination || !node || !eccentricity || !perigee || !anomaly || !motion ||
      !AllDigits(Field(line2, 27, 33))) {
    return Refused("unreadable element set");
  }
  // Field gives at most five digits here, so stol cannot overflow.
  e.satelliteNumber = std::stol(std::string(number));
  // Two-digit years: 57 to 99 are the last century, the rest this one.
  const int twoDigits = (yearText[0] - '0') * 10 + (yearText[1] - '0');
  const int year = twoDigits < 57 ? 2000 + twoDigits : 1900 + twoDigits;
  // Days of the year count from 1: day 32.25 is 1 February, 06:00, or 31.25 days after the year's
  // start.
  e.epochUnixSeconds = YearStart(year) + (*day - 1.0) * 86400.0;
  e.bstar = *bstar;
  e.inclination = *inclination * kDegree;
  e.rightAscension = *node * kDegree;
  e.eccentricity = *eccentricity;
  e.argumentOfPerigee = *perigee * kDegree;
  e.meanAnomaly = *anomaly * kDegree;
  // Revolutions a day to radians a minute: 14.4 becomes about 0.0628, a period of 100 minutes.
  e.meanMotion = *motion * 2.0 * std::numbers::pi / kMinutesPerDay;
  return {e, {}};
}

}  // namespace tolma::geo
