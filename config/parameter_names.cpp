/*
 * Finds a record member by its text name in one constant table and stores a checked value there.
 * SetNamedValue looks up the row, and the type of the row's member pointer decides both the record
 * to write and the parser to use. The parsed value passes the row's acceptance rule on its way
 * into the record. That write is the last step, so a returned error means neither record has
 * changed. ParameterNames walks the same table, so the two cannot disagree about which names
 * exist.
 */
#include "config/parameter_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "config/c_numbers.h"
#include "config/startup_rules.h"

namespace tolma::config {
namespace {

// How a start-up setting accepts its value; decoding parameters take any.
enum class Rule { Plain, Flag, FsCorrection, ScrollMask };

using Member = std::variant<float ParameterSet::*, int16_t ParameterSet::*,
                            float StartupSettings::*, int16_t StartupSettings::*>;

// A rule works for one value type only: Flag and ScrollMask act on int16_t members, FsCorrection
// on float members. Paired with the other type, a rule has no effect, because that overload of
// Accepted passes the value through.
struct NamedField {
  std::string_view name;
  Member member;
  Rule rule = Rule::Plain;
};

using P = ParameterSet;
using S = StartupSettings;

// The order here is the order ParameterNames reports. The search stops at the first match, so a
// repeated name would hide its later row. An int32_t member such as firstStartNumber does not fit
// Member and has no row.
constexpr std::array kFields{
    NamedField{"basicAmplitude", &P::basicAmplitude},
    NamedField{"subcarrierHz", &P::subcarrierHz},
    NamedField{"burstHz", &P::burstHz},
    NamedField{"lineLength", &P::lineLength},
    NamedField{"northToSouth", &P::northToSouth},
    NamedField{"fmMode", &P::fmMode},
    NamedField{"blackHz", &P::blackHz},
    NamedField{"shiftHz", &P::shiftHz},
    NamedField{"channelCount", &P::channelCount},
    NamedField{"genCalibValues", &P::genCalibValues},
    NamedField{"lockMode", &P::lockMode},
    NamedField{"syncDemod", &P::syncDemod},
    NamedField{"faxSyncMode", &P::faxSyncMode},
    NamedField{"syncPolarity", &P::syncPolarity},
    NamedField{"pictureMode", &P::pictureMode},
    NamedField{"start1", &P::start1},
    NamedField{"start2", &P::start2},
    NamedField{"length1", &P::length1},
    NamedField{"length2", &P::length2},
    NamedField{"amplitude1", &P::amplitude1},
    NamedField{"offset1", &P::offset1},
    NamedField{"amplitude2", &P::amplitude2},
    NamedField{"offset2", &P::offset2},
    NamedField{"colorAmp", &P::colorAmp},
    NamedField{"characteristic", &P::characteristic},
    NamedField{"pllGain", &P::pllGain},
    NamedField{"afcGain", &P::afcGain},
    NamedField{"yCompression", &P::yCompression},
    NamedField{"fastForwardSeconds", &P::fastForwardSeconds},
    NamedField{"pixelsPerLine", &P::pixelsPerLine},
    NamedField{"audio16Bit", &P::audio16Bit},
    NamedField{"halfWidthOnTone2", &S::halfWidthOnTone2, Rule::Flag},
    NamedField{"toneSquelch", &S::toneSquelch, Rule::Flag},
    NamedField{"overrunCheck", &S::overrunCheck, Rule::Flag},
    NamedField{"zoomMode", &S::zoomMode},
    NamedField{"bitmapKBytes", &S::bitmapKBytes},
    NamedField{"scrollMask", &S::scrollMask, Rule::ScrollMask},
    NamedField{"fsCorrection", &S::fsCorrection, Rule::FsCorrection},
    NamedField{"subcarrierStartLevel", &S::subcarrierStartLevel},
    NamedField{"subcarrierStartCount", &S::subcarrierStartCount},
    NamedField{"subcarrierHoldCount", &S::subcarrierHoldCount},
    NamedField{"startTone1Level", &S::startTone1Level},
    NamedField{"startTone2Level", &S::startTone2Level},
    NamedField{"stopToneLevel", &S::stopToneLevel},
    NamedField{"startToneCount", &S::startToneCount},
    NamedField{"startToneHoldCount", &S::startToneHoldCount},
};

// Either the number or the error text.
template <class T>
using Parsed = std::variant<T, std::string>;

std::string NotANumber(std::string_view value, std::string_view name) {
  return "'" + std::string(value) + "' is not a number for " + std::string(name);
}

// The sign is taken off by hand because from_chars accepts no leading plus. What is left must be
// digits alone, so "+-5", "12 " and a bare "-" are refused as not a number.
Parsed<int16_t> ParseInt16(std::string_view value, std::string_view name) {
  const bool negative = !value.empty() && value.front() == '-';
  const std::string_view digits =
      !value.empty() && (negative || value.front() == '+') ? value.substr(1) : value;
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return NotANumber(value, name);
  }
  int32_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const int32_t v = negative ? -magnitude : magnitude;
  // The error test catches values too big for int32_t, for which from_chars leaves magnitude at 0;
  // without it they would be stored as 0. The range is tested after the sign is applied, so
  // "-32768" passes and "32768" does not.
  if (error != std::errc{} || v < INT16_MIN || v > INT16_MAX) {
    return "'" + std::string(value) + "' is out of range for " + std::string(name) +
           " (-32768..32767)";
  }
  return static_cast<int16_t>(v);
}

Parsed<float> ParseFloat(std::string_view value, std::string_view name) {
  if (const std::optional<float> v = FloatFromText(value)) return *v;
  return NotANumber(value, name);
}

int16_t Accepted(Rule rule, int16_t v) {
  if (rule == Rule::Flag) return NormalisedFlag(v);
  if (rule == Rule::ScrollMask) return AcceptedScrollMask(v);
  return v;
}

float Accepted(Rule rule, float v) {
  return rule == Rule::FsCorrection ? AcceptedFsCorrection(v) : v;
}

// The two branches return different types, so the choice must be made at compile time; with a
// plain if, the branch for the other record would not compile.
template <class Record>
Record& RecordOf(ParameterSet& parameters, StartupSettings& settings) {
  if constexpr (std::is_same_v<Record, ParameterSet>) {
    return parameters;
  } else {
    return settings;
  }
}

}  // namespace

