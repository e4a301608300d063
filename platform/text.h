// Small text functions every layer shares: the ASCII case of names, commands and answers
// (only A-Z and a-z change, whatever the locale: the terminal sets one, and the code page
// 437 letters above 127 are not ASCII letters), and the putting of a value into a message.
#pragma once
#include <string>

#include "platform/basic_error.h"

namespace platform {

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

inline std::string lower(std::string s) {
  for (auto& c : s) c = lower(c);
  return s;
}
inline std::string upper(std::string s) {
  for (auto& c : s) c = upper(c);
  return s;
}

// The text with its one character at 1-based position p replaced by all of `value`
// (appended when p lies past the end), as a value is put into a message at a fixed place.
// The rule is BASIC's LEFT$(text, p - 1) + value + MID$(text, p + 1): a position below 1
// is BASIC error 5, as LEFT$ with a negative length is. The message positions are
// constants, so no caller reaches it; a short message line of davo.msg gets the value
// appended instead.
inline std::string replace_char(const std::string& text, int p, const std::string& value) {
  if (p < 1) throw BasicError(err::kIllegalFunctionCall);
  if (static_cast<size_t>(p) > text.size()) return text + value;
  return text.substr(0, static_cast<size_t>(p - 1)) + value + text.substr(static_cast<size_t>(p));
}

}  // namespace platform
