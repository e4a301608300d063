// Small text functions that the compiler's units share and that the tools above the
// compiler use too: the character tests of its scanner and the putting of a value into a
// message. Header only and pure, so that any layer above the platform may include it.
#pragma once
#include <string>

#include "platform/basic_error.h"

namespace compiler {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(int c) { return c >= 'A' && c <= 'Z'; }  // upper case only
constexpr bool is_suffix(int c) { return c == '#' || c == '$' || c == '%'; }
constexpr bool is_sign(int c) { return c == '+' || c == '-'; }

// The text with its one character at 1-based position p replaced by all of `value`
// (appended when p lies past the end), as a value is put into a message at a fixed place.
// The rule is BASIC's LEFT$(text, p - 1) + value + MID$(text, p + 1): a position below 1
// is BASIC error 5, as LEFT$ with a negative length is. The message positions are
// constants, so no caller reaches it; a short message line of davo.msg gets the value
// appended instead.
inline std::string replace_character(const std::string& text, int p, const std::string& value) {
  if (p < 1) throw platform::BasicError(platform::err::kIllegalFunctionCall);
  if (static_cast<size_t>(p) > text.size()) return text + value;
  return text.substr(0, static_cast<size_t>(p - 1)) + value + text.substr(static_cast<size_t>(p));
}

}  // namespace compiler
