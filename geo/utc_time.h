#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolma::geo {

// UTC instants are seconds since 1970-01-01 00:00 UTC, leap seconds not
// counted, as the system clock and the element sets count them.

// "2016-11-20T10:15:30Z", with a space for the T, fractions of a second and
// the Z optional.
std::optional<double> ParseUtc(std::string_view text);

// A date and time written into a recording's name by the programs that make
// them: 20161120-101530, 20161120_101530, 2016-11-20T10-15-30,
// 2016-11-20_10:15:30 and the like, read as UTC. The first that is a valid
// date wins.
std::optional<double> TimeInFileName(std::string_view name);

// "2016-11-20 10:15:30.5 UTC".
std::string FormatUtc(double unixSeconds);

}  // namespace tolma::geo
