#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolma {

// One JSON object on one line, for scripts that read a line per result. Keys
// and texts are taken as UTF-8; a byte that is not part of a valid UTF-8
// sequence is written as \u00XX of that byte, so any file name survives as
// valid JSON. Keys are written in the order added; nothing checks for repeats.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text) {
    Key(key);
    Quote(text);
    return *this;
  }
  JsonObject& Add(std::string_view key, const char* text) {
    return Add(key, std::string_view(text));
  }
  JsonObject& Add(std::string_view key, const std::string& text) {
    return Add(key, std::string_view(text));
  }
  template <std::integral T>
  requires(!std::same_as<T, bool>) JsonObject& Add(std::string_view key, T value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
  }
  // JSON has no infinity or NaN: they are written as null.
  JsonObject& Add(std::string_view key, double value) {
    Key(key);
    Number(value);
    return *this;
  }
  JsonObject& Add(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
  }
  // An array of texts.
  JsonObject& Add(std::string_view key, const std::vector<std::string>& texts) {
    Key(key);
    text_ += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i != 0) text_ += ',';
      Quote(texts[i]);
    }
    text_ += ']';
    return *this;
  }
  // An array of number pairs ([lat, lon] and the like).
  JsonObject& Add(std::string_view key, const std::vector<std::array<double, 2>>& pairs) {
    Key(key);
    text_ += '[';
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (i != 0) text_ += ',';
      text_ += '[';
      Number(pairs[i][0]);
      text_ += ',';
      Number(pairs[i][1]);
      text_ += ']';
    }
    text_ += ']';
    return *this;
  }
  JsonObject& AddNull(std::string_view key) {
    Key(key);
    text_ += "null";
    return *this;
  }
  // A value that may be missing: null then.
  template <class T>
  JsonObject& Add(std::string_view key, const std::optional<T>& value) {
    return value ? Add(key, *value) : AddNull(key);
  }

  // The object, without a line end.
  std::string Text() const { return "{" + text_ + "}"; }

 private:
  void Key(std::string_view key) {
    if (!text_.empty()) text_ += ',';
    Quote(key);
    text_ += ':';
  }

  void Number(double value) {
    if (!std::isfinite(value)) {
      text_ += "null";
      return;
    }
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
  }

  void Quote(std::string_view s) {
    text_ += '"';
    for (size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x80) {
        const size_t length = Utf8Length(s.substr(i));
        if (length == 0) {
          Escaped(c);
          ++i;
        } else {
          text_.append(s.substr(i, length));
          i += length;
        }
        continue;
      }
      switch (c) {
        case '"':
          text_ += "\\\"";
          break;
        case '\\':
          text_ += "\\\\";
          break;
        case '\n':
          text_ += "\\n";
          break;
        case '\r':
          text_ += "\\r";
          break;
        case '\t':
          text_ += "\\t";
          break;
        case '\b':
          text_ += "\\b";
          break;
        case '\f':
          text_ += "\\f";
          break;
        default:
          if (c < 0x20) {
            Escaped(c);
          } else {
            text_ += static_cast<char>(c);
          }
      }
      ++i;
    }
    text_ += '"';
  }

  void Escaped(unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    text_ += "\\u00";
    text_ += kHex[byte >> 4];
    text_ += kHex[byte & 0xF];
  }

  // The bytes of the valid UTF-8 sequence that s starts with (its first byte
  // is 0x80 or above); 0 when it is not one: a stray continuation byte, an
  // overlong form, a surrogate, beyond U+10FFFF or cut short.
  static size_t Utf8Length(std::string_view s) {
    const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    size_t length = 0;
    uint32_t low = 0;  // the smallest code point of that length
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, low = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, low = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, low = 0x10000, code = lead & 0x07u;
    } else {
      return 0;
    }
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
      if ((b(i) & 0xC0) != 0x80) return 0;
      code = (code << 6) | (b(i) & 0x3Fu);
    }
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
  }

  std::string text_;
};

}  // namespace tolma
