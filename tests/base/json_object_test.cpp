/*
 * Checks the text that JsonObject builds from chained calls, each of which adds one key with its
 * value, until Text() returns the finished object. The tests compare whole strings, so the order
 * of the keys, the absence of spaces and the single line are fixed as well. They cover the kinds
 * of value, the limits of numbers, and the escaping that keeps the output valid even for bytes
 * that are not UTF-8.
 */
#include "base/json_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tolma {
namespace {

// The literal "a.wav" must come out as a text: a pointer converts to bool more readily than to
// std::string, so without a fitting overload it would be written as true. An empty optional gives
// null, and an empty list gives [].
TEST(JsonObject, WritesEachKindOfValueOnOneLine) {
  const std::string text = JsonObject()
                               .Add("input", "a.wav")
                               .Add("lines", int64_t{-1048})
                               .Add("count", 7)
                               .Add("error", 0.25)
                               .Add("full", true)
                               .Add("done", false)
                               .Add("files", std::vector<std::string>{"a.bmp", "a.png"})
                               .Add("none", std::vector<std::string>{})
                               .AddNull("sync")
                               .Add("clock", std::optional<double>())
                               .Add("first", std::optional<int64_t>(7))
                               .Text();
  EXPECT_EQ(text,
            R"({"input":"a.wav","lines":-1048,"count":7,"error":0.25,"full":true,"done":false,)"
            R"("files":["a.bmp","a.png"],"none":[],"sync":null,"clock":null,"first":7})");
  EXPECT_EQ(JsonObject().Text(), "{}");
}

TEST(JsonObject, NumbersRoundTripAndNonFiniteBecomesNull) {
  struct Case {
    double value;
    const char* text;
  };
  // A number is written with as few digits as read back to the same double, so 0.1 does not become
  // 0.10000000000000001. JSON has no notation for infinity or NaN, hence null.
  const Case cases[] = {
      {0.1, "0.1"},
      {-2.5e-7, "-2.5e-07"},
      {1.0 / 3, "0.3333333333333333"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonObject().Add("x", c.value).Text(), std::string("{\"x\":") + c.text + "}");
  }
  // The smallest int64_t has no positive counterpart, so code that negates first and then prints
  // digits would overflow here.
  EXPECT_EQ(JsonObject().Add("x", std::numeric_limits<int64_t>::min()).Text(),
            "{\"x\":-9223372036854775808}");
}

// Keys and texts alike: what a JSON reader must get back byte for byte, and
// bytes no UTF-8 reader accepts as \u00XX of the byte.
TEST(JsonObject, EscapesTextsAndKeys) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // Invalid sequences are escaped byte by byte, not as one replacement. The overlong pair C0 AF
  // would decode to a plain slash, and ED A0 80 to a surrogate; UTF-8 allows neither. The text
  // with \0 passes its length, as it would otherwise end at the null.
  const Case cases[] = {
      {"plain", "bmp/12241430.bmp", "bmp/12241430.bmp"},
      {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
      {"named controls", "\n\r\t\b\f", "\\n\\r\\t\\b\\f"},
      {"other controls", std::string("\x01\x1f\0z", 4), "\\u0001\\u001f\\u0000z"},
      {"delete stays", "\x7f", "\x7f"},
      {"two-byte", "Gr\xc3\xbc\xc3\x9f", "Gr\xc3\xbc\xc3\x9f"},
      {"three and four bytes", "\xe2\x82\xac\xf0\x9f\x93\xa1", "\xe2\x82\xac\xf0\x9f\x93\xa1"},
      {"Latin-1 byte", "caf\xe9.wav", "caf\\u00e9.wav"},
      {"stray continuation", "\x80x", "\\u0080x"},
      {"overlong slash", "\xc0\xaf", "\\u00c0\\u00af"},
      {"overlong three bytes", "\xe0\x80\xaf", "\\u00e0\\u0080\\u00af"},
      {"surrogate", "\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"},
      {"cut short", "\xe2\x82", "\\u00e2\\u0082"},
      {"lead then ASCII", "\xc3z", "\\u00c3z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JsonObject().Add("k", c.in).Text(), "{\"k\":\"" + c.out + "\"}");
    EXPECT_EQ(JsonObject().AddNull(c.in).Text(), "{\"" + c.out + "\":null}");
  }
}

}  // namespace
}  // namespace tolma