std::optional<std::string> SetNamedValue(std::string_view name, std::string_view value,
                                         ParameterSet& parameters, StartupSettings& settings) {
  const auto* field = std::find_if(kFields.begin(), kFields.end(),
                                   [&](const NamedField& f) { return f.name == name; });
  if (field == kFields.end()) return "unknown parameter '" + std::string(name) + "'";
  // The lambda is instantiated once per alternative of Member; Record and T are deduced from the
  // member pointer, so a new alternative also needs a parser and an Accepted overload for its
  // type.
  return std::visit(
      [&]<class Record, class T>(T Record::*member) -> std::optional<std::string> {
        Parsed<T> parsed;
        if constexpr (std::is_same_v<T, float>) {
          parsed = ParseFloat(value, name);
        } else {
          parsed = ParseInt16(value, name);
        }
        if (auto* error = std::get_if<std::string>(&parsed)) return std::move(*error);
        // The error alternative has already returned, so get finds a T here.
        RecordOf<Record>(parameters, settings).*member = Accepted(field->rule, std::get<T>(parsed));
        return std::nullopt;
      },
      field->member);
}

// The views refer to string literals in the table and stay valid for the whole run.
std::vector<std::string_view> ParameterNames() {
  std::vector<std::string_view> names;
  names.reserve(kFields.size());
  for (const NamedField& f : kFields) names.push_back(f.name);
  return names;
}

}  // namespace tolma::config
